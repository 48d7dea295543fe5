// The display of the picture and video fuzz targets: the headless display device and a main
// window with the display set up at 640 x 480, made once.
#pragma once

#include <cstdlib>

#include "app/game_app.h"
#include "app/game_frame.h"
#include "display/display.h"
#include "fuzz_scratch.h"
#include "platform/draw/draw_headless.h"

namespace fuzz {

inline void Display() {
  static const bool ready = [] {
    Scratch();
    static platform::HeadlessDraw draw;
    auto* frame = new CGameFrame();
    g_theApp.m_pMainWnd = frame;
    if (!frame->InitDirectDraw()) std::abort();
    return true;
  }();
  (void)ready;
}

}  // namespace fuzz
