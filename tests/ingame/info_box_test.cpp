// The info box: its states and sounds as the side panel opens and closes it at one tick per
// frame, the hover reports of the production rows, the wrapping of a description with the
// stub font's fixed widths, and the drawing with its scroll in a started game.
#include "ingame/info_box.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "display/fonts.h"
#include "ingame/name_tables.h"
#include "ingame/panel_fixture.h"
#include "platform/text/text.h"
#include "support/game_harness.h"

namespace paneltest {
namespace {

TEST_F(PanelTest, InfoBoxOpensDescribesAndClosesAtOneTickPerFrame) {
  StartSound();
  CBuilding* factory = Place(kKindMediumFactory, {4}, 1);
  CInfoBox& box = panel.m_InfoBox;
  // The frame on which each state was first seen.
  std::map<int, int> entered;
  for (int frame = 1; frame <= 60; ++frame) {
    panel.Update();
    entered.emplace(box.m_State, frame);
  }
  // The frame slides 190 pixels at 13 per tick; the opening runs two cycles of six frames,
  // one every 2 ticks, from the frame on which the frame arrives.
  EXPECT_EQ(entered,
            (std::map<int, int>{{kInfoSlidingIn, 1}, {kInfoOpening, 15}, {kInfoDescription, 37}}));
  EXPECT_EQ(panel.m_InfoFrame.m_Y, 99);
  EXPECT_EQ(box.m_ShownObject, factory->m_Id);
  EXPECT_EQ(box.m_DescriptionSource, kInfoSourceObject);
  EXPECT_EQ(box.m_Texts[kInfoTextDescription], GetInfoBoxDescription(kKindMediumFactory));
  EXPECT_EQ(box.m_TextLength, box.m_Texts[kInfoTextDescription].GetLength());
  // One byte every 3 ticks from the frame after the description began.
  EXPECT_EQ(box.m_Typed, (60 - 37 + 2) / 3);
  EXPECT_EQ(g_InfoObjectPictureKind, kKindMediumFactory);
  EXPECT_NE(g_InfoObjectPicture[0], nullptr);
  EXPECT_EQ(Played(), (std::vector<int>{51}));

  // A frame without ticks changes nothing.
  g_StepsThisFrame = 0;
  const int typed = box.m_Typed;
  panel.Update();
  EXPECT_EQ(box.m_Typed, typed);
  g_StepsThisFrame = 1;

  factory->m_Selected[0] = 0;
  entered.clear();
  for (int frame = 1; frame <= 20; ++frame) {
    panel.Update();
    entered.emplace(box.m_State, frame);
  }
  EXPECT_EQ(entered, (std::map<int, int>{{kInfoSlidingOut, 1}, {kInfoClosed, 15}}));
  EXPECT_EQ(panel.m_InfoFrame.m_Y, -91);
  EXPECT_EQ(box.m_ShownObject, 0u);
  EXPECT_EQ(Played(), (std::vector<int>{51, 52}));
}

// Ticks the box on its own, one tick each.
void TickBox(CInfoBox& box, int ticks) {
  g_StepsThisFrame = 1;
  for (int i = 0; i < ticks; ++i) box.Tick();
}

TEST_F(PanelTest, HoveringRowsRestartsTheOpeningOnlyWhenTheRowChanges) {
  CBuilding* factory = Place(kKindMediumFactory, {4, 5}, 1);
  CInfoBox box;
  box.ShowObject(factory->m_Id);
  box.SetMode(kInfoOpening);
  box.Describe(kInfoSourceObject, kKindMediumFactory);
  TickBox(box, 23);
  ASSERT_EQ(box.m_State, kInfoDescription);

  box.ShowKind(0, 4, 0);
  EXPECT_EQ(box.m_State, kInfoOpening);
  EXPECT_EQ(box.m_DescriptionSource, kInfoSourceKind);
  EXPECT_EQ(g_InfoRowPictureKind, 4);
  EXPECT_NE(g_InfoRowPicture[0], nullptr);
  TickBox(box, 5);
  const int boxFrame = box.m_BoxFrame;
  box.ShowKind(0, kPanelButtonUpgradeBase + 4, 0);  // the same row's upgrade icon
  EXPECT_EQ(box.m_BoxFrame, boxFrame);

  // A locked row: "No Info Available" after the opening, one byte every 4 ticks.
  box.ShowKind(1, kPanelButtonUpgradeBase + 5, 1);
  EXPECT_EQ(box.m_BoxFrame, 0);
  TickBox(box, 23);
  ASSERT_EQ(box.m_State, kInfoNoInfo);
  EXPECT_EQ(box.m_Texts[kInfoTextNoInfo], "No Info Available");
  TickBox(box, 1 + 4 * 9);
  EXPECT_EQ(box.m_Typed, 10);
  TickBox(box, 4 * 100);
  EXPECT_EQ(box.m_Typed, 17 + 4);  // the typing runs four steps past the text

  // Leaving the rows describes the shown building again; an upgrade icon's id is its kind.
  box.ShowKind(-1, kPanelButtonNone, 0);
  EXPECT_EQ(box.m_DescriptionSource, kInfoSourceObject);
  EXPECT_EQ(box.m_Texts[kInfoTextDescription], GetInfoBoxDescription(kKindMediumFactory));
  box.ShowKind(2, kPanelButtonUpgradeBase + 5, 0);
  EXPECT_EQ(box.m_Texts[kInfoTextDescription], GetInfoBoxDescription(5));
  EXPECT_EQ(g_InfoRowPictureKind, 5);
  // The Advancer has no picture: the row picture goes.
  box.ShowKind(3, kKindAdvancer, 0);
  EXPECT_EQ(g_InfoRowPictureKind, kKindAdvancer);
  EXPECT_EQ(g_InfoRowPicture[0], nullptr);
  EXPECT_EQ(box.m_Texts[kInfoTextDescription], "");
}

TEST_F(PanelTest, ABuildingThatIsGoneLeavesTheBoxWithoutAnObject) {
  CInfoBox box;
  CBuilding* lab = Place(kKindResearchLab, {}, 1);
  const ObjectId id = lab->m_Id;
  box.ShowObject(id);
  EXPECT_EQ(box.m_ShownObject, id);
  EXPECT_EQ(g_InfoObjectPictureKind, kKindResearchLab);
  box.Describe(kInfoSourceObject, 0);
  EXPECT_EQ(box.m_PictureFrameCount, 16);  // a lab's picture runs 16 frames
  RemoveBuilding(0, ObjectIdSlot(id));
  box.Describe(kInfoSourceObject, kKindHeavyFactory);  // the given kind stands in
  EXPECT_EQ(box.m_Texts[kInfoTextDescription], GetInfoBoxDescription(kKindHeavyFactory));
  EXPECT_EQ(box.m_PictureFrameCount, 32);
  box.ShowObject(id + 1);
  EXPECT_EQ(box.m_ShownObject, 0u);
}

TEST_F(PanelTest, WrapDescriptionKeepsTwoByteCharactersWhole) {
  // The stub font: ASCII 7 pixels, a two-byte character 14 pixels; lines are at most 105.
  std::unique_ptr<platform::Font> font = platform::CreateStubFont({"SimFang", 14});
  g_FontSimFang14 = font.get();
  const std::string wide = "\xB0\xA1";  // one GB2312 character
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string text;
    std::vector<std::pair<int, int>> lines;
  };
  const Case cases[] = {
      // 7 + 7 x 14 = 105 fits; the eighth character starts a line at the odd byte 15.
      {"a" + times(wide, 10), {{0, 15}, {15, 21}}},
      {times(wide, 7) + "ab" + times(wide, 7), {{0, 15}, {15, 30}}},
      {times(wide, 16), {{0, 14}, {14, 28}, {28, 32}}},
      {"abc\xB0", {{0, 4}}},  // a lead byte at the end stays with its line
      {"", {{0, 0}}},
  };
  CInfoBox box;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    box.m_Texts[kInfoTextDescription] = c.text.c_str();
    box.WrapDescription();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(box.m_LineTable[i][0], c.lines[i].first) << i;
      EXPECT_EQ(box.m_LineTable[i][1], c.lines[i].second) << i;
    }
    EXPECT_EQ(box.m_LineTable[c.lines.size()][1], 0);  // the rest of the table is empty
  }
  g_FontSimFang14 = nullptr;
}

// A started game on the synthetic data: the display, the stub fonts, the sprite sets.
class InfoBoxDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunFrame());  // the loading screen
    ClearRegistry();
    g_MapWidth = g_MapHeight = 64;
    g_StepsThisFrame = 1;
  }
  void TearDown() override {
    ClearRegistry();
    g_Map.DeleteObjects();
    std::vector<std::string> boxes;
    for (const auto& b : game.sys.boxes) boxes.push_back(b.text);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
  }
  harness::GameHarness game;
};

TEST_F(InfoBoxDrawTest, TypingPastTheFourthVisibleLineScrollsButNotInTheLastFourBytes) {
  std::string wide;
  for (int i = 0; i < 7; ++i) wide += "\xB0\xA1";  // one full line of the 14-pixel font
  const std::string fiveLines = wide + wide + wide + wide + wide;
  struct Case {
    std::string text;
    int firstBefore, typed, firstAfter;
  };
  const Case cases[] = {
      {fiveLines, 0, 55, 0},
      {fiveLines, 0, 56, 1},                               // the end of line 3
      {wide + wide + wide + wide + "\xB0\xA1", 0, 56, 0},  // within the last four bytes
      {fiveLines, 2, 60, 2},  // the fourth visible line would be an unused range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CInfoBox box;
    box.m_Texts[kInfoTextDescription] = c.text.c_str();
    box.SetMode(kInfoDescription);
    box.m_FirstVisibleLine = c.firstBefore;
    box.m_Typed = c.typed;
    box.Draw(320, 200);
    EXPECT_EQ(box.m_FirstVisibleLine, c.firstAfter);
    box.Draw(320, 200);  // at most one line per draw
    EXPECT_EQ(box.m_FirstVisibleLine, c.firstAfter);
    EXPECT_EQ(box.m_VisibleLines[0].GetLength(), 14);
  }
}

TEST_F(InfoBoxDrawTest, PanelDrawsItsFrameBoxAndCountersIntoTheBackBuffer) {
  g_LevelNumber = 1;
  CPanel2& panel = g_Panels[0];
  panel.Reset(0);
  panel.LayoutMinimap();
  CBuilding* factory = CreateBuilding(2, 2, 0, kKindLightFactory, true, 0);
  ASSERT_NE(factory, nullptr);
  factory->m_Slots[0].m_Kind = kKindLightPanzer;
  factory->m_Slots[0].m_Cost = 2000;
  factory->m_Slots[0].m_Progress = 1000;
  factory->m_Selected[0] = 1;
  g_Credits[0] = 300;
  for (int frame = 0; frame < 60; ++frame) {
    panel.Update();
    panel.AddDirtyRects();
    panel.Draw();
  }
  ASSERT_EQ(panel.m_InfoBox.m_State, kInfoDescription);
  EXPECT_EQ(panel.m_RowCount, 1);
  int pitch = 0;
  uint16_t* pixels = nullptr;
  ASSERT_TRUE(LockBackBuffer(&pitch, &pixels));
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * pitch + x]; };
  EXPECT_NE(at(640 - 65, 99), 0);                        // the info frame at its place
  EXPECT_NE(at(640 - 28, panel.m_UnitIcons[0].m_Y), 0);  // the unit icon
  EXPECT_NE(at(3 + 6, 3 + 6), 0);                        // the credits counter
  UnlockBackBuffer();
  // Removed under the panel: the next draw does not touch it.
  RemoveBuilding(0, ObjectIdSlot(factory->m_Id));
  panel.Draw();
  EXPECT_EQ(panel.m_RowCount, 0);
}

}  // namespace
}  // namespace paneltest
