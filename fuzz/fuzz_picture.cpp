// The picture loader on damaged picture files: the file as it is stored, its first 48 bytes
// replaced, decoded into a new surface.
#include <cstdint>

#include "display/picture.h"
#include "fuzz_display.h"
#include "platform/picture/picture_jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::JpegPicture jpeg;
  fuzz::Display();
  fuzz::Scratch();
  fuzz::WriteFile("data\\pictures\\f.srf", data, size);
  platform::Surface* surface = nullptr;
  int width = 0, height = 0;
  LoadPicture(&surface, "data\\pictures\\f.srf", &width, &height, 0);
  if (surface) surface->Release();
  return 0;
}
