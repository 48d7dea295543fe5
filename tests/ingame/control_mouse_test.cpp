// The control's mouse: the cursor and the order of a click over every kind of target, the
// panel before the world, the selection box, right clicks and the three command modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "ingame/control_fixture.h"
#include "platform/input/dik.h"

namespace controltest {
namespace {

using namespace platform;

// The joining player's world (its side 1 against side 0): every order it gives is queued, so
// each click shows its order in the queues.
class ClickTest : public ControlTest {
 protected:
  // Sets up one target for each kind of click. The base set-up runs first because it resets the
  // controls and the world, and the switch to the joining player comes before the pieces are made.
  void SetUp() override {
    ControlTest::SetUp();
    BecomeClient();
    tank = Unit(kKindLightPanzer, 3, 3, 1);
    tank2 = Unit(kKindLightPanzer, 5, 3, 1);
    advancer = Unit(kKindAdvancer, 3, 6, 1);
    enemyTank = Unit(kKindLightPanzer, 8, 3, 0);
    enemyAntiAir = Unit(kKindLightAntiAir, 10, 3, 0);
    enemyAdvancer = Unit(kKindAdvancer, 12, 3, 0);
    factory = Building(kKindLightFactory, 3, 8, 1);
    damaged = Building(kKindLightFactory, 8, 8, 1);
    sentry = Building(kKindGuardCannon, 13, 8, 1);
    hq = Building(kKindHeadquarters, 3, 12, 1);
    mine = Building(kKindGoldMine, 9, 12, 0);
    for (CBuilding* b : {factory, damaged, sentry, hq, mine}) {
      b->m_HitPoints = b->m_MaxHitPoints;
      // Full hit points and a first level with three slots configured leave a factory something to
      // upgrade and nothing to repair.
      b->m_SlotsConfigured = 3;
      b->m_Level = 1;
    }
    // The damaged factory can be both repaired and upgraded, which makes the repair-first toggle
    // matter. The sentry, given no slots below, can only be repaired.
    damaged->m_HitPoints = sentry->m_HitPoints = 10;
    sentry->m_SlotsConfigured = sentry->m_Level = 0;
    // The blocked cell stops a tank but not the flying Advancer.
    g_Map.m_LayerA[MapCell(16, 5)] = kBlockedCell;
  }

  CUnit *tank, *tank2, *advancer, *enemyTank, *enemyAntiAir, *enemyAdvancer;
  // The mine is the one building of side 0; the other four belong to side 1, the player at this
  // machine.
  CBuilding *factory, *damaged, *sentry, *hq, *mine;
};

// Hovering and clicking are checked in the same row, because the cursor must announce what the
// click will do. Orders stay in the queues and are not carried out, so the pieces keep their
// places and the screen points worked out once for the table hold for all rows.
TEST_F(ClickTest, CursorAndOrderOverEveryTarget) {
  enum Selection { kNone, kTank, kAdvancer };
  enum Order { kNothing, kMove, kAttack, kRepair, kUpgrade, kCapture, kSelectAlone, kAdd };
  // Both points are tile centres: tile (14, 5) gives (464, 176) and tile (16, 5) gives (528, 176).
  const std::pair<int, int> ground{14 * 32 + 16, 5 * 32 + 16}, blocked{16 * 32 + 16, 5 * 32 + 16};
  struct Case {
    const char* name;
    Selection selection;
    std::pair<int, int> at;
    // Zero stands for bare ground. For the other rows it is the id expected in the queued order or
    // the object whose selection is checked.
    ObjectId target;
    uint8_t modifier;  // a key held, 0 none
    bool repairFirst;
    int cursor;
    Order order;
  };
  const Case cases[] = {
      {"nothing over the ground", kNone, ground, 0, 0, false, kCursorArrow, kNothing},
      {"a tank over the ground", kTank, ground, 0, 0, false, kCursorMove, kMove},
      {"a tank over blocked ground", kTank, blocked, 0, 0, false, kCursorForbidden, kNothing},
      {"the Advancer flies over it", kAdvancer, blocked, 0, 0, false, kCursorMove, kMove},
      {"nothing over an own factory", kNone, PointOn(*factory), factory->m_Id, 0, false,
       kCursorSelect, kSelectAlone},
      {"a tank over an own factory", kTank, PointOn(*factory), factory->m_Id, 0, false,
       kCursorSelect, kSelectAlone},
      {"Advancer: upgrade", kAdvancer, PointOn(*factory), factory->m_Id, 0, false, kCursorUpgrade,
       kUpgrade},
      {"Advancer: upgrade before repair", kAdvancer, PointOn(*damaged), damaged->m_Id, 0, false,
       kCursorUpgrade, kUpgrade},
      {"Advancer: repair first", kAdvancer, PointOn(*damaged), damaged->m_Id, 0, true,
       kCursorRepair, kRepair},
      {"Advancer: a sentry is repaired", kAdvancer, PointOn(*sentry), sentry->m_Id, 0, false,
       kCursorRepair, kRepair},
      {"Advancer: the Headquarters only", kAdvancer, PointOn(*hq), hq->m_Id, 0, false, kCursorMove,
       kMove},
      {"Advancer: capture", kAdvancer, PointOn(*mine), mine->m_Id, 0, false, kCursorCapture,
       kCapture},
      {"Advancer with Ctrl: capture an own one", kAdvancer, PointOn(*factory), factory->m_Id,
       DIK_LCONTROL, false, kCursorCapture, kCapture},
      {"a tank over an enemy building", kTank, PointOn(*mine), mine->m_Id, 0, false, kCursorAttack,
       kAttack},
      {"a tank with Ctrl over an own building", kTank, PointOn(*factory), factory->m_Id,
       DIK_LCONTROL, false, kCursorForcedAttack, kAttack},
      {"nothing over an enemy building", kNone, PointOn(*mine), mine->m_Id, 0, false, kCursorArrow,
       kNothing},
      {"a tank over an own tank", kTank, PointOn(*tank2), tank2->m_Id, 0, false, kCursorSelect,
       kSelectAlone},
      {"Shift adds an own tank", kTank, PointOn(*tank2), tank2->m_Id, DIK_LSHIFT, false,
       kCursorSelect, kAdd},
      {"Shift leaves the Advancer alone", kTank, PointOn(*advancer), advancer->m_Id, DIK_RSHIFT,
       false, kCursorSelect, kNothing},
      {"a tank over an enemy tank", kTank, PointOn(*enemyTank), enemyTank->m_Id, 0, false,
       kCursorAttack, kAttack},
      {"a tank with Alt over an own tank", kTank, PointOn(*tank2), tank2->m_Id, DIK_LMENU, false,
       kCursorForcedAttack, kAttack},
      {"Advancer over an enemy tank: move", kAdvancer, PointOn(*enemyTank), enemyTank->m_Id, 0,
       false, kCursorMove, kMove},
      {"Advancer over an enemy anti-air unit", kAdvancer, PointOn(*enemyAntiAir),
       enemyAntiAir->m_Id, 0, false, kCursorAttack, kAttack},
      {"Advancer over the enemy Advancer", kAdvancer, PointOn(*enemyAdvancer), enemyAdvancer->m_Id,
       0, false, kCursorAttack, kAttack},
      {"nothing over an enemy tank", kNone, PointOn(*enemyTank), enemyTank->m_Id, 0, false,
       kCursorArrow, kNothing},
  };
  CControl& c = g_Controls[1];
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ClearOrderQueues();
    // Id 0 names no object, so this clears the selection of side 1 before the row makes its own.
    SelectOnlyObject(0, 1);
    CUnit* selected = k.selection == kTank ? tank : k.selection == kAdvancer ? advancer : nullptr;
    if (selected) selected->m_Selected[1] = 1;
    c.m_RepairFirst = k.repairFirst;
    // A modifier from the row before would turn a plain click into a forced attack or an added
    // selection.
    std::memset(c.m_Keys, 0, sizeof c.m_Keys);
    if (k.modifier) c.m_Keys[k.modifier] = kKeyHeld;
    // The hover comes first with no button down, so the cursor is judged before the click can
    // change the selection.
    MouseAt(c, k.at.first, k.at.second);
    EXPECT_EQ(c.m_CursorType, k.cursor);
    ClickAt(c, k.at.first, k.at.second);

    const bool ordered = k.order == kMove || k.order == kAttack || k.order == kRepair ||
                         k.order == kUpgrade || k.order == kCapture;
    // This covers the queues together, so a row that expects a selection or nothing also proves
    // that no stray order was given.
    EXPECT_EQ(AnyOrdersQueued(), ordered);
    const ObjectId by = selected ? selected->m_Id : 0;
    switch (k.order) {
      case kMove:
        ASSERT_EQ(g_MoveOrders.GetSize(), 1);
        // An order names a tile and not a pixel: the point (464, 176) becomes tile (14, 5). A move
        // over an enemy tank goes to the tile under the click in the same way.
        EXPECT_EQ(g_MoveOrders[0].tileX, k.at.first / 32);
        EXPECT_EQ(g_MoveOrders[0].tileY, k.at.second / 32);
        // The count is asserted before the id is read, and it also shows that unselected units
        // were not sent along.
        ASSERT_EQ(g_MoveOrders[0].count, 1);
        EXPECT_EQ(g_MoveOrders[0].unitIds[0], by);
        break;
      case kAttack:
        ASSERT_EQ(g_AttackOrders.GetSize(), 1);
        EXPECT_EQ(g_AttackOrders[0].targetId, k.target);
        ASSERT_EQ(g_AttackOrders[0].count, 1);
        EXPECT_EQ(g_AttackOrders[0].unitIds[0], by);
        break;
      case kRepair:
      case kUpgrade:
      case kCapture: {
        // Repair, upgrade and capture share one record type of a unit and a building, so one set
        // of checks serves whichever queue the row expects.
        const CArray<BuildingOrder>& queue = k.order == kRepair    ? g_RepairOrders
                                             : k.order == kUpgrade ? g_UpgradeOrders
                                                                   : g_CaptureOrders;
        ASSERT_EQ(queue.GetSize(), 1);
        EXPECT_EQ(queue[0].unitId, advancer->m_Id);
        EXPECT_EQ(queue[0].buildingId, k.target);
        break;
      }
      case kSelectAlone:
      case kAdd: {
        // The id belongs to either a unit or a building, so one of the two lookups gives null and
        // the other is read.
        CUnit* u = FindUnitById(k.target);
        CBuilding* b = FindBuildingById(k.target);
        EXPECT_EQ(u ? u->m_Selected[1] : b->m_Selected[1], 1);
        // A plain click drops the unit selected before, and a Shift click keeps it. With nothing
        // selected beforehand both sides of the check are 0.
        EXPECT_EQ(selected ? selected->m_Selected[1] : 0, k.order == kAdd ? 1 : 0);
        break;
      }
      // A click without effect must leave the selection as it was. With Shift over the Advancer,
      // for example, the tank stays selected and the Advancer is not added.
      case kNothing:
        if (selected) {
          EXPECT_EQ(selected->m_Selected[1], 1);
        }
        if (CUnit* u = FindUnitById(k.target)) {
          EXPECT_EQ(u->m_Selected[1], 0);
        }
        break;
    }
  }
}

// A right click and a right drag share a button and are told apart by the distance moved. Up to 4
// pixels still cancel a mode and up to 15 still deselect; from 16 on it is purely a drag.
TEST_F(ClickTest, RightClicksCancelModesAndDeselectBelowTheirThresholds) {
  struct Case {
    int drag;  // pixels moved with the right button down, across two frames
    bool cancels, deselects;
  };
  const Case cases[] = {
      {0, true, true}, {4, true, true}, {5, false, true}, {15, false, true}, {16, false, false}};
  CControl& c = g_Controls[1];
  const int x = 14 * 32 + 16, y = 5 * 32 + 16;
  // The distance is split over two frames, 5 as 3 and 2 or 16 as 8 and 8, so that no single frame
  // reaches the limit and the control has to add them up. The last call releases the button.
  auto rightClick = [&](int drag) {
    // The drag scrolls the view, so it is put back for the next click to start over the same
    // ground.
    g_Map.SetView(0, 0, 1);
    c.m_CursorX = x;
    c.m_CursorY = y;
    c.HandleMouse(0, 0, 0, 1);
    c.HandleMouse(drag - drag / 2, 0, 0, 1);
    c.HandleMouse(drag / 2, 0, 0, 1);
    c.HandleMouse(0, 0, 0, 0);
    // The cursor stays put while the right button drags the view.
    EXPECT_EQ(c.m_CursorX, x);
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.drag);
    c.m_RallyMode = 1;
    rightClick(k.drag);
    EXPECT_EQ(c.m_RallyMode, k.cancels ? 0 : 1);
    // A drag of 5 or more leaves the mode on. It is ended by hand so that the second click meets
    // no mode and tests deselecting alone.
    c.m_RallyMode = 0;
    tank->m_Selected[1] = 1;
    rightClick(k.drag);
    EXPECT_EQ(tank->m_Selected[1], k.deselects ? 0 : 1);
  }
  // Over an own building with the Advancer selected the click flips the repair-first toggle.
  g_Map.SetView(0, 0, 1);
  advancer->m_Selected[1] = 1;
  const auto [bx, by] = PointOn(*factory);
  MouseAt(c, bx, by, false, true);
  MouseAt(c, bx, by);
  // The click is used up by the toggle, which is why the Advancer stays selected where a click on
  // the ground would have dropped it.
  EXPECT_EQ(c.m_RepairFirst, 1);
  EXPECT_EQ(advancer->m_Selected[1], 1);
}

// The box spans (140, 140) to (240, 240). The tank on tile (5, 5), the Advancer on (6, 5) and the
// enemy on (6, 6) lie in it; the other tank and the factory lie outside.
TEST_F(ControlTest, TheSelectionBoxOpensPastItsThresholds) {
  CUnit* inside = Unit(kKindLightPanzer, 5, 5, 0);
  CUnit* outside = Unit(kKindLightPanzer, 12, 5, 0);
  CUnit* advancer = Unit(kKindAdvancer, 6, 5, 0);
  CUnit* enemy = Unit(kKindLightPanzer, 6, 6, 1);
  CBuilding* factory = Building(kKindLightFactory, 12, 10, 0);
  CControl& c = g_Controls[0];
  // A left drag from (x, y) by (dx, dy) in its second frame, released after `frames` frames
  // down; whether the box was open before the release.
  auto drag = [&](int x, int y, int dx, int dy, int frames) {
    g_Map.SetView(0, 0, 0);
    c.m_CursorX = x;
    c.m_CursorY = y;
    c.HandleMouse(0, 0, 1, 0);
    // The whole movement falls in the second frame and later frames hold still, so distance and
    // time with the button down can be varied separately.
    for (int f = 1; f < frames; ++f) c.HandleMouse(f == 1 ? dx : 0, f == 1 ? dy : 0, 1, 0);
    // The flag has to be read before the release, which ends the box.
    const bool open = c.m_SelectionBoxActive;
    c.HandleMouse(0, 0, 0, 0);
    return open;
  };
  // Sixteen pixels in both directions are still a click. One more on a single axis is enough to
  // open the box, as the drags by (0, 17) below show.
  EXPECT_FALSE(drag(140, 140, 16, 16, 2));
  // The selection is set to the opposite of what the box should leave, so that each check needs a
  // real change.
  inside->m_Selected[0] = enemy->m_Selected[0] = 0;
  outside->m_Selected[0] = advancer->m_Selected[0] = factory->m_Selected[0] = 1;
  EXPECT_TRUE(drag(140, 140, 100, 100, 2));
  EXPECT_EQ(inside->m_Selected[0], 1);
  EXPECT_EQ(outside->m_Selected[0], 0);
  EXPECT_EQ(advancer->m_Selected[0], 0);  // never taken by a box
  EXPECT_EQ(enemy->m_Selected[0], 1);     // any side's units are offered
  EXPECT_EQ(factory->m_Selected[0], 0);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 0);  // the release that ended the box moved nobody

  // With Shift the units outside keep their selection.
  outside->m_Selected[0] = 1;
  c.m_Keys[DIK_LSHIFT] = kKeyHeld;
  EXPECT_TRUE(drag(140, 140, 100, 100, 2));
  EXPECT_EQ(outside->m_Selected[0], 1);
  c.m_Keys[DIK_LSHIFT] = kKeyUp;

  // Beside the screen edge a scroll cursor opens the box only after more than five frames.
  EXPECT_FALSE(drag(2, 200, 0, 17, 5));
  EXPECT_TRUE(drag(2, 200, 0, 17, 6));
  // Away from it 17 pixels open it at once.
  EXPECT_TRUE(drag(140, 140, 0, 17, 2));
}

TEST_F(ControlTest, ThePanelComesBeforeTheWorld) {
  g_Credits[0] = 1000;
  // A hundred steps in one tick finish the slide at once; the count then goes back to 1 for the
  // clicks that follow.
  g_StepsThisFrame = 100;
  panel.Tick();  // the support items slide in
  g_StepsThisFrame = 1;
  CUnit* tank = Unit(kKindLightPanzer, 5, 5, 0);
  tank->m_Selected[0] = 1;
  CControl& c = g_Controls[0];
  // The first support item (25) stands 11 pixels from the right edge, 21 from the bottom.
  ClickAt(c, 640 - 11, 480 - 21);
  EXPECT_EQ(c.m_PlacementKind, kKindGuardCannon);
  // Taking an item to place drops the unit selection.
  EXPECT_EQ(tank->m_Selected[0], 0);
  EXPECT_EQ(c.m_CursorType, kCursorArrow);

  // A strike button starts aiming; a drag on the minimap moves the view and opens no box.
  panel.AddStrike(kKindFighterAssault);
  g_StepsThisFrame = 20;
  panel.Tick();
  g_StepsThisFrame = 1;
  ClickAt(c, 31, 60);
  EXPECT_EQ(c.m_StrikeMode, 1);
  EXPECT_EQ(c.m_StrikeKind, kKindFighterAssault);
  // Aiming a strike ends the placement begun above, since one command mode replaces another.
  EXPECT_EQ(c.m_PlacementKind, -1);
  MouseAt(c, 100, 100);
  EXPECT_EQ(c.m_CursorType, kCursorStrikeTarget);

  panel.m_MinimapButton.m_AnchorRight = 1;
  // The button is anchored to the right edge, so its position is negative: 300 - 640 puts it at x
  // 300 on the screen. With the hit rectangle it reaches to about (376, 276), and the drag from
  // (320, 220) to (350, 235) stays inside.
  panel.m_MinimapButton.SetPos(300 - 640, 200);
  panel.m_MinimapButton.SetHitRect(0, 0, 76, 76);
  int ox = 0, oy = 0;
  panel.GetMinimapOrigin(&ox, &oy);
  MouseAt(c, 320, 220, true);
  for (int f = 0; f < 3; ++f) c.HandleMouse(10, 5, 1, 0);
  EXPECT_EQ(c.m_SelectionBoxActive, 0);
  // A minimap pixel stands for one tile of 32 pixels. The tile under the cursor goes to the middle
  // of the screen, so half of 640 and of 480 comes off.
  EXPECT_EQ(g_Map.m_ViewX[0], (350 - ox) * 32 - 320);
  EXPECT_EQ(g_Map.m_ViewY[0], (235 - oy) * 32 - 240);
  // A right click over the minimap changes its style. The cursor is still there from the drag.
  c.HandleMouse(0, 0, 0, 1);
  c.HandleMouse(0, 0, 0, 0);
  EXPECT_EQ(g_MinimapStyle, 1);
}

// The click itself decides, not the moment the item was chosen: the ground and the credits are
// both tested again, and a refusal leaves the mode, the credits and the map untouched.
TEST_F(ControlTest, ASentryIsPlacedAndPaidOnlyWithTheCreditsAtTheClick) {
  Building(kKindLightFactory, 4, 4, 0);  // placement needs a building of the side nearby
  CControl& c = g_Controls[0];
  g_Credits[0] = 900;
  c.m_PlacementKind = kKindLedStorm;  // 800 credits, one tile wide and two high
  // The sentry at tile (8, 5) also covers (8, 6). With 900 credits in hand, this blocked lower
  // tile is the only reason for the refusal.
  g_Map.m_LayerA[MapCell(8, 6)] = kBlockedCell;
  MouseAt(c, 8 * 32 + 16, 5 * 32 + 16);
  EXPECT_EQ(c.m_CursorType, kCursorArrow);
  // The footprint's cells in the buildings' coding: the blocked one is 1, the free one 2.
  ASSERT_EQ(c.m_PlacementWidth, 1);
  ASSERT_EQ(c.m_PlacementHeight, 2);
  // One blocked cell is enough to refuse the whole footprint, though the upper one is free.
  EXPECT_EQ(c.m_PlacementAllowed, 0);
  EXPECT_EQ(c.m_PlacementCells[0], kPlacementFree);
  EXPECT_EQ(c.m_PlacementCells[1], kPlacementBlocked);
  ClickAt(c, 8 * 32 + 16, 5 * 32 + 16);
  EXPECT_EQ(c.m_PlacementKind, kKindLedStorm);  // refused, still placing
  EXPECT_EQ(g_Credits[0], 900);

  // The credits went since the item was chosen: nothing is placed and nothing paid.
  g_Credits[0] = 799;
  ClickAt(c, 7 * 32 + 16, 5 * 32 + 16);
  EXPECT_EQ(c.m_PlacementKind, kKindLedStorm);
  EXPECT_EQ(g_Credits[0], 799);
  // This layer holds the id of the building standing on a tile, so 0 means that nothing was put
  // there.
  EXPECT_EQ(g_Map.m_LayerF[MapCell(7, 5)], 0);

  g_Credits[0] = 850;
  ClickAt(c, 7 * 32 + 16, 5 * 32 + 16);
  EXPECT_EQ(c.m_PlacementKind, -1);
  // The price comes off at the click: 850 less 800 leaves 50.
  EXPECT_EQ(g_Credits[0], 50);
  CBuilding* placed = FindBuildingById(static_cast<ObjectId>(g_Map.m_LayerF[MapCell(7, 5)]));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->m_Kind, kKindLedStorm);
  EXPECT_EQ(placed->m_Constructing, 1);
  EXPECT_EQ(g_Map.m_GroundRedraw, 1);

  // On the joining machine the placement becomes an order.
  BecomeClient();
  Building(kKindLightFactory, 12, 10, 1);
  CControl& green = g_Controls[1];
  // Exactly the price of this sentry, so the payment must bring the credits to 0.
  g_Credits[1] = 200;
  green.m_PlacementKind = kKindGuardCannon;
  ClickAt(green, 16 * 32 + 16, 11 * 32 + 16);
  ASSERT_EQ(g_PlacementOrders.GetSize(), 1);
  EXPECT_EQ(g_PlacementOrders[0].tileX, 16);
  EXPECT_EQ(g_PlacementOrders[0].tileY, 11);
  EXPECT_EQ(g_PlacementOrders[0].kind, kKindGuardCannon);
  EXPECT_EQ(g_PlacementOrders[0].side, 1);
  // The joining side pays when the order is queued, before the sentry exists; the count of 1 below
  // is the factory alone.
  EXPECT_EQ(g_Credits[1], 0);
  EXPECT_EQ(g_BuildingCount[1], 1);
}

// A refused click must keep both the aim and the strike. An accepted one ends the mode, takes one
// strike from the panel and marks the target.
TEST_F(ControlTest, AStrikeLaunchesWhereNoWreckLies) {
  panel.AddStrike(kKindBomberAttack);
  CControl& c = g_Controls[0];
  c.m_StrikeMode = 1;
  c.m_StrikeKind = kKindBomberAttack;
  // The wreck is looked up by cell, so the point (197, 197) is refused because it falls in tile
  // (6, 6).
  g_AirPosGrid.cells[MapCell(6, 6)] = kWreckCell;
  MouseAt(c, 6 * 32 + 5, 6 * 32 + 5);
  EXPECT_EQ(c.m_CursorType, kCursorForbidden);
  ClickAt(c, 6 * 32 + 5, 6 * 32 + 5);
  EXPECT_EQ(c.m_StrikeMode, 1);
  EXPECT_EQ(g_AirUnitCount[0], 0);

  ClickAt(c, 9 * 32 + 5, 6 * 32 + 7);
  EXPECT_EQ(c.m_StrikeMode, 0);
  EXPECT_EQ(g_AirUnitCount[0], 1);
  EXPECT_EQ(panel.GetStrikeCount(kKindBomberAttack), 0);
  ASSERT_EQ(g_AnimSpritesB.GetSize(), 1);  // the target cross
  // The cross stands on the clicked pixel, 293, and is not moved to the tile's centre as a rally
  // point is.
  EXPECT_EQ(g_AnimSpritesB[0]->m_X, 9 * 32 + 5);
  EXPECT_EQ(g_AnimSpritesB[0]->m_FrameCount, 20);

  // The joining machine queues the strike.
  BecomeClient();
  // The strike is added after the switch to the joining player, because that switch resets panel 1
  // and would lose it.
  g_Panels[1].AddStrike(kKindTriplerStrafe);
  CControl& green = g_Controls[1];
  green.m_StrikeMode = 1;
  green.m_StrikeKind = kKindTriplerStrafe;
  ClickAt(green, 300, 200);
  ASSERT_EQ(g_StrikeOrders.GetSize(), 1);
  EXPECT_EQ(g_StrikeOrders[0].x, 300);
  EXPECT_EQ(g_StrikeOrders[0].kind, kKindTriplerStrafe);
  // The strike is used up as soon as its order is queued, though no aircraft is in the air yet.
  // Otherwise the same strike could be ordered again while the first order waits.
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindTriplerStrafe), 0);
  EXPECT_EQ(g_AirUnitCount[1], 0);
}

TEST_F(ControlTest, ARallyPointGoesOnFreeGroundAtTheTileCentre) {
  CBuilding* factory = Building(kKindMediumFactory, 4, 4, 0);
  CControl& c = g_Controls[0];
  c.m_RallyMode = 1;
  c.m_RallyFactory = factory->m_Id;
  // The factory's own tiles are not free ground, so its footprint serves as the forbidden spot.
  const auto [fx, fy] = PointOn(*factory);
  MouseAt(c, fx, fy);
  EXPECT_EQ(c.m_CursorType, kCursorForbidden);
  ClickAt(c, fx, fy);
  EXPECT_EQ(c.m_RallyMode, 1);
  MouseAt(c, 300, 200);
  EXPECT_EQ(c.m_CursorType, kCursorRallyPoint);
  ClickAt(c, 300, 200);
  EXPECT_EQ(c.m_RallyMode, 0);
  // The click at (300, 200) falls in tile (9, 6), whose centre is (304, 208).
  EXPECT_EQ(factory->m_RallyX, 9 * 32 + 16);
  EXPECT_EQ(factory->m_RallyY, 6 * 32 + 16);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 1);

  // A factory that has gone ends the mode without a point.
  c.m_RallyMode = 1;
  // The next id names no building here, which stands for a factory lost while the player was still
  // choosing.
  c.m_RallyFactory = factory->m_Id + 1;
  ClickAt(c, 400, 200);
  EXPECT_EQ(c.m_RallyMode, 0);
  // The real factory keeps its earlier point, so the click was not given to another building in
  // place of the lost one.
  EXPECT_EQ(factory->m_RallyX, 9 * 32 + 16);
}

}  // namespace
}  // namespace controltest
