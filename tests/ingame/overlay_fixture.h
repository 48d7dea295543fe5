// The play screen's overlays on the headless platform: a 640 x 480 display with its back and
// store buffers, the interface fonts (the stub text service: ASCII ceil(h / 2) wide, a two-byte
// character h wide), sprite font glyphs 6 pixels wide, the sound manager, one tick per frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/numeric.h"
#include "battlefield/map/play_map.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/save_under.h"
#include "display/sprites.h"
#include "mkdata/sprite_writer.h"
#include "mkdata/wav_file.h"
#include "sound/audio.h"
#include "support/game_harness.h"

namespace ingametest {

constexpr uint16_t kGround = 0x7BEF;  // the back buffer's fill: darkening changes it
constexpr int kGlyphWidth = 6;

inline const SpriteFrame* AsFrame(const mkdata::Bytes& bytes) {
  return reinterpret_cast<const SpriteFrame*>(bytes.data());
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CGameFrame();
    g_theApp.m_pMainWnd = frame;
    ASSERT_TRUE(frame->InitDirectDraw());
    g_Map.m_GroundRedraw = 0;  // no ground redraw pending: the save-under list records
    BuildSpeedStepTable();
    g_FontSimFang18 = CreateFont(18, 400, false, "SimFang");
    g_FontSimFang14 = CreateFont(14, 400, false, "SimFang");
    g_FontSans15 = CreateFont(15, 400, false, "MS Sans Serif");
    // Fonts 0-7 are shape fonts, 8-12 colour fonts.
    for (int i = 0; i < kFontCount * kGlyphsPerFont; ++i)
      g_FontGlyphs[i] =
          const_cast<SpriteFrame*>(AsFrame(i < 8 * kGlyphsPerFont ? shapeGlyph : glyph));
    SetTicks(1);
    FillBackBuffer();
  }
  void TearDown() override {
    g_Audio.Shutdown();
    DeleteGameFonts();
    for (SpriteFrame*& g : g_FontGlyphs) g = nullptr;
    g_SavedRects.RemoveAll();
  }

  // The ticks of the next frames, numbered from `first` in their second.
  static void SetTicks(int n, int first = 0) {
    g_StepsThisFrame = n;
    for (int i = 0; i < n; ++i) g_StepTicks[i] = (first + i) % 60;
  }
  static void FillBackBuffer() { g_BackBuffer->ColorFill(nullptr, kGround); }
  static uint16_t At(int x, int y) {
    return g_BackBuffer->Pixels()[y * g_BackBuffer->PitchPixels() + x];
  }
  // The sound manager over the headless device, with these files below the folder.
  void StartSound(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
      const auto slash = f.rfind('/');
      if (slash != std::string::npos) std::filesystem::create_directories(f.substr(0, slash));
      WriteFileBytes(f, mkdata::ToneWav(500, 50));
    }
    ASSERT_TRUE(g_Audio.Init(frame->m_hWnd));
  }

  harness::GameHarness game{false};
  CGameFrame* frame = nullptr;
  mkdata::Bytes glyph = mkdata::SpriteFrameBytes(mkdata::SolidFrame(kGlyphWidth, 8, 0, 0, 0xFFFF));
  mkdata::Bytes shapeGlyph =
      mkdata::SpriteFrameBytes(mkdata::SolidFrame(kGlyphWidth, 8, 0, 0, 0, false));
};

}  // namespace ingametest
