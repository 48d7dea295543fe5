// The video service: clips decoded frame by frame, each converted straight into a rectangle of
// 16-bit pixels, with the time at which it is due. The real decoder runs over the FFmpeg
// libraries (platform/media/video_ffmpeg.h); without an installed service no clip opens.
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

 protected:
  int width = 0, height = 0;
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
