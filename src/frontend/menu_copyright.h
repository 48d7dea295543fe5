// The logo sequence (state 23): two logos, the "presents" picture and the title with the
// front-end tune, then the intro video.
#pragma once

#include <cstdint>

#include "platform/classlib/object.h"
#include "platform/draw/draw.h"

class CMenuCopyright : public CObject {
  KORVANTH_DECLARE_SERIAL(CMenuCopyright)

 public:
  // Tick counter 1000, phase 0, the tune, the first logo, a black back buffer. False after
  // QuitGame when the logo cannot be loaded.
  bool Enter();
  // One frame: the timeline, the skip, the picture. False after QuitGame when a later picture
  // cannot be loaded.
  bool Run();

  int32_t m_TickCounter = 0;
  int32_t m_Phase = 0;
};

extern CMenuCopyright g_MenuCopyright;
// The picture the logo sequence shows.
extern platform::Surface* g_CopyrightPicture;
