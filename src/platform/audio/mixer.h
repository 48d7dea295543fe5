// The mixer of the sound service: effect voices that play shared PCM sample data with their own
// position, rate, volume and pan, and stream voices that play PCM fed by a producer thread
// (music, speech, the sound of video clips). It renders 16-bit stereo at the output rate with
// fixed-point resampling, linear interpolation, per-voice gains and saturation.
//
// Render may run on an audio thread; every voice field is guarded by the mixer's mutex, the
// queue of a stream voice by the stream's own mutex.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Unity gain in the mixer's fixed-point gains.
constexpr int32_t kUnityGain = 1 << 16;

// The amplitude factor of a level in hundredths of a decibel, in 16.16 fixed point; 0 at
// -10000 and below, unity at 0 and above.
int32_t GainFromCentibels(int32_t hundredthsDb);

// PCM sample data shared by a buffer and its duplicates.
struct SampleData {
  std::vector<uint8_t> bytes;
  int channels = 1;  // 1 or 2
  int bits = 16;     // 8 (unsigned) or 16 (signed little-endian)
  uint32_t Frames() const {
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    return frameBytes ? static_cast<uint32_t>(bytes.size() / frameBytes) : 0;
  }
};

// One playback of sample data. Fields are read and written under the mixer's mutex.
struct Voice {
  std::shared_ptr<SampleData> data;
  uint64_t position = 0;  // frames, 16.16 fixed point
  uint32_t frequency = 22050;
  int32_t gainLeft = kUnityGain;
  int32_t gainRight = kUnityGain;
  bool playing = false;
  bool looping = false;
  bool attached = false;  // in the mixer's list
};

// The gains of a volume and a pan, both in hundredths of a decibel.
void VoiceGains(int32_t volume, int32_t pan, int32_t* left, int32_t* right);

// A stream voice: a queue of 16-bit frames at the stream's rate that a producer fills and the
// mixer drains. The position counts the frames the mixer has played.
class StreamVoice {
 public:
  StreamVoice(int channels, uint32_t rate, uint32_t capacityFrames);

  int Channels() const { return channels_; }
  uint32_t Rate() const { return rate_; }

  // Producer side. Write queues up to `frames` frames of interleaved samples and returns how
  // many were taken; WaitForSpace blocks until `frames` fit or Wake was called.
  uint32_t Write(const int16_t* samples, uint32_t frames);
  void WaitForSpace(uint32_t frames);
  void Wake();
  // No more frames will come until the next Flush.
  void EndOfData();
  // Drops the queued frames; the position becomes `frame`.
  void Flush(int64_t frame);

  // Control side.
  void SetRunning(bool running) { running_ = running; }
  bool Running() const { return running_; }
  void SetVolume(int32_t hundredthsDb) { gain_ = GainFromCentibels(hundredthsDb); }
  int64_t Position() const { return position_; }
  // All data was played.
  bool Ended() const { return ended_; }

  // Mixer side: adds up to `frames` output frames at the output rate into acc (stereo).
  // With wait, an empty queue before the end of data waits for the producer (headless
  // rendering, so that a test sees the same samples every run).
  void MixInto(int32_t* acc, uint32_t frames, uint32_t outputRate, bool wait);

 private:
  bool Pop(int16_t* frame, std::unique_lock<std::mutex>& lock, bool wait);

  const int channels_;
  const uint32_t rate_;
  std::vector<int16_t> ring_;
  uint32_t capacity_;
  uint32_t head_ = 0, count_ = 0;
  bool endOfData_ = false;
  bool wake_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;

  // Interpolation state, touched by the mixer only (and reset by Flush under the mutex).
  int16_t cur_[2] = {0, 0}, next_[2] = {0, 0};
  bool hasCur_ = false, hasNext_ = false;
  uint32_t frac_ = 0;

  std::atomic<bool> running_{false};
  std::atomic<int32_t> gain_{kUnityGain};
  std::atomic<int64_t> position_{0};
  std::atomic<bool> ended_{false};
};

class Mixer {
 public:
  explicit Mixer(uint32_t outputRate = 22050) : rate_(outputRate) {}

  void SetOutputRate(uint32_t rate);
  uint32_t OutputRate() const { return rate_; }
  // Headless rendering waits for stream producers instead of playing silence.
  void SetWaitForStreams(bool wait) { waitForStreams_ = wait; }

  // Guards every Voice; hold it while reading or changing one.
  std::mutex& Mutex() { return mutex_; }
  // With the mutex held: puts a voice into or out of the list that Render plays.
  void AttachLocked(Voice* voice);
  void DetachLocked(Voice* voice);

  void AttachStream(const std::shared_ptr<StreamVoice>& stream);
  void DetachStream(const StreamVoice* stream);

  // Renders `frames` interleaved stereo frames. A voice that reaches its end stops.
  void Render(int16_t* out, uint32_t frames);

 private:
  void MixVoice(Voice& voice, int32_t* acc, uint32_t frames);

  std::mutex mutex_;
  uint32_t rate_;
  bool waitForStreams_ = false;
  std::vector<Voice*> voices_;
  std::vector<std::shared_ptr<StreamVoice>> streams_;
  std::vector<int32_t> acc_;
};

}  // namespace platform
