// Video clips from damaged files: opened into the back buffer, decoded frame by frame with
// their sound track mixed, then closed. Input: the clip file's bytes.
#include <cstdint>

#include "display/video_clip.h"
#include "fuzz_display.h"
#include "platform/audio/audio_headless.h"
#include "platform/media/video_ffmpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::HeadlessSoundDevice device;
  static platform::FfmpegVideo video;
  fuzz::Display();
  fuzz::Scratch();
  fuzz::WriteFile("data\\videos\\f.sgv", data, size);
  if (g_VideoClip.Open("data\\videos\\f.sgv", 8, 8)) {
    for (int frame = 0; frame < 30 && g_VideoClip.Update(frame % 2); ++frame) device.Render(256);
  }
  g_VideoClip.Close();
  return 0;
}
