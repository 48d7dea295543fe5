/*
 * Mixes sample voices and queued streams into 16-bit stereo: the playing voices are resampled and
 * added to a 32-bit accumulator, then the attached streams, and only the finished sums are
 * saturated into the caller's output. Source positions move in 16.16 fixed-point steps, so a
 * fraction of a frame carries over from one Render to the next. Render holds the mixer's mutex
 * throughout and each stream takes its own inside it; the producer methods take only the stream's,
 * so a queue can be refilled while Render waits on it.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {
namespace {

constexpr uint32_t kFracBits = 16;
constexpr uint32_t kFracOne = 1u << kFracBits;

// The step through the source per output frame, in 16.16 frames.
uint32_t StepFor(uint32_t sourceRate, uint32_t outputRate) {
  if (outputRate == 0) return kFracOne;
  // An 11025 Hz source at 22050 Hz output gives 32768, half a source frame per output frame. The
  // shift is done in 64 bits because rates from 65536 up would overflow 32.
  return static_cast<uint32_t>((static_cast<uint64_t>(sourceRate) << kFracBits) / outputRate);
}

int32_t Lerp(int32_t a, int32_t b, uint32_t frac) {
  return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * frac) >> kFracBits);
}

int32_t Scale(int32_t sample, int32_t gain) {
  return static_cast<int32_t>((static_cast<int64_t>(sample) * gain) >> kFracBits);
}

// One frame of sample data as a left and right 16-bit value.
void ReadFrame(const SampleData& d, uint32_t index, int32_t* left, int32_t* right) {
  const uint8_t* p = d.bytes.data() + static_cast<size_t>(index) * d.channels * (d.bits / 8);
  if (d.bits == 8) {
    *left = (static_cast<int32_t>(p[0]) - 128) << 8;
    *right = d.channels == 2 ? (static_cast<int32_t>(p[1]) - 128) << 8 : *left;
  } else {
    *left = static_cast<int16_t>(p[0] | (p[1] << 8));
    *right = d.channels == 2 ? static_cast<int16_t>(p[2] | (p[3] << 8)) : *left;
  }
}

int16_t Saturate(int32_t v) {
  return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

int32_t GainFromCentibels(int32_t hundredthsDb) {
  if (hundredthsDb <= -10000) return 0;
  if (hundredthsDb >= 0) return kUnityGain;
  // Amplitude falls tenfold per 2000 hundredths: -600 gives 65536 x 10^-0.3, rounded to 32846,
  // about half.
  return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, hundredthsDb / 2000.0)));
}

void VoiceGains(int32_t volume, int32_t pan, int32_t* left, int32_t* right) {
  // A pan to one side lowers the other side by the pan's amount.
  const int32_t leftLevel = volume - std::max(pan, 0);
  const int32_t rightLevel = volume + std::min(pan, 0);
  *left = GainFromCentibels(leftLevel);
  *right = GainFromCentibels(rightLevel);
}

// ---- stream voices ----

StreamVoice::StreamVoice(int channels, uint32_t rate, uint32_t capacityFrames)
    : channels_(std::clamp(channels, 1, 2)),
      rate_(rate ? rate : 1),
      capacity_(std::max(capacityFrames, 1u)) {
  ring_.resize(static_cast<size_t>(capacity_) * channels_);
}

uint32_t StreamVoice::Write(const int16_t* samples, uint32_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint32_t take = std::min(frames, capacity_ - count_);
  for (uint32_t i = 0; i < take; ++i) {
    const uint32_t slot = (head_ + count_ + i) % capacity_;
    for (int c = 0; c < channels_; ++c) ring_[slot * channels_ + c] = samples[i * channels_ + c];
  }
  count_ += take;
  cv_.notify_all();
  return take;
}

void StreamVoice::WaitForSpace(uint32_t frames) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A request larger than the ring could not be met, so it is cut to the capacity.
  frames = std::min(frames, capacity_);
  cv_.wait(lock, [&] { return wake_ || capacity_ - count_ >= frames; });
  // Wake leaves a flag as well as a signal, so one sent before the wait begins still ends it.
  // Clearing it here lets the next call block again.
  wake_ = false;
}

void StreamVoice::Wake() {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_ = true;
  cv_.notify_all();
}

void StreamVoice::EndOfData() {
  std::lock_guard<std::mutex> lock(mutex_);
  endOfData_ = true;
  cv_.notify_all();
}

void StreamVoice::Flush(int64_t frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  head_ = count_ = 0;
  endOfData_ = false;
  // These two frames have already left the queue; without this they would still sound after the
  // flush.
  hasCur_ = hasNext_ = false;
  frac_ = 0;
  position_ = frame;
  ended_ = false;
  cv_.notify_all();
}

// Needs the stream's lock held; the timed wait releases it so that a producer can fill the queue
// meanwhile. False means that no frame was there, either at the end of data or in an underrun.
bool StreamVoice::Pop(int16_t* frame, std::unique_lock<std::mutex>& lock, bool wait) {
  if (count_ == 0 && wait && !endOfData_) {
    // A producer that stalls for seconds is broken; give up rather than hang the test.
    cv_.wait_for(lock, std::chrono::seconds(5), [&] { return count_ > 0 || endOfData_; });
  }
  if (count_ == 0) return false;
  for (int c = 0; c < channels_; ++c) frame[c] = ring_[head_ * channels_ + c];
  if (channels_ == 1) frame[1] = frame[0];
  head_ = (head_ + 1) % capacity_;
  --count_;
  cv_.notify_all();
  return true;
}

void StreamVoice::MixInto(int32_t* acc, uint32_t frames, uint32_t outputRate, bool wait) {
  if (!running_ || ended_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  const uint32_t step = StepFor(rate_, outputRate);
  const int32_t gain = gain_;
  for (uint32_t i = 0; i < frames; ++i) {
    if (!hasCur_) {
      if (!Pop(cur_, lock, wait)) {
        if (endOfData_) ended_ = true;
        return;  // an underrun plays silence and keeps the place
      }
      hasCur_ = true;
    }
    if (!hasNext_) {
      hasNext_ = Pop(next_, lock, wait);
      if (!hasNext_ && !endOfData_) return;
    }
    const int16_t* b = hasNext_ ? next_ : cur_;  // the last frame holds its value
    acc[2 * i] += Scale(Lerp(cur_[0], b[0], frac_), gain);
    acc[2 * i + 1] += Scale(Lerp(cur_[1], b[1], frac_), gain);
    frac_ += step;
    // A step above one frame passes several source frames per output frame: 44100 Hz into 22050 Hz
    // goes round twice.
    while (frac_ >= kFracOne) {
      frac_ -= kFracOne;
      ++position_;
      if (hasNext_) {
        cur_[0] = next_[0];
        cur_[1] = next_[1];
        // Does not wait: the frame may not be needed in this call, and the next output frame asks
        // again with the caller's wait setting.
        hasNext_ = Pop(next_, lock, false);
      } else {
        hasCur_ = false;
        if (endOfData_ && count_ == 0) {
          ended_ = true;
          return;
        }
        break;
      }
    }
  }
}

// ---- the mixer ----

void Mixer::SetOutputRate(uint32_t rate) {
  std::lock_guard<std::mutex> lock(mutex_);
  rate_ = rate ? rate : 22050;
}

void Mixer::AttachLocked(Voice* voice) {
  if (voice->attached) return;
  // The list holds a bare pointer that Render follows, so a voice must be detached before it is
  // destroyed.
  voices_.push_back(voice);
  voice->attached = true;
}

void Mixer::DetachLocked(Voice* voice) {
  if (!voice->attached) return;
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
  voice->attached = false;
}

void Mixer::AttachStream(const std::shared_ptr<StreamVoice>& stream) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end())
    streams_.push_back(stream);
}

void Mixer::DetachStream(const StreamVoice* stream) {
  std::lock_guard<std::mutex> lock(mutex_);
  streams_.erase(
      std::remove_if(streams_.begin(), streams_.end(),
                     [&](const std::shared_ptr<StreamVoice>& s) { return s.get() == stream; }),
      streams_.end());
}

void Mixer::MixVoice(Voice& v, int32_t* acc, uint32_t frames) {
  const SampleData* d = v.data.get();
  const uint32_t count = d ? d->Frames() : 0;
  if (count == 0) {
    v.playing = false;
    return;
  }
  const uint64_t end = static_cast<uint64_t>(count) << kFracBits;
  const uint32_t step = StepFor(v.frequency, rate_);
  for (uint32_t i = 0; i < frames; ++i) {
    // The end is tested before a frame is mixed, not after the step, so a voice whose last frame
    // falls on the last frame of a call still reads as playing until the next Render.
    if (v.position >= end) {
      if (!v.looping) {
        // a buffer that played to its end starts again from the beginning
        v.playing = false;
        v.position = 0;
        return;
      }
      // The remainder keeps the overshoot: with 100 frames, position 100.5 goes on at 0.5, so the
      // loop's length does not drift.
      v.position %= end;
    }
    const uint32_t index = static_cast<uint32_t>(v.position >> kFracBits);
    const uint32_t frac = static_cast<uint32_t>(v.position & (kFracOne - 1));
    uint32_t nextIndex = index + 1;
    // A looping voice blends its last frame into its first, which smooths the seam; otherwise the
    // last frame blends with itself.
    if (nextIndex >= count) nextIndex = v.looping ? 0 : index;
    int32_t l0, r0, l1, r1;
    ReadFrame(*d, index, &l0, &r0);
    ReadFrame(*d, nextIndex, &l1, &r1);
    acc[2 * i] += Scale(Lerp(l0, l1, frac), v.gainLeft);
    acc[2 * i + 1] += Scale(Lerp(r0, r1, frac), v.gainRight);
    v.position += step;
  }
}

void Mixer::Render(int16_t* out, uint32_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  acc_.assign(static_cast<size_t>(frames) * 2, 0);
  for (Voice* v : voices_) {
    if (v->playing) MixVoice(*v, acc_.data(), frames);
  }
  // Voices that ended leave the list; their buffers read as stopped.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](Voice* v) {
                                 if (v->playing) return false;
                                 // AttachLocked ignores a voice whose flag is set, so without this
                                 // the voice could not join the list again.
                                 v->attached = false;
                                 return true;
                               }),
                voices_.end());
  for (const std::shared_ptr<StreamVoice>& s : streams_)
    s->MixInto(acc_.data(), frames, rate_, waitForStreams_);
  // Clamping waits for the full sum: 30000 + 10000 - 15000 ends as 25000, where clamping after
  // each addition would give 17767.
  for (size_t i = 0; i < acc_.size(); ++i) out[i] = Saturate(acc_[i]);
}

}  // namespace platform
