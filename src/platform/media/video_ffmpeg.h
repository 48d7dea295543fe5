// The video service over libavformat, libavcodec and libswscale.
#pragma once

#include "platform/media/video.h"

namespace platform {

class FfmpegVideo : public IVideo {
 public:
  // Installs this object as the video service; uninstalls in the destructor.
  FfmpegVideo();
  ~FfmpegVideo() override;
  std::unique_ptr<VideoStream> Open(const std::string& hostPath, std::string* error) override;
};

}  // namespace platform
