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

// Leaks inside system libraries that the game cannot release (the session bus, the display's
// GL driver, fontconfig's caches): the address sanitizer of a debugging build leaves them out,
// so that a run exits 0 unless the game's own code leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n"
         "leak:_dri.so\n"
         "leak:libGLX_mesa.so\n";
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer no library is unloaded, so that a leak inside one (the GL driver
// goes when the display closes) can still be named when the leaks are reported at exit.
extern "C" int dlclose(void*) {
  return 0;
}
#endif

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
