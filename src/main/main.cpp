// The korvanth executable: the game over the SDL platform, started in the data folder.
#include "app/game_app.h"
#include "platform/audio/audio_sdl.h"
#include "platform/draw/draw_sdl.h"
#include "platform/input/input_sdl.h"
#include "platform/media/video_ffmpeg.h"
#include "platform/picture/picture_jpeg.h"
#include "platform/system/system_sdl.h"
#include "platform/text/text_freetype.h"

int main() {
  platform::SdlSystem system;
  // Nobody could see the launcher: the message is on stderr already.
  if (!system.HasDisplay()) return 1;
  platform::SdlDraw draw(system);
  platform::SdlInput input;
  platform::FreeTypeText text;
  platform::JpegPicture picture;
  platform::FfmpegVideo video;
  platform::SdlSoundDevice sound;
  if (!g_theApp.InitInstance()) return g_theApp.ExitInstance();
  return g_theApp.Run();
}
