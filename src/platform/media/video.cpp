/*
 * Holds the installed video service as a plain pointer, without owning it.
 */
#include "platform/media/video.h"

namespace platform {
namespace {
IVideo* g_video = nullptr;
}

IVideo* Video() {
  return g_video;
}
void SetVideo(IVideo* video) {
  g_video = video;
}

}  // namespace platform
