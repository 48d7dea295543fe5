// The korvanth executable: the game over the SDL platform, started in the data folder.
#include "app/game_app.h"
#include "platform/system/system_sdl.h"

int main() {
  platform::SdlSystem system;
  if (!g_theApp.InitInstance()) return g_theApp.ExitInstance();
  return g_theApp.Run();
}
