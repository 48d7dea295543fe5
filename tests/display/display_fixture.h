// A main window on the headless platform with the display set up, for the display tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/game_app.h"
#include "app/game_frame.h"
#include "display/blitters.h"
#include "display/display.h"
#include "support/game_harness.h"

namespace displaytest {

class DisplayTest : public ::testing::Test {
 protected:
  // Makes the main window without start-up; the display is left to the test.
  void SetUp() override {
    frame = new CGameFrame();
    g_theApp.m_pMainWnd = frame;
  }
  bool Init() { return frame->InitDirectDraw(); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : game.sys.boxes) out.push_back(b.text);
    return out;
  }

  harness::GameHarness game{false};
  CGameFrame* frame = nullptr;
};

}  // namespace displaytest
