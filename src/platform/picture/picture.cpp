/*
 * Holds the one installed picture service as a plain pointer, without ownership.
 */
#include "platform/picture/picture.h"

namespace platform {
namespace {
IPicture* g_picture = nullptr;
}

IPicture* Picture() {
  return g_picture;
}
void SetPicture(IPicture* picture) {
  g_picture = picture;
}

}  // namespace platform
