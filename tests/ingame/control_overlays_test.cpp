// The control's overlays on the back buffer: the selection box's lines, the sentry footprint's
// marks and the panel tooltip, each with the rectangles it registers for restoring.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"
#include "ingame/control.h"
#include "ingame/name_tables.h"
#include "ingame/overlay_fixture.h"
#include "ingame/screen_text.h"

namespace {

using ingametest::AsFrame;
using ingametest::kGround;
using Rect = std::array<int, 4>;

// Each test calls a Mark...Dirty method and compares the rectangles it registers, then calls the
// matching draw method and reads pixels from the back buffer. The view origin (100, 50) is
// subtracted from map positions, so a mix-up of map and screen coordinates shows up in the
// numbers. The cursor position that places the tooltip is already in screen pixels. The sprite
// slots and the list of saved rectangles are global, so the fixture empties them between uses.
class ControlOverlayTest : public ingametest::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    g_PixelFormat = kPixelFormat565;
    g_LocalPlayer = 0;
    g_LevelNumber = 1;
    g_ViewX = 100;
    g_ViewY = 50;
  }
  void TearDown() override {
    // The slots point into byte buffers local to a test body, which are gone by now; left set,
    // they would dangle into the next test.
    SpriteFrame** sizer = SpriteSet("extras\\sizer");
    sizer[0] = sizer[1] = nullptr;
    OverlayTest::TearDown();
  }
  // The rectangles (left, top, right, bottom) that one Mark...Dirty call registers.
  template <typename Mark>
  static std::vector<Rect> Marked(Mark mark) {
    // Emptied before the call so that older rectangles don't count, and again afterwards so that
    // none reach the next draw.
    g_SavedRects.RemoveAll();
    mark();
    std::vector<Rect> out;
    for (const RECT& r : g_SavedRects) out.push_back({r.left, r.top, r.right, r.bottom});
    g_SavedRects.RemoveAll();
    return out;
  }

  CControl control;
};

TEST_F(ControlOverlayTest, TheSelectionBoxIsFourLinesThatAddGrey) {
  EXPECT_TRUE(Marked([&] { control.MarkSelectionBoxDirty(); }).empty());
  control.m_SelectionBoxActive = 1;
  // The anchor (140, 90) less the view origin is (40, 40), the bottom right corner; the cursor
  // (110, 60) becomes (10, 10), the top left.
  control.m_BoxAnchorX = 140;  // dragged up and left: the box is normalised
  control.m_BoxAnchorY = 90;
  control.m_CursorMapX = 110;
  control.m_CursorMapY = 60;
  // On the screen (10, 10) to (40, 40).
  EXPECT_EQ(
      Marked([&] { control.MarkSelectionBoxDirty(); }),
      (std::vector<Rect>{{10, 10, 11, 40}, {40, 10, 41, 40}, {10, 10, 40, 11}, {10, 40, 41, 41}}));
  control.DrawSelectionBox();
  // The corner (40, 40) belongs to the bottom line alone, whose rectangle runs on to 41 while the
  // right line's stops at 40.
  for (auto [x, y] : {std::pair{10, 10}, {40, 40}, {10, 40}, {40, 10}, {25, 10}, {10, 25}})
    EXPECT_NE(At(x, y), kGround) << x << ", " << y;
  EXPECT_EQ(At(25, 25), kGround);
  // Right edges are exclusive: 41 is the first column outside the box.
  EXPECT_EQ(At(41, 40), kGround);
}

TEST_F(ControlOverlayTest, TheFootprintShowsAFreeOrBlockedMarkPerCell) {
  const mkdata::Bytes blocked = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 2, 2, 0xF800));
  const mkdata::Bytes free = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 2, 2, 0x07E0));
  SpriteFrame** sizer = SpriteSet("extras\\sizer");
  sizer[0] = const_cast<SpriteFrame*>(AsFrame(blocked));
  sizer[1] = const_cast<SpriteFrame*>(AsFrame(free));
  control.m_PlacementKind = kKindLedStorm;
  control.m_PlacementWidth = 1;
  control.m_PlacementHeight = 2;
  // With a width of 1, cell 1 lies below cell 0: tiles (5, 3) and (5, 4).
  control.m_PlacementCells[0] = kPlacementFree;
  control.m_PlacementCells[1] = kPlacementBlocked;
  control.m_CursorTileX = 5;
  control.m_CursorTileY = 3;
  // One rectangle covers the whole footprint: 32-pixel tiles put it at (160, 96) to (192, 160) on
  // the map, (60, 46) to (92, 110) on the screen.
  EXPECT_EQ(Marked([&] { control.MarkPlacementDirty(); }),
            (std::vector<Rect>{{160 - 100, 96 - 50, 192 - 100, 160 - 50}}));
  control.DrawPlacement();
  // Cell centres (176, 112) and (176, 144) on the map.
  const uint16_t freeMark = At(76, 62), blockedMark = At(76, 94);
  EXPECT_NE(freeMark, kGround);
  EXPECT_NE(blockedMark, kGround);
  EXPECT_NE(freeMark, blockedMark);
  // Map row 128, where the two cells meet, stays unpainted between the marks.
  EXPECT_EQ(At(76, 78), kGround);
}

TEST_F(ControlOverlayTest, TheTooltipNamesTheItemWithItsPriceBesideTheCursor) {
  control.m_HoveredButton = kKindAADefence;
  control.m_CursorX = 500;  // right half: the text ends 30 pixels left of the cursor
  control.m_CursorY = 400;
  // The expected width is measured from the same text and font, so the test depends on no fixed
  // glyph widths.
  const CString text = CString(GetTypeNameChinese(kKindAADefence)) + "  (400C)";
  const int width = GdiTextWidth(g_FontSimFang14, text);
  ASSERT_GT(width, 0);
  const std::vector<Rect> marked = Marked([&] { control.MarkTooltipDirty(); });
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0][0], 500 - 30 - width);
  EXPECT_EQ(marked[0][1], 398);
  EXPECT_EQ(marked[0][2], 500 - 30 + 4);
  control.DrawTooltip();
  // Glyph shapes depend on the font, so one changed pixel anywhere inside the marked rectangle is
  // enough.
  bool drawn = false;
  for (int x = marked[0][0]; x < marked[0][2] && !drawn; ++x)
    for (int y = marked[0][1]; y < marked[0][3] && !drawn; ++y) drawn = At(x, y) != kGround;
  EXPECT_TRUE(drawn);

  // The tutorial level has no tooltip over the minimap.
  g_LevelNumber = 0;
  control.m_HoveredButton = kPanelButtonMinimap;
  EXPECT_TRUE(Marked([&] { control.MarkTooltipDirty(); }).empty());
  // After this call the hover must be gone, not just left undrawn.
  control.DrawTooltip();
  EXPECT_EQ(control.m_HoveredButton, kPanelButtonNone);
}

}  // namespace
