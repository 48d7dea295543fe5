// The korvanth executable: the game over the SDL platform, started in the data folder.
#include <cstdlib>
#include <cstring>

#include "app/game_app.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/audio/audio_sdl.h"
#include "platform/draw/draw_sdl.h"
#include "platform/input/input_sdl.h"
#include "platform/media/video_ffmpeg.h"
#include "platform/picture/picture_jpeg.h"
#include "platform/session/session_enet.h"
#include "platform/system/system_sdl.h"
#include "platform/text/text_freetype.h"

int main() {
  platform::SdlSystem system;
  platform::SdlDraw draw(system);
  platform::SdlInput input;
  platform::FreeTypeText text;
  platform::JpegPicture picture;
  platform::FfmpegVideo video;
  platform::SdlSoundDevice sound;
  platform::EnetSessionService session(
      platform::SessionSettingsFromEnvironment([](const char* name) { return std::getenv(name); }));
  // Settings of network play: the hosted session named after the user, and a folder that
  // receives a copy of every message sent (debugging).
  if (const char* v = std::getenv("KORVANTH_NET_NAME_FROM_USER"))
    g_NetSessionNameFromUser = std::strcmp(v, "1") == 0;
  if (const char* v = std::getenv("KORVANTH_NET_PACKET_DUMP")) g_NetPacketDumpFolder = v;
  if (!g_theApp.InitInstance()) return g_theApp.ExitInstance();
  return g_theApp.Run();
}
