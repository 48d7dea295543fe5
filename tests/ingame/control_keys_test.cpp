// The control's keys: how key states age frame by frame, the chat line, the hotkeys that
// cycle through units and select on the screen, the bookmarks, quick save and load.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_state.h"
#include "battlefield/world.h"
#include "ingame/control_fixture.h"
#include "platform/input/dik.h"

namespace controltest {
namespace {

using namespace platform;

// A table of key histories run through whole frames. A row feeds one key list per frame through
// the input package, then checks the state of one key, the view's left edge and the help flag. The
// states step from pressed to held and from released to up when a frame brings no new record. An
// action needs the key to be pressed at the end of reading, so a press and release in one package
// fires nothing.
TEST_F(ControlTest, KeyStatesAgeFrameByFrame) {
  struct Case {
    const char* name;
    std::vector<std::vector<Key>> frames;
    int chatFrom;  // the first frame with the chat line open, -1 none
    uint8_t key;
    KeyState state;  // of `key` after the frames
    // The view moves 10 pixels in a frame where the arrow is held: press, hold, hold gives 20,
    // while press, hold, release gives 10.
    int viewX;
    bool help;  // F1 fired
  };
  // In the last row the chat is open from frame 1, so the release in that frame goes unread. The
  // arrow ages from pressed to held in frame 1, stays held in frame 2, and scrolls 10 pixels in
  // both.
  const Case cases[] = {
      {"pressed and released in one package",
       {{Press(DIK_F1), Release(DIK_F1)}},
       -1,
       DIK_F1,
       kKeyReleased,
       0,
       false},
      {"and up in the next frame",
       {{Press(DIK_F1), Release(DIK_F1)}, {}},
       -1,
       DIK_F1,
       kKeyUp,
       0,
       false},
      {"a release beside another key's press",
       {{Press(DIK_A)}, {Release(DIK_A), Press(DIK_F1)}},
       -1,
       DIK_F1,
       kKeyPressed,
       0,
       true},
      {"pressed, then held", {{Press(DIK_F1)}, {}}, -1, DIK_F1, kKeyHeld, 0, true},
      {"an arrow does not scroll in the frame of its press",
       {{Press(DIK_RIGHT)}},
       -1,
       DIK_RIGHT,
       kKeyPressed,
       0,
       false},
      {"an arrow scrolls from the second frame",
       {{Press(DIK_RIGHT)}, {}, {}},
       -1,
       DIK_RIGHT,
       kKeyHeld,
       20,
       false},
      {"nor in the frame of its release",
       {{Press(DIK_RIGHT)}, {}, {Release(DIK_RIGHT)}},
       -1,
       DIK_RIGHT,
       kKeyReleased,
       10,
       false},
      {"the open chat line reads no key", {{Press(DIK_F1)}}, 0, DIK_F1, kKeyUp, 0, false},
      {"a key held when the chat opened stays held",
       {{Press(DIK_RIGHT)}, {Release(DIK_RIGHT)}, {}},
       1,
       DIK_RIGHT,
       kKeyHeld,
       20,
       false},
  };
  CControl& c = g_Controls[0];
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The rows share one control and the global view and flags, so all are put back first; a key
    // still held from the row before would scroll this one.
    c.Reset();
    g_Map.SetView(0, 0, 0);
    g_ShowShortcutHelp = 0;
    g_ChatLineOpen = 0;
    for (size_t f = 0; f < k.frames.size(); ++f) {
      // The flag is set before the frame runs, so the frame with index chatFrom is already one in
      // which no key record is read.
      g_ChatLineOpen = k.chatFrom >= 0 && static_cast<int>(f) >= k.chatFrom;
      Frame(c, k.frames[f]);
    }
    EXPECT_EQ(c.m_Keys[k.key], k.state);
    EXPECT_EQ(g_Map.m_ViewX[0], k.viewX);
    EXPECT_EQ(g_ShowShortcutHelp, k.help ? 1 : 0);
  }
}

// Both records arrive in one frame, so Shift is in the released state and not yet up when the
// keypad key is handled. That state must still count as Shift, or the key would jump to the
// bookmark instead of storing it.
TEST_F(ControlTest, ShiftReleasedThisFrameStillStoresABookmark) {
  CControl& c = g_Controls[0];
  g_Map.SetView(200, 100, 0);
  Frame(c, {Press(DIK_LSHIFT)});
  Frame(c, {Release(DIK_LSHIFT), Press(DIK_NUMPAD5)});
  // Keypad 5 has index 4. A bookmark keeps the centre of the screen, not its corner: the view at
  // (200, 100) is stored as (520, 340).
  EXPECT_EQ(c.m_Bookmarks[4][0], 200 + 320);
  EXPECT_EQ(c.m_Bookmarks[4][1], 100 + 240);
  EXPECT_EQ(g_Map.m_ScrollActive[0], 0);
  // Without Shift the key goes to its bookmark; keypad 7 is the top-left one.
  Frame(c, {Release(DIK_NUMPAD5), Press(DIK_NUMPAD7)});
  EXPECT_EQ(g_Map.m_ScrollActive[0], 1);
  // The scroll target is a top-left corner again, so half the screen comes off the bookmark's
  // centre (448, 576), giving (128, 336).
  EXPECT_EQ(g_Map.m_ScrollTargetX[0], 448 - 320);
  EXPECT_EQ(g_Map.m_ScrollTargetY[0], 576 - 240);
}

// The request acts twice. It empties the key table at once, and its flag makes the next frame drop
// what it reads before a hotkey can fire.
TEST_F(ControlTest, AKeyClearRequestEmptiesTheKeysOfItsFrame) {
  CControl& c = g_Controls[0];
  Frame(c, {Press(DIK_RIGHT)});
  c.RequestKeyClear();
  EXPECT_EQ(c.m_Keys[DIK_RIGHT], kKeyUp);
  Frame(c, {Press(DIK_F1)});
  // The frame uses the flag up, so the frames after it read keys as usual.
  EXPECT_EQ(c.m_KeyClearRequest, 0);
  EXPECT_EQ(c.m_Keys[DIK_F1], kKeyUp);
  EXPECT_EQ(g_ShowShortcutHelp, 0);
}

TEST_F(ControlTest, TheChatLineOpensSendsItsLineAndLeavesNoKeyHeld) {
  CControl& c = g_Controls[0];
  Frame(c, {Press(DIK_RIGHT)});
  Frame(c, {Press(DIK_RETURN)});
  EXPECT_EQ(g_ChatLineOpen, 1);
  EXPECT_EQ(g_TextEntryActive, 1);
  ASSERT_EQ(g_TextInputLines.GetSize(), 1);
  // Typing arrives as characters; Enter finishes the line and inserts a new one at the front.
  g_TextInputLines[0] = "";
  // The list now holds the new empty line at 0 and the finished text at 1, the shape in which the
  // control finds a line ready to send.
  g_TextInputLines.Add("hello");
  Frame(c, {Release(DIK_RIGHT)});  // not read: the right arrow would stay held
  EXPECT_EQ(g_ChatLineOpen, 0);
  EXPECT_EQ(g_TextEntryActive, 0);
  ASSERT_EQ(g_MessageTexts.GetSize(), 1);
  EXPECT_EQ(std::string(g_MessageTexts[0].c_str()), "1hello");
  EXPECT_EQ(g_MessageTimes[0], kMessageLifetime);
  // Closing the chat empties the key table. Without that the arrow, whose release went unread,
  // would count as held and the next frame would scroll the view.
  EXPECT_EQ(c.m_Keys[DIK_RIGHT], kKeyUp);
  const int viewX = g_Map.m_ViewX[0];
  Frame(c);
  EXPECT_EQ(g_Map.m_ViewX[0], viewX);

  // A new game closes a line left open.
  Frame(c, {Press(DIK_RETURN)});
  ASSERT_EQ(g_ChatLineOpen, 1);
  NewGame();
  EXPECT_EQ(g_ChatLineOpen, 0);
}

// Slots 1 and 4 are the living Advancers left for H. Tab looks for units with a running hit
// countdown, slots 5 and 7, and passes the unhurt tanks in 0 and 6.
TEST_F(ControlTest, HAndTabStepThroughTheUnitTableAcrossGaps) {
  CUnit* units[8] = {};
  const int kinds[8] = {kKindLightPanzer, kKindAdvancer,    kKindAdvancer,    kKindAdvancer,
                        kKindAdvancer,    kKindLightPanzer, kKindLightPanzer, kKindLightPanzer};
  for (int i = 0; i < 8; ++i) units[i] = Unit(kinds[i], 4 + 2 * i, 5, 0);
  RemoveUnit(0, 2);       // a gap
  units[3]->m_Dying = 1;  // a dying Advancer is passed by
  units[5]->m_HitCountdown = 100;
  units[7]->m_HitCountdown = 1;
  CControl& c = g_Controls[0];
  // The release needs its own frame; otherwise the next tap of the same key would not start from a
  // key that is up.
  auto tap = [&](uint8_t key) {
    Frame(c, {Press(key)});
    Frame(c, {Release(key)});
  };
  // The slots are read from the side's table and not from units[], whose entry 2 still points to
  // the removed unit.
  auto selected = [&] {
    std::vector<int> slots;
    for (int i = 0; i < 8; ++i)
      if (g_Units[0][i] && g_Units[0][i]->m_Selected[0]) slots.push_back(i);
    return slots;
  };
  tap(DIK_H);
  EXPECT_EQ(selected(), std::vector<int>{1});
  // Keypad + does the same as H: from slot 1 it passes the gap at 2 and the dying unit at 3 and
  // stops at 4.
  tap(DIK_ADD);
  EXPECT_EQ(selected(), std::vector<int>{4});
  tap(DIK_H);  // round the end of the table
  EXPECT_EQ(selected(), std::vector<int>{1});
  EXPECT_EQ(g_Map.m_ScrollActive[0], 0);  // H leaves the view alone

  tap(DIK_TAB);
  EXPECT_EQ(selected(), std::vector<int>{5});
  EXPECT_EQ(g_Map.m_ScrollActive[0], 1);  // Tab centres on it
  EXPECT_EQ(g_Map.m_ScrollTargetX[0], static_cast<int>(units[5]->m_X) - 320);
  tap(DIK_TAB);
  EXPECT_EQ(selected(), std::vector<int>{7});
  tap(DIK_TAB);
  EXPECT_EQ(selected(), std::vector<int>{5});

  // Green has no Advancer: its H walks the table and changes nothing.
  CControl& green = g_Controls[1];
  CUnit* greenTank = Unit(kKindLightPanzer, 30, 30, 1);
  greenTank->m_Selected[1] = 1;
  // The state is written straight into the table and HandleKeys called alone, so no package is
  // needed for this side. The search must end after one round though it finds nothing, and must
  // not clear the selection first.
  green.m_Keys[DIK_H] = kKeyPressed;
  green.HandleKeys();
  EXPECT_EQ(greenTank->m_Selected[1], 1);
  // A cycle index from a saved game outside the table starts again at its beginning.
  for (const int32_t cycle : {5000, INT32_MAX, INT32_MIN}) {
    // INT32_MAX would overflow on a plain step to the next slot and INT32_MIN would index before
    // the table, so the range has to be checked before the index is used.
    c.m_AdvancerCycle = cycle;
    tap(DIK_H);
    EXPECT_EQ(selected(), std::vector<int>{1}) << cycle;
  }
}

// With the view at (100, 50) the screen spans x 100 to 740 and y 50 to 530. The borders themselves
// are out, so a unit counts from x 101 to 739 and from y 51 to 529.
TEST_F(ControlTest, KeypadSelectionsTakeOnlyUnitsStrictlyInsideTheScreen) {
  g_Map.SetView(100, 50, 0);
  struct Spot {
    int kind, x, y;
    bool all, antiAir, ground;  // selected after keypad *, / and -
  };
  const Spot spots[] = {
      {kKindLightPanzer, 100, 200, false, false, false},
      {kKindLightPanzer, 101, 200, true, false, true},
      {kKindLightPanzer, 739, 200, true, false, true},
      {kKindLightPanzer, 740, 200, false, false, false},
      {kKindLightPanzer, 300, 50, false, false, false},
      {kKindLightPanzer, 300, 51, true, false, true},
      {kKindLightAntiAir, 300, 529, true, true, false},
      {kKindLightAntiAir, 300, 530, false, false, false},
  };
  std::vector<CUnit*> units;
  for (const Spot& s : spots) {
    CUnit* u = Unit(s.kind, 10, 10, 0);
    // Only the position is overwritten, after creation on one shared tile, so pixel-exact spots
    // can be tested without moving the units over the map.
    u->m_X = static_cast<uint32_t>(s.x);
    u->m_Y = static_cast<uint32_t>(s.y);
    units.push_back(u);
  }
  CUnit* advancer = Unit(kKindAdvancer, 10, 10, 0);
  advancer->m_Selected[0] = 1;
  CUnit* enemy = Unit(kKindLightPanzer, 10, 10, 1);
  CBuilding* factory = Building(kKindLightFactory, 20, 20, 0);
  factory->m_Selected[0] = 1;
  CControl& c = g_Controls[0];
  for (uint8_t key : {DIK_MULTIPLY, DIK_DIVIDE, DIK_SUBTRACT}) {
    SCOPED_TRACE(static_cast<int>(key));
    Frame(c, {Press(key)});
    Frame(c, {Release(key)});
    for (size_t i = 0; i < units.size(); ++i) {
      const Spot& s = spots[i];
      const bool expected = key == DIK_MULTIPLY ? s.all : key == DIK_DIVIDE ? s.antiAir : s.ground;
      // The keys run one after another without clearing between them, so this also shows that a
      // key replaces the earlier choice of combat units: / must drop the tanks that * took.
      EXPECT_EQ(units[i]->m_Selected[0], expected ? 1 : 0) << "spot " << i;
    }
    // The Advancer and the factory were selected beforehand and lie outside what these keys
    // change, so they stay selected throughout.
    EXPECT_EQ(advancer->m_Selected[0], 1);
    EXPECT_EQ(enemy->m_Selected[0], 0);
    EXPECT_EQ(factory->m_Selected[0], 1);
  }
}

TEST_F(ControlTest, HotkeysThatLeavePlayOrStartAMode) {
  struct Case {
    const char* name;
    uint8_t key;
    int level, netGame, credits;
    int state, placement;  // game state after (-1 unchanged), placement kind after
  };
  const Case cases[] = {
      {"F2 opens the briefing", DIK_F2, 4, 0, 0, kStateBriefingFromGame, -1},
      {"F2 in the tutorial", DIK_F2, 0, 0, 0, -1, -1},
      {"F2 in a network game", DIK_F2, 4, 1, 0, -1, -1},
      {"P pauses", DIK_P, 4, 0, 0, kStatePause, -1},
      {"Esc opens the escape menu", DIK_ESCAPE, 4, 0, 0, kStateEscapeMenu, -1},
      {"3 with 600 credits", DIK_3, 4, 0, 600, -1, 27},
      {"3 with 599 credits", DIK_3, 4, 0, 599, -1, -1},
      {"4 switched off by the level", DIK_4, 4, 0, 5000, -1, -1},
      {"quick load fails into the main menu", DIK_F5, 4, 0, 0, kStateMainMenu, -1},
      {"no quick load in a network game", DIK_F5, 4, 1, 0, -1, -1},
  };
  CControl& c = g_Controls[0];
  // Entry 3 belongs to key 4. That row has 5000 credits, so the refusal comes from this switch and
  // not from the price.
  g_Panels[0].m_SupportEnabled[3] = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.Reset();
    g_LevelNumber = k.level;
    g_NetGame = k.netGame;
    g_Credits[0] = k.credits;
    SetGameState(kStatePlay);
    c.m_Keys[k.key] = kKeyPressed;
    c.HandleKeys();
    EXPECT_EQ(GetGameState(), k.state == -1 ? kStatePlay : k.state);
    if (k.state == kStateBriefingFromGame) {
      EXPECT_EQ(GetStateParam(), k.level);
    }
    // The price itself is enough: 600 credits start placing kind 27, while 599 do not.
    EXPECT_EQ(c.m_PlacementKind, k.placement);
  }
  // Nor in the tutorial.
  g_NetGame = 0;
  // The level is still 4 from the last row and the network flag is off, so the tutorial step alone
  // must block the quick load here.
  g_TutorialStep = 3;
  SetGameState(kStatePlay);
  c.m_Keys[DIK_F5] = kKeyPressed;
  c.HandleKeys();
  EXPECT_EQ(GetGameState(), kStatePlay);
}

// Three buildings are selected with the mine between two factories, so the key has to pass over a
// building that is no factory and keep the later of the two. Strike and placement are both
// switched on to show that either one ends.
TEST_F(ControlTest, RallyKeyTakesTheLastSelectedFactoryAndEndsTheOtherModes) {
  CBuilding* first = Building(kKindLightFactory, 4, 4, 0);
  CBuilding* mine = Building(kKindGoldMine, 10, 4, 0);
  CBuilding* second = Building(kKindHeavyFactory, 16, 4, 0);
  first->m_Selected[0] = mine->m_Selected[0] = second->m_Selected[0] = 1;
  CControl& c = g_Controls[0];
  c.m_StrikeMode = 1;
  c.m_PlacementKind = 25;
  c.m_Keys[DIK_R] = kKeyPressed;
  c.HandleKeys();
  EXPECT_EQ(c.m_RallyMode, 1);
  // The mode keeps the factory's id and not a pointer, so it can be looked up again at the click.
  EXPECT_EQ(c.m_RallyFactory, second->m_Id);
  EXPECT_EQ(c.m_StrikeMode, 0);
  EXPECT_EQ(c.m_PlacementKind, -1);
}

}  // namespace
}  // namespace controltest
