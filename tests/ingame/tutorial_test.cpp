// The tutorial on the headless game: the step machine walked from the first step to the main
// menu with the arrow's clicks, the player's input and the world's doing, the set-ups of the
// lessons, the wrapping of the texts and the box on the back buffer.
#include "ingame/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "battlefield/world.h"
#include "display/fonts.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"
#include "ingame/control.h"
#include "ingame/panel.h"
#include "ingame/tutorial_texts.h"
#include "platform/input/dik.h"
#include "sound/audio.h"
#include "support/game_harness.h"
#include "support/played_sounds.h"

namespace {

constexpr int kSfxArrowShown = 29;
constexpr int kSfxArrowClick = 33;

// The tutorial started as the main menu starts it, on the synthetic level 0.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StartCampaignLevel(0));
    ASSERT_EQ(g_TutorialStep, 0);
    ASSERT_EQ(g_GameState, kStatePlay);
  }
  void TearDown() override {
    for (const auto& box : game.sys.boxes) ADD_FAILURE() << "box: " << box.text;
  }

  static CControl& Control() { return g_Controls[0]; }
  static CPanel2& Panel() { return g_Panels[0]; }
  static bool ArrowShown() { return Panel().m_TutorialArrowShown != 0; }
  static std::string Speech() { return g_Audio.SpeechPlayer().File().str(); }

  // One call of the script as the world tick makes it, before the frame's input is applied:
  // the control holds what the previous frame left.
  void Call(int ticks = 1) {
    g_StepsThisFrame = ticks;
    game.Frame()->UpdateTutorial();
  }
  // A click on the arrow: released over it in the previous frame.
  void ClickArrow() {
    Control().m_HoveredButton = kPanelButtonTutorialArrow;
    Control().m_LeftReleased = 1;
    Call();
    Control().m_HoveredButton = kPanelButtonNone;
    Control().m_LeftReleased = 0;
  }
  // Clicks the waiting arrow and expects the step it presents to be `step` with its speech.
  void Present(int step) {
    ASSERT_TRUE(ArrowShown()) << "step " << g_TutorialStep;
    ASSERT_EQ(g_TutorialStep, step);
    ClickArrow();
    char path[40];
    std::snprintf(path, sizeof path, "data\\sounds\\Tutorial\\%02d.wav", step);
    EXPECT_EQ(Speech(), path);
    EXPECT_EQ(g_TutorialBoxLines[0], CString(g_TutorialTexts[step].Left(1)));
  }
  // The initialisation, then `step` waiting for the click that presents it.
  void JumpTo(int step) {
    Call();
    g_TutorialStep = step;
    g_TutorialStepEntered = 1;
    Panel().m_TutorialArrowShown = 1;
  }
  // Frames of play, 60 ticks each, until the step leaves `step` (false after maxSeconds).
  bool PlayWhile(int step, int maxSeconds) {
    for (int i = 0; i < maxSeconds && g_TutorialStep == step; ++i) game.RunTicks(1, 60, false);
    return g_TutorialStep != step;
  }
  // The sounds started since the last call.
  std::vector<int> NewSounds() {
    std::vector<int> all = harness::PlayedSlots(game.sound);
    std::vector<int> fresh(all.begin() + std::min(all.size(), seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

  static CUnit* Unit(int side, int kind) {
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (CUnit* u = g_Units[side][i]; u && u->m_Type == kind) return u;
    return nullptr;
  }
  static CBuilding* Building(int side, int kind) {
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (CBuilding* b = g_Buildings[side][i]; b && b->m_Kind == kind) return b;
    return nullptr;
  }
  static int Count(CUnit* const* table, int count) {
    return static_cast<int>(std::count_if(table, table + count, [](CUnit* u) { return u; }));
  }
  static int Units(int side) { return Count(g_Units[side], g_UnitCount[side]); }
  static int Buildings(int side) {
    int n = 0;
    for (int i = 0; i < g_BuildingCount[side]; ++i) n += g_Buildings[side][i] != nullptr;
    return n;
  }
  // What the Advancer's capture rays end in: the building handed over to the player.
  static void Capture(CBuilding* building) {
    building->m_DamagePoints[0] = building->m_MaxHitPoints;
    ASSERT_NE(TransferBuilding(building->m_Side, ObjectIdSlot(building->m_Id), 0), nullptr);
  }
  // Every unit of the other sides gone, as a sentry or a strike would leave them.
  static void BeatEnemies() {
    for (int side = 1; side < 3; ++side)
      for (int i = 0; i < g_UnitCount[side]; ++i) RemoveUnit(side, i);
  }

  harness::GameHarness game;

 private:
  size_t seen_ = 0;
};

TEST_F(TutorialTest, OpeningStepsWaitForTheArrowAndForWhatTheyAsk) {
  NewSounds();
  Call();  // initialisation: at once to step 1, without an arrow
  EXPECT_EQ(g_TutorialStep, 1);
  EXPECT_FALSE(ArrowShown());
  EXPECT_EQ(g_TutorialStepEntered, 1);
  EXPECT_EQ(g_TutorialTexts[1], CString(kGbTutorialStep1));
  EXPECT_EQ(g_TutorialTexts[27], CString(kGbTutorialStep27));
  EXPECT_TRUE(g_TutorialTexts[0].IsEmpty() && g_TutorialTexts[28].IsEmpty());
  const CPanel2Button& arrow = Panel().m_TutorialArrow;
  EXPECT_EQ(arrow.m_ClickSound, kSfxArrowClick);
  EXPECT_EQ(arrow.m_AnchorBottom, 1);
  EXPECT_EQ(arrow.m_Normal, SpriteSetFrame("extras\\tutorialgfx", 16));
  EXPECT_TRUE(NewSounds().empty());

  Call();  // presents text 1 and passes at once to step 2, whose arrow comes with sound 29
  EXPECT_EQ(Speech(), "data\\sounds\\Tutorial\\01.wav");
  EXPECT_EQ(g_TutorialBoxLines[0], "i");
  EXPECT_FALSE(g_TutorialBoxLines[1].IsEmpty());
  EXPECT_EQ(g_TutorialStep, 2);
  EXPECT_TRUE(ArrowShown());
  EXPECT_EQ(NewSounds(), std::vector<int>{kSfxArrowShown});
  // The arrow slides in from the left along the top of the box.
  EXPECT_EQ(arrow.m_TargetX, g_TutorialBoxWidth + 30);
  EXPECT_EQ(arrow.m_TargetY, -20 - 10 * g_TutorialLineCount);
  EXPECT_LT(arrow.m_X, arrow.m_TargetX);

  // While the arrow waits, the right button does not count for step 2.
  Control().m_RightDown = 1;
  for (int i = 0; i < 100; ++i) Call();
  EXPECT_EQ(g_TutorialStep, 2);
  EXPECT_EQ(arrow.m_X, arrow.m_TargetX);
  Control().m_RightDown = 0;
  // Hovering alone is no click, nor is a release elsewhere.
  Control().m_HoveredButton = kPanelButtonTutorialArrow;
  Call();
  Control().m_HoveredButton = kPanelButtonNone;
  Control().m_LeftReleased = 1;
  Call();
  Control().m_LeftReleased = 0;
  EXPECT_TRUE(ArrowShown());
  NewSounds();

  Present(2);
  EXPECT_FALSE(ArrowShown());
  EXPECT_EQ(NewSounds(), std::vector<int>{kSfxArrowClick});
  Call();
  EXPECT_EQ(g_TutorialStep, 2);
  Control().m_RightDown = 1;
  Call();
  Control().m_RightDown = 0;
  EXPECT_EQ(g_TutorialStep, 3);

  // Step 3: the four arrow keys, each pressed once, in any order and frames; presses made while
  // the arrow still waits do not count.
  Control().m_Keys[platform::DIK_UP] = kKeyPressed;
  Control().m_Keys[platform::DIK_DOWN] = kKeyPressed;
  Call();
  Control().m_Keys[platform::DIK_UP] = Control().m_Keys[platform::DIK_DOWN] = kKeyUp;
  Present(3);
  EXPECT_EQ(g_TutorialFlags[0] + g_TutorialFlags[1], 0);
  const int keys[] = {platform::DIK_RIGHT, platform::DIK_UP, platform::DIK_LEFT};
  for (const int key : keys) {
    Control().m_Keys[key] = kKeyPressed;
    Call();
    Control().m_Keys[key] = kKeyHeld;  // held counts no more
    Call();
  }
  EXPECT_EQ(g_TutorialStep, 3);
  Control().m_Keys[platform::DIK_DOWN] = kKeyPressed;
  Call();
  EXPECT_EQ(g_TutorialStep, 4);
  EXPECT_FALSE(AllTutorialFlagsSet(4));  // cleared with the change of step

  Present(4);  // lesson A's title passes at once to step 5
  EXPECT_EQ(g_TutorialStep, 5);
  const int advancers = Units(0);
  Present(5);  // the set-up: an Advancer at cell (9, 46)
  CUnit* advancer = g_Units[0][g_UnitCount[0] - 1];
  ASSERT_NE(advancer, nullptr);
  EXPECT_EQ(Units(0), advancers + 1);
  EXPECT_EQ(advancer->m_Type, kKindAdvancer);
  EXPECT_EQ(advancer->m_CreationCellX, 9);
  EXPECT_EQ(advancer->m_CreationCellY, 46);
  // Selected, the move cursor and a release, but a box still open: no move yet.
  advancer->m_Selected[0] = 1;
  Control().SetCursorType(kCursorMove);
  Control().m_LeftReleased = 1;
  Control().m_SelectionBoxActive = 1;
  Call();
  EXPECT_EQ(g_TutorialStep, 5);
  Control().m_SelectionBoxActive = 0;
  Call();
  EXPECT_EQ(g_TutorialStep, 6);
}

TEST_F(TutorialTest, LessonsSetUpTheirFieldsAndAdvanceOnWhatThePlayerAndTheWorldDo) {
  JumpTo(6);
  Present(6);  // "the Advancer has three abilities": at once to step 7
  Present(7);  // every unit removed, the buildings kept; a neutral factory to capture
  EXPECT_EQ(Units(0) + Units(1) + Units(2), 1);
  EXPECT_NE(Building(0, kKindHeadquarters), nullptr);
  EXPECT_NE(Building(1, kKindHeadquarters), nullptr);
  CBuilding* factory = Building(2, kKindLightFactory);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->m_TileX, 8);
  EXPECT_EQ(factory->m_TileY, 8);
  EXPECT_EQ(factory->m_Slots[0].m_Kind, kKindLightPanzer);
  EXPECT_EQ(factory->m_Slots[1].m_Kind, kKindLightArtillery);
  EXPECT_EQ(factory->m_HitPoints, factory->m_MaxHitPoints / 2);  // neutral: half
  CUnit* advancer = Unit(0, kKindAdvancer);
  ASSERT_NE(advancer, nullptr);
  EXPECT_EQ(advancer->m_CreationCellX, 5);
  Capture(factory);
  ASSERT_TRUE(PlayWhile(7, 1));
  EXPECT_EQ(g_TutorialStep, 8);
  factory = Building(0, kKindLightFactory);
  ASSERT_NE(factory, nullptr);

  Present(8);  // the captured factory lets its first unit out
  ASSERT_TRUE(PlayWhile(8, 120));
  EXPECT_EQ(g_TutorialStep, 9);
  EXPECT_NE(Unit(0, kKindLightPanzer), nullptr);

  Present(9);  // upgraded to level 2
  for (int hit = 0; hit < 1000 && factory->m_Level < 2; ++hit) factory->AddUpgradeProgress();
  ASSERT_TRUE(PlayWhile(9, 1));
  EXPECT_EQ(g_TutorialStep, 10);

  Present(10);  // the field cleared: a damaged factory of the player's to repair
  EXPECT_EQ(Units(0), 1);
  EXPECT_EQ(Buildings(0), 1);
  EXPECT_EQ(Units(1) + Units(2) + Buildings(1) + Buildings(2), 0);
  factory = Building(0, kKindLightFactory);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->m_TileX, 46);
  EXPECT_EQ(factory->m_HitPoints, factory->m_MaxHitPoints / 2 - 100);
  factory->m_HitPoints = factory->m_MaxHitPoints - 1;
  ASSERT_FALSE(PlayWhile(10, 1));
  factory->m_HitPoints = factory->m_MaxHitPoints;  // repaired
  ASSERT_TRUE(PlayWhile(10, 1));
  EXPECT_EQ(g_TutorialStep, 11);

  Present(11);  // lesson B's title
  Present(12);  // a gold mine, two enemy panzers turned 6 and 8, 120 credits
  const CBuilding* mine = Building(0, kKindGoldMine);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->m_Slots[2].m_Kind, kKindGoldInflux3);
  EXPECT_EQ(g_Credits[0], 120);
  ASSERT_EQ(Units(1), 2);
  EXPECT_EQ(g_Units[1][0]->m_Chassis->m_Heading, 6);
  EXPECT_EQ(g_Units[1][0]->m_Chassis->m_DesiredHeading, 6);
  EXPECT_EQ(g_Units[1][1]->m_Chassis->m_Heading, 8);
  Call();
  EXPECT_EQ(g_TutorialStep, 12);
  g_Credits[0] = 199;  // the mine's income brings the last credits
  ASSERT_TRUE(PlayWhile(12, 2));
  EXPECT_EQ(g_TutorialStep, 13);

  Present(13);  // the enemies beaten
  Call();
  EXPECT_EQ(g_TutorialStep, 13);
  BeatEnemies();
  Call();
  EXPECT_EQ(g_TutorialStep, 14);

  Present(14);  // lesson C's title
  g_Credits[1] = 500;
  Present(15);  // an Air Navigator whose fighter strike is produced
  EXPECT_EQ(g_Credits[0] + g_Credits[1], 0);
  EXPECT_EQ(Units(1), 4);
  ASSERT_NE(Building(0, kKindAirNavigator), nullptr);
  ASSERT_TRUE(PlayWhile(15, 180));
  EXPECT_EQ(g_TutorialStep, 16);
  EXPECT_GE(Panel().GetStrikeCount(kKindFighterAssault), 1);

  Present(16);  // the strike button clicked: step 17 follows without an arrow
  NewSounds();
  Control().m_StrikeMode = 1;
  Call();
  EXPECT_EQ(g_TutorialStep, 17);
  EXPECT_FALSE(ArrowShown());
  EXPECT_TRUE(NewSounds().empty());
  Call();  // text 17 in the call after
  EXPECT_EQ(Speech(), "data\\sounds\\Tutorial\\17.wav");
  EXPECT_EQ(g_TutorialStep, 17);
  BeatEnemies();
  Call();
  EXPECT_EQ(g_TutorialStep, 18);
  EXPECT_EQ(Panel().GetStrikeCount(kKindFighterAssault), 0);  // the stock taken away

  Present(18);  // lesson D's title
  Present(19);  // the set-up; the arrow of step 20 comes in the next call
  EXPECT_EQ(g_Research[0], 400);
  CBuilding* lab = Building(2, kKindResearchLab);
  ASSERT_NE(lab, nullptr);
  EXPECT_EQ(lab->m_Slots[1].m_Kind, kKindResearchInflux2);
  const CBuilding* medium = Building(0, kKindMediumFactory);
  ASSERT_NE(medium, nullptr);
  EXPECT_EQ(medium->m_Slots[0].m_UpgradesAllowed, 1);
  EXPECT_FALSE(ArrowShown());
  Call();
  EXPECT_EQ(g_TutorialStep, 20);

  Present(20);  // the lab captured
  Capture(lab);
  ASSERT_TRUE(PlayWhile(20, 1));
  Present(21);  // its research reaches 500
  ASSERT_TRUE(PlayWhile(21, 120));
  EXPECT_GE(g_Research[0], 500);

  Present(22);  // the tech-level icon of the selected factory clicked
  medium = Building(0, kKindMediumFactory);
  const_cast<CBuilding*>(medium)->m_Selected[0] = 1;
  game.RunTicks(1, 1, false);
  ASSERT_EQ(Panel().m_RowCount, 1);
  const CPanel2Button& icon = Panel().m_UpgradeIcons[0];
  Panel().HitTest(icon.ScreenX(), icon.ScreenY(), 1);
  EXPECT_EQ(medium->m_Slots[0].m_UpgradesDone, 1);
  Call();
  EXPECT_EQ(g_TutorialStep, 23);

  Present(23);  // lesson E's title
  Present(24);  // the final mission's field
  EXPECT_EQ(g_Research[0] + g_Research[1] + g_Research[2], 0);
  const CBuilding* hq = Building(0, kKindHeadquarters);
  ASSERT_NE(hq, nullptr);
  advancer = Unit(0, kKindAdvancer);
  ASSERT_NE(advancer, nullptr);
  EXPECT_EQ(hq->m_AdvancerId, advancer->m_Id);
  CBuilding* enemyHq = Building(1, kKindHeadquarters);
  ASSERT_NE(enemyHq, nullptr);
  EXPECT_EQ(enemyHq->m_HitPoints, enemyHq->m_MaxHitPoints / 2 + 10);
  EXPECT_EQ(Buildings(2), 2);
  EXPECT_EQ(g_AdvancerReplaced, 0);
  // The Advancer lost (to the enemy Headquarters' satellite laser, in play): the new one from
  // the player's Headquarters moves the lesson on.
  RemoveUnit(0, ObjectIdSlot(advancer->m_Id));
  ASSERT_TRUE(PlayWhile(24, 3));
  EXPECT_EQ(g_TutorialStep, 25);
  EXPECT_NE(Unit(0, kKindAdvancer), nullptr);

  Present(25);  // the enemy Headquarters burnt down
  enemyHq->Destroy();
  ASSERT_TRUE(PlayWhile(25, 60));
  EXPECT_EQ(g_TutorialStep, 26);
  Present(26);
  NewSounds();
  Present(27);  // the last click: the main menu, the tutorial over
  EXPECT_EQ(g_GameState, kStateMainMenu);
  EXPECT_EQ(g_TutorialStep, -1);
  EXPECT_FALSE(ArrowShown());
}

TEST_F(TutorialTest, LosingTheAdvancerAndTheEnemyBaseInOneFrameEndsTheFinalMission) {
  JumpTo(24);
  Present(24);
  g_AdvancerReplaced = 1;
  RemoveBuilding(1, ObjectIdSlot(Building(1, kKindHeadquarters)->m_Id));
  Call();
  EXPECT_EQ(g_TutorialStep, 26);
}

// The final mission leaves no enemy Headquarters: the click that ends the tutorial, taken in a
// whole frame of play, still leads to the main menu and not to a won mission.
TEST_F(TutorialTest, LastClickLeadsToTheMainMenuWithTheEnemyBaseGone) {
  JumpTo(26);
  Present(26);
  RemoveBuilding(1, ObjectIdSlot(Building(1, kKindHeadquarters)->m_Id));
  ASSERT_EQ(g_TutorialStep, 27);
  Control().m_HoveredButton = kPanelButtonTutorialArrow;
  Control().m_LeftReleased = 1;
  game.RunTicks(1, 1, false);
  EXPECT_EQ(g_TutorialStep, -1);
  EXPECT_EQ(g_GameState, kStateMainMenu);
}

// The stub font: ASCII 9 pixels, a two-byte character 18 pixels; a line ends with the
// character that crosses 300 pixels.
TEST(TutorialTextTest, WrapKeepsTheCrossingCharacterAndStopsAtNineLines) {
  std::unique_ptr<platform::Font> font = platform::CreateStubFont({"SimFang", 18});
  g_FontSimFang18 = font.get();
  const std::string wide = "\xB0\xA1";
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    int width;
  };
  const Case cases[] = {
      {"i " + times(wide, 16), {times(wide, 16)}, 288},
      // 17 characters are 306 pixels: the end of the text is a break, and no line follows.
      {"! " + times(wide, 17), {times(wide, 17)}, 306},
      {"i " + times(wide, 20), {times(wide, 17), times(wide, 3)}, 306},
      {"i " + times("a", 33) + wide + "b", {times("a", 33) + wide, "b"}, 315},
      {"_  ", {" "}, 9},
      {"i", {}, 0},
      {"i " + times(wide, 200), std::vector<std::string>(9, times(wide, 17)), 306},
      {"i a\xB0", {"a\xB0"}, 9},  // a lead byte at the end stays with its line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 6) + " " + std::to_string(c.text.size()));
    g_TutorialTexts[3] = c.text.c_str();
    WrapTutorialText(3);
    EXPECT_EQ(g_TutorialBoxLines[0], c.text.substr(0, 1).c_str());
    for (int i = 1; i < kTutorialBoxLines; ++i) {
      const std::string want = i <= static_cast<int>(c.lines.size()) ? c.lines[i - 1] : "";
      EXPECT_EQ(g_TutorialBoxLines[i], want.c_str()) << i;
    }
    EXPECT_EQ(g_TutorialLineCount, static_cast<int>(c.lines.size()) - 1);
    EXPECT_EQ(g_TutorialBoxWidth, c.width + 50);
  }
  g_FontSimFang18 = nullptr;
}

TEST_F(TutorialTest, BoxIsDarkenedWithItsIconAndLinesAndRegisteredForRestoring) {
  Call();
  Call();  // text 1 shown
  ASSERT_EQ(g_TutorialBoxLines[0], "i");
  g_Map.m_GroundRedraw = 0;  // the save-under list records
  const int h = g_ScreenHeight, l = g_TutorialLineCount, w = g_TutorialBoxWidth;
  g_SavedRects.RemoveAll();
  game.Frame()->MarkTutorialBoxDirty();
  ASSERT_EQ(g_SavedRects.GetSize(), 1);
  const RECT r = g_SavedRects[0];
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, h - 20 * l - 37);
  EXPECT_EQ(r.right, w + 8);
  EXPECT_EQ(r.bottom, h - 5);
  g_SavedRects.RemoveAll();

  g_BackBuffer->ColorFill(nullptr, 0x7BEF);
  game.Frame()->DrawTutorialBox();
  const uint16_t* pixels = g_BackBuffer->Pixels();
  const int pitch = g_BackBuffer->PitchPixels();
  auto at = [&](int x, int y) { return pixels[y * pitch + x]; };
  EXPECT_NE(at(w + 4, h - 7), 0x7BEF);  // darkened to the box's right edge
  EXPECT_EQ(at(w + 8, h - 7), 0x7BEF);
  EXPECT_EQ(at(35, h - 20 * l - 38), 0x7BEF);  // nothing above the box
  // Some text pixels are white, and the icon stands left of the box.
  bool white = false;
  for (int y = h - 20 * l - 37; y < h - 5 && !white; ++y)
    for (int x = 47; x < w && !white; ++x) white = at(x, y) == 0xFFFF;
  EXPECT_TRUE(white);
  bool icon = false;
  for (int y = h - 10 * l - 40; y < h && !icon; ++y)
    for (int x = 0; x < 31 && !icon; ++x) icon = at(x, y) != 0x7BEF;
  EXPECT_TRUE(icon);
}

}  // namespace
