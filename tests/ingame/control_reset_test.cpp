// Reset of the player's control: what it clears, what it restores and what it keeps.
#include <gtest/gtest.h>

#include "ingame/control.h"

namespace {

// The control's fields are set away from their defaults, Reset is called once, and the fields are
// then compared in three groups: kept, cleared and restored. A field added to Reset needs a
// non-default value before the call as well as a check after it, or the test proves nothing about
// it.
TEST(ControlResetTest, ClearsModesAndRestoresDefaultsButKeepsPlayerAndCursor) {
  CControl control;
  control.m_Player = 1;
  control.m_CursorX = 321;
  control.m_CursorY = 123;
  control.m_LeftDown = control.m_RightStill = control.m_SelectionBoxActive = 1;
  control.m_LeftDragX = control.m_RightFrames = 9;
  control.m_Keys[0x1C] = kKeyHeld;
  control.m_PlacementKind = 27;
  control.m_StrikeMode = control.m_RallyMode = control.m_PlacementAllowed = 1;
  control.m_RallyFactory = 0x800123;
  control.m_HoveredButton = kPanelButtonMinimap;
  control.m_UnitGroups[3].Add(0x400001);
  control.m_TabCycle = control.m_AdvancerCycle = 5;
  control.m_Bookmarks[4][0] = 7;
  // The default is -1, so 0 counts as a changed value here.
  control.m_Reserved[1] = 0;
  control.SetCursorType(kCursorRallyPoint);
  control.m_CursorFrame = 6;

  control.Reset();

  EXPECT_EQ(control.m_Player, 1);
  EXPECT_EQ(control.m_CursorX, 321);
  EXPECT_EQ(control.m_CursorY, 123);
  // The sum checks three flags at once; a failure does not tell which one stayed set.
  EXPECT_EQ(control.m_LeftDown + control.m_RightStill + control.m_SelectionBoxActive, 0);
  EXPECT_EQ(control.m_LeftDragX + control.m_RightFrames, 0);
  EXPECT_EQ(control.m_Keys[0x1C], kKeyUp);
  EXPECT_EQ(control.m_PlacementKind, -1);
  EXPECT_EQ(control.m_StrikeMode + control.m_RallyMode + control.m_PlacementAllowed, 0);
  EXPECT_EQ(control.m_RallyFactory, 0u);
  EXPECT_EQ(control.m_HoveredButton, kPanelButtonNone);
  EXPECT_TRUE(control.m_UnitGroups[3].IsEmpty());
  EXPECT_EQ(control.m_TabCycle + control.m_AdvancerCycle, 0);
  EXPECT_EQ(control.m_Reserved[0], -1);
  EXPECT_EQ(control.m_Reserved[1], -1);
  EXPECT_EQ(control.m_CursorType, kCursorArrow);
  // The offsets, countdown and frame belong to the cursor type and must go back together with it.
  EXPECT_EQ(control.m_CursorOffsetX, -12);
  EXPECT_EQ(control.m_CursorOffsetY, -8);
  EXPECT_EQ(control.m_CursorAnimCountdown, 2);
  EXPECT_EQ(control.m_CursorFrame, 0);
  // Keypad 1 lies bottom left, 5 in the middle, 9 top right.
  EXPECT_EQ(control.m_Bookmarks[0][0], 448);
  EXPECT_EQ(control.m_Bookmarks[0][1], 1600);
  // Index is keypad digit less one; y grows downwards, so the rows run 1600, 1088, 576.
  EXPECT_EQ(control.m_Bookmarks[4][0], 1024);
  EXPECT_EQ(control.m_Bookmarks[4][1], 1088);
  EXPECT_EQ(control.m_Bookmarks[8][0], 1728);
  EXPECT_EQ(control.m_Bookmarks[8][1], 576);
}

}  // namespace
