/*
 * Reads a WAV file on a decoder thread and hands it in chunks to a stream voice, which the
 * caller's thread starts, stops and seeks. Open builds the file, voice and thread together and
 * Close takes them down together, so a set voice_ stands for an open player. decodeMutex_ guards
 * the read position and the end and quit flags; the decoder lets go of it while it waits for room
 * or for a seek.
 */
#include "platform/media/stream_player.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/system/paths.h"

namespace platform {
namespace {

constexpr uint32_t kChunkFrames = 2048;

}  // namespace

StreamPlayer::~StreamPlayer() {
  Close();
}

HRESULT StreamPlayer::Open(const std::string& gamePath) {
  Close();
  const std::optional<std::string> path = ResolvePath(gamePath);
  if (!path) return MEDIA_E_FILE_NOT_FOUND;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (!file) return MEDIA_E_FILE_NOT_FOUND;
  WavInfo info;
  if (!ReadWavHeader(file, &info)) {
    std::fclose(file);
    return VFW_E_UNSUPPORTED_STREAM;
  }
  file_ = file;
  info_ = info;
  filePos_ = 0;
  eofSent_ = false;
  quit_ = false;
  // About a second of sound stays queued ahead of the output.
  voice_ = std::make_shared<StreamVoice>(info.channels, info.rate, std::max(info.rate, 4096u));
  voice_->SetVolume(volume_);
  device_ = InstalledSoundDevice();
  if (device_) device_->GetMixer().AttachStream(voice_);
  // Started last: DecodeLoop uses file_, info_ and voice_ without checking them.
  thread_ = std::thread([this] { DecodeLoop(); });
  return S_OK;
}

void StreamPlayer::Close() {
  if (!voice_) return;
  {
    // Under the mutex, so that the decoder cannot miss the notification between testing quit_ and
    // going to sleep.
    std::lock_guard<std::mutex> lock(decodeMutex_);
    quit_ = true;
  }
  decodeCv_.notify_all();
  // The decoder may be waiting in WaitForSpace instead, which decodeCv_ does not reach.
  voice_->Wake();
  if (thread_.joinable()) thread_.join();
  // The device may already be gone when a global player closes at exit.
  if (device_ && InstalledSoundDevice() == device_) device_->GetMixer().DetachStream(voice_.get());
  device_ = nullptr;
  voice_.reset();
  std::fclose(file_);
  file_ = nullptr;
}

void StreamPlayer::DecodeLoop() {
  std::vector<uint8_t> raw;
  std::vector<int16_t> samples;
  std::unique_lock<std::mutex> lock(decodeMutex_);
  while (!quit_) {
    if (filePos_ >= info_.frames) {
      if (!eofSent_) {
        voice_->EndOfData();
        eofSent_ = true;
      }
      // The thread sleeps at the end instead of leaving, so that SetPosition can set it reading
      // again.
      decodeCv_.wait(lock, [&] { return quit_ || filePos_ < info_.frames; });
      continue;
    }
    // Without the lock, so that a seek or Close need not wait for room; both may have changed the
    // state, hence the new checks below.
    lock.unlock();
    voice_->WaitForSpace(kChunkFrames);
    lock.lock();
    if (quit_) break;
    if (filePos_ >= info_.frames) continue;
    const uint32_t frames =
        static_cast<uint32_t>(std::min<uint64_t>(kChunkFrames, info_.frames - filePos_));
    raw.resize(static_cast<size_t>(frames) * info_.blockAlign);
    size_t got = 0;
    if (std::fseek(file_, static_cast<long>(info_.dataOffset + filePos_ * info_.blockAlign),
                   SEEK_SET) == 0)
      got = std::fread(raw.data(), 1, raw.size(), file_);
    // An incomplete frame at the end is dropped: 4098 bytes in blocks of 4 give 1024 frames.
    const uint32_t whole = static_cast<uint32_t>(got / info_.blockAlign);
    if (whole == 0) {
      info_.frames = filePos_;  // a read error ends the stream where it is
      continue;
    }
    const size_t count = static_cast<size_t>(whole) * info_.channels;
    samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
      // 8-bit samples are unsigned around 128: 0 becomes -32768, 255 becomes 32512. 16-bit ones
      // are stored low byte first.
      samples[i] = info_.bits == 8 ? static_cast<int16_t>((raw[i] - 128) << 8)
                                   : static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    }
    const uint32_t taken = voice_->Write(samples.data(), whole);
    // Frames the voice did not take are read again in the next round.
    filePos_ += taken;
  }
}

HRESULT StreamPlayer::Run() {
  if (!voice_) return VFW_E_WRONG_STATE;
  voice_->SetRunning(true);
  return S_OK;
}

HRESULT StreamPlayer::Stop() {
  if (!voice_) return VFW_E_WRONG_STATE;
  voice_->SetRunning(false);
  return S_OK;
}

HRESULT StreamPlayer::SetPosition(double seconds) {
  if (!voice_) return VFW_E_WRONG_STATE;
  const double frame = std::clamp(seconds * info_.rate, 0.0, static_cast<double>(info_.frames));
  {
    std::lock_guard<std::mutex> lock(decodeMutex_);
    filePos_ = static_cast<uint64_t>(frame);
    eofSent_ = false;
    // Flushed under the same lock as the new position, so that no chunk from the old place is
    // queued afterwards.
    voice_->Flush(static_cast<int64_t>(filePos_));
  }
  decodeCv_.notify_all();
  return S_OK;
}

HRESULT StreamPlayer::GetPosition(double* seconds) const {
  if (!voice_) return VFW_E_WRONG_STATE;
  if (!seconds) return E_INVALIDARG;
  *seconds = static_cast<double>(voice_->Position()) / info_.rate;
  return S_OK;
}

HRESULT StreamPlayer::GetDuration(double* seconds) const {
  if (!voice_) return VFW_E_WRONG_STATE;
  if (!seconds) return E_INVALIDARG;
  *seconds = static_cast<double>(info_.frames) / info_.rate;
  return S_OK;
}

HRESULT StreamPlayer::SetVolume(int32_t volume) {
  if (volume < -10000 || volume > 0) return E_INVALIDARG;
  // Kept without a voice too; Open gives it to the next one.
  volume_ = volume;
  if (voice_) voice_->SetVolume(volume);
  return S_OK;
}

HRESULT StreamPlayer::GetVolume(int32_t* volume) const {
  if (!volume) return E_INVALIDARG;
  *volume = volume_;
  return S_OK;
}

}  // namespace platform
