// The video service: clips decoded frame by frame, each converted straight into a rectangle of
// 16-bit pixels, with the time at which it is due, and the clip's sound track played on a
// stream voice of the installed sound device. The real decoder runs over the FFmpeg libraries
// (platform/media/video_ffmpeg.h); without an installed service no clip opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class VideoStream {
 public:
  virtual ~VideoStream() = default;
  int Width() const { return width; }
  int Height() const { return height; }
  // Decodes the next frame into `pixels` (Width() x Height(), pitch in pixels) as RGB565 or
  // RGB555, and gives its time in milliseconds from the clip's start. False at the end of the
  // clip or on a decoding error.
  virtual bool NextFrame(uint16_t* pixels, int pitch, bool is565, int64_t* dueMs) = 0;

  // True when the clip has a sound track.
  bool HasSound() const { return hasSound; }
  // Starts the sound track from its beginning on a stream voice of the installed sound device
  // at `volume` (hundredths of a decibel, -10000..0). Without a track or a device the clip is
  // silent.
  virtual void StartSound(int32_t volume) { (void)volume; }
  // Stops the sound and takes its voice off the device; the stream's destructor does it too.
  virtual void StopSound() {}

 protected:
  int width = 0, height = 0;
  bool hasSound = false;
};

class IVideo {
 public:
  virtual ~IVideo() = default;
  // Opens the clip at the host path; null with the reason in *error.
  virtual std::unique_ptr<VideoStream> Open(const std::string& hostPath, std::string* error) = 0;
};

IVideo* Video();
void SetVideo(IVideo* video);

}  // namespace platform
