/*
 * Tests the registry that hands out object ids and keeps units, buildings, bullets and air units
 * in slot tables per side. Creation picks a slot and builds the id from category, kind, side,
 * serial and slot; lookup, removal, transfer and selection then work from ids or slots. The cases
 * cover stale ids, full tables, refused positions, ids given by a host, and buildings that change
 * sides along with their marks on the map. Tests that put recorders into g_RegistryLinks reset the
 * hooks at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/units/unit.h"
#include "battlefield_fixture.h"

namespace {

using RegistryTest = WorldTest;

TEST(ObjectIdTest, PartsAddUpAndDecode) {
  const ObjectId id = MakeObjectId(kCategoryUnit, 5, 2, 999);
  // The slot starts at bit 0, the serial at bit 10, the side at bit 16, the kind at bit 19 and the
  // category at bit 22. The second term is serial 0, given to the first object in a slot.
  EXPECT_EQ(id, 999u + 0 * 1024 + 2 * 65536 + 5 * 524288 + 1 * 4194304);
  EXPECT_EQ(ObjectIdCategory(id), 1);
  EXPECT_EQ(ObjectIdKind(id), 5);
  EXPECT_EQ(ObjectIdSide(id), 2);
  EXPECT_EQ(ObjectIdSlot(id), 999);
  // 0 is the empty id: it decodes to side and slot -1, so it cannot be taken for slot 0 of side 0.
  EXPECT_EQ(ObjectIdSide(0), -1);
  EXPECT_EQ(ObjectIdSlot(0), -1);
  EXPECT_GE(id, MinObjectId());
  // The grid markers decode as category 3, which no table has.
  EXPECT_EQ(ObjectIdCategory(0xFFFFFD), 3);
  EXPECT_EQ(ObjectIdCategory(0xFFFFFE), 3);
  // A category without a table puts itself in the serial bits.
  EXPECT_EQ(MakeObjectId(3, 0, 0, 0), 3u * 1024 + 3u * 4194304);
  EXPECT_EQ(PackObjectId(5, 0, 1, id & 0xFFFF), (id & 0xFFFF) | 5u << 22 | 1u << 16);
  // The kind field is 3 bits wide and holds 0 to 7, fewer values than there are building kinds in
  // the footprint test. Kinds therefore share values, and the bits alone do not name the exact
  // kind.
  EXPECT_EQ(UnitKindBits(kKindAdvancer), 4);
  EXPECT_EQ(UnitKindBits(kKindAAAvenger), 5);
  EXPECT_EQ(UnitKindBits(kKindTopSentryA20), 6);
  EXPECT_EQ(UnitKindBits(kKindHeavyPanzer), 1);
  EXPECT_EQ(BuildingKindBits(kKindLightFactory), 7);
  EXPECT_EQ(BuildingKindBits(kKindHeadquarters), 0);
  EXPECT_EQ(BuildingKindBits(kKindAADefence), 6);
}

TEST(BuildingFootprintTest, EveryKindOccupiesItsRows) {
  struct Case {
    int kind, maskIndex, width, height;
    const char* rows;  // top to bottom, 'o' occupied
  } cases[] = {
      {kKindHeadquarters, 0, 4, 4, "---- oooo oooo oooo"},
      {kKindLightFactory, 1, 3, 3, "--- ooo oo-"},
      {kKindMediumFactory, 2, 5, 4, "----- ooooo ooooo oooo-"},
      {kKindHeavyFactory, 3, 5, 4, "----- ooooo ooooo oooo-"},
      {kKindAirNavigator, 4, 3, 4, "--- ooo ooo ooo"},
      {kKindGoldMine, 5, 3, 3, "--- ooo ooo"},
      {kKindResearchLab, 6, 3, 3, "ooo ooo ooo"},
      {kKindWindTrap, 7, 3, 4, "--- ooo ooo ooo"},
      {kKindWalkerFactory, 11, 4, 3, "oooo oooo oooo"},
      {kKindGuardCannon, 8, 1, 1, "o"},
      {kKindAADefence, 9, 1, 1, "o"},
      {kKindPlasmaMob, 9, 1, 1, "o"},
      {kKindLedStorm, 10, 1, 2, "o o"},
      {kKindDefragmentator, 10, 1, 2, "o o"},
  };
  for (const Case& c : cases) {
    BuildingFootprint f;
    ASSERT_TRUE(GetBuildingFootprint(c.kind, &f)) << c.kind;
    EXPECT_EQ(f.maskIndex, c.maskIndex) << c.kind;
    EXPECT_EQ(f.width, c.width) << c.kind;
    EXPECT_EQ(f.height, c.height) << c.kind;
    // The mask is packed by the building's own width: in the 3-wide Light Factory, the second row
    // starts at cell 3. Cells past width * height, up to 25, must be 0.
    int cell = 0;
    for (const char* p = c.rows; *p; ++p) {
      if (*p == ' ') continue;
      EXPECT_EQ(f.mask[cell], *p == 'o' ? 1 : 0) << c.kind << " cell " << cell;
      ++cell;
    }
    EXPECT_EQ(cell, c.width * c.height) << c.kind;
    for (; cell < 25; ++cell) EXPECT_EQ(f.mask[cell], 0) << c.kind << " cell " << cell;
  }
}

TEST_F(RegistryTest, SerialsCycleAndStaleIdsStopResolving) {
  std::vector<ObjectId> ids;
  // Each slot goes round 61 serials, 0 to 60. The first 61 objects use them up and the 62nd starts
  // again at 0; removing each one before the next keeps them all in slot 0.
  for (int i = 0; i < 62; ++i) {
    CUnit* unit = CreateUnit(3, 4, 0, kKindLightPanzer, 0);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(ObjectIdSlot(unit->m_Id), 0);
    ids.push_back(unit->m_Id);
    EXPECT_EQ(FindUnitById(unit->m_Id), unit);
    if (i > 0) {
      // the previous object's id names nothing now, though the slot is taken again
      ObjectId stale = ids[i - 1];
      EXPECT_EQ(FindUnitById(stale), nullptr);
      // Validation sets a dead id to 0 through its reference, which is why it works on a copy; the
      // serial checks below still need ids[].
      EXPECT_FALSE(ValidateObjectId(stale));
      EXPECT_EQ(stale, 0u);
    }
    if (i < 61) RemoveUnit(0, 0);
  }
  for (int i = 0; i <= 60; ++i) EXPECT_EQ(ObjectIdSerial(ids[i]), i);
  EXPECT_EQ(ObjectIdSerial(ids[61]), 0);
  EXPECT_EQ(ids[61], ids[0]);  // the first id names the 62nd object
  // Units stand at the centre of their tile: 3 * 32 + 16 = 112 and 4 * 32 + 16 = 144.
  EXPECT_EQ(g_Units[0][0]->m_X, 3u * 32 + 16);
  EXPECT_EQ(g_Units[0][0]->m_Y, 4u * 32 + 16);
}

TEST_F(RegistryTest, TargetRefsClearAndCountLowersPastHoles) {
  std::vector<CUnit*> units;
  for (int i = 0; i < 10; ++i) units.push_back(CreateUnit(i, 0, 1, kKindLightFlamer, 0));
  CUnit* hunter = CreateUnit(0, 1, 0, kKindHeavyPanzer, 0);
  hunter->m_AttackTarget = units[9]->m_Id;
  // The count is the highest used slot plus one, not the number of units, so a loop up to it can
  // meet empty slots. It stays at 10 here and drops past all the holes to 4 once slot 9 goes.
  for (int slot = 4; slot <= 8; ++slot) RemoveUnit(1, slot);
  EXPECT_EQ(g_UnitCount[1], 10);  // slot 9 still holds a unit
  RemoveUnit(1, 9);
  EXPECT_EQ(g_UnitCount[1], 4);
  EXPECT_EQ(hunter->m_AttackTarget, 0u);
  // the next creation fills the first hole
  EXPECT_EQ(ObjectIdSlot(CreateUnit(5, 5, 1, kKindLightFlamer, 0)->m_Id), 4);
}

TEST_F(RegistryTest, FullTableRefusesAndReusesAFreedSlot) {
  for (int i = 0; i < kMaxUnits; ++i) ASSERT_NE(CreateUnit(i % 128, i / 128, 0, 7, 0), nullptr);
  EXPECT_EQ(CreateUnit(0, 0, 0, 7, 0), nullptr);
  RemoveUnit(0, 500);
  // Tile (0, 0) already has a unit: creation needs a free slot, not a free tile.
  CUnit* again = CreateUnit(0, 0, 0, 7, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ObjectIdSlot(again->m_Id), 500);
  EXPECT_EQ(g_UnitCount[0], kMaxUnits);

  for (int i = 0; i < kMaxBullets; ++i) {
    auto* b = new CBullet;
    RegisterBullet(b, {}, 0);
  }
  auto* extra = new CBullet;  // destroyed by the full table (a leak would show here)
  // Registration takes over the bullet, so extra must not be used after this call. The result 0 is
  // also what slot 0 returns, so it does not show on its own that the table was full.
  EXPECT_EQ(RegisterBullet(extra, {}, 0), 0);
  EXPECT_EQ(g_BulletCount[0], kMaxBullets);
}

TEST_F(RegistryTest, CreationRefusesSidesAndCellsOffTheTables) {
  EXPECT_EQ(CreateUnit(0, 0, 3, 7, 0), nullptr);
  EXPECT_EQ(CreateUnit(0, 0, -1, 7, 0), nullptr);
  EXPECT_EQ(CreateUnit(-1, 0, 0, 7, 0), nullptr);
  EXPECT_EQ(CreateUnit(128, 0, 0, 7, 0), nullptr);
  EXPECT_EQ(CreateUnit(0, 128, 0, 7, 0), nullptr);
  g_MapWidth = 20;
  EXPECT_EQ(CreateUnit(20, 0, 0, 7, 0), nullptr);
  EXPECT_NE(CreateUnit(19, 127, 0, 7, 0), nullptr);
  // a Headquarters is 4 x 4
  EXPECT_EQ(CreateBuilding(17, 0, 0, kKindHeadquarters, true, 0), nullptr);
  // The whole building has to fit: 17 + 4 = 21 passes the width of 20 and 125 + 4 = 129 passes
  // 128, while (16, 124) ends exactly on both edges.
  EXPECT_EQ(CreateBuilding(0, 125, 0, kKindHeadquarters, true, 0), nullptr);
  EXPECT_EQ(CreateBuilding(-1, 0, 0, kKindHeadquarters, true, 0), nullptr);
  EXPECT_EQ(CreateBuilding(0, 0, 3, kKindHeadquarters, true, 0), nullptr);
  EXPECT_NE(CreateBuilding(16, 124, 0, kKindHeadquarters, true, 0), nullptr);
  for (int side = 0; side < 3; ++side) EXPECT_EQ(g_BuildingCount[side], side == 0 ? 1 : 0);
}

std::vector<std::pair<int, int>> g_Counted;

TEST_F(RegistryTest, GivenIdsTakeTheirSlotOnlyWhenFree) {
  g_Counted.clear();
  g_RegistryLinks.countStatistic = [](int side, int counter) {
    g_Counted.emplace_back(side, counter);
  };
  // Slot 7 with serial 5, packed in the low 16 bits. The unit takes the id as it is, and side 1's
  // count becomes 7 + 1 = 8.
  const ObjectId host = PackObjectId(kCategoryUnit, 1, 1, 7 + 5 * 1024);
  CUnit* unit = CreateUnit(2, 2, 1, kKindLightPanzer, host);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->m_Id, host);
  EXPECT_EQ(g_Units[1][7], unit);
  EXPECT_EQ(g_UnitCount[1], 8);
  EXPECT_EQ(g_Counted, (std::vector<std::pair<int, int>>{{1, kStatUnitsProduced}}));
  // the slot is taken: a new id for the first free slot
  CUnit* other = CreateUnit(2, 2, 1, kKindLightPanzer, host);
  EXPECT_NE(other->m_Id, host);
  EXPECT_EQ(ObjectIdSlot(other->m_Id), 0);

  const CGameTime launch{12, 34};
  auto* given = new CBullet;
  given->m_Side = 2;
  given->m_Sent = 1;
  const ObjectId bulletId = PackObjectId(kCategoryBullet, 0, 2, 9);
  EXPECT_EQ(RegisterBullet(given, launch, bulletId), 9);
  EXPECT_EQ(given->m_Id, bulletId);
  // An id given from outside marks the first update as pending; a bullet registered with id 0 gets
  // an id made here and no such mark.
  EXPECT_TRUE(given->m_FirstUpdatePending);
  EXPECT_EQ(given->m_Sent, 0);
  EXPECT_EQ(given->m_LaunchTime.seconds, 12);
  auto* local = new CBullet;
  local->m_Side = 2;
  EXPECT_EQ(RegisterBullet(local, launch, 0), 0);
  EXPECT_FALSE(local->m_FirstUpdatePending);
  EXPECT_EQ(ObjectIdCategory(local->m_Id), kCategoryBullet);
  ObjectId kept = local->m_Id;
  // A bullet's id does not validate even while the bullet is registered, but unlike a dead unit's
  // id it is left as it was.
  EXPECT_FALSE(ValidateObjectId(kept));
  EXPECT_EQ(kept, local->m_Id);

  auto* ufo = new CUfo;
  ufo->m_Side = 1;
  EXPECT_EQ(RegisterAirUnit(ufo, launch, PackObjectId(kCategoryAirUnit, 0, 1, 29)), 29);
  EXPECT_TRUE(ufo->m_FirstUpdatePending);
  auto* ufo2 = new CUfo;
  ufo2->m_Side = 1;
  EXPECT_EQ(RegisterAirUnit(ufo2, launch, 0), 0);
  EXPECT_FALSE(ufo2->m_FirstUpdatePending);
  EXPECT_EQ(g_AirUnitCount[1], 30);
  RemoveAirUnit(1, 29);
  EXPECT_EQ(g_AirUnitCount[1], 1);
  g_RegistryLinks = {};
}

TEST_F(RegistryTest, ScriptBuildingsStandFinishedAndNeutralOnesAtHalf) {
  CBuilding* blue = CreateBuilding(10, 10, 0, kKindGoldMine, true, 0);
  CBuilding* neutral = CreateBuilding(20, 10, 2, kKindGoldMine, true, 0);
  CBuilding* built = CreateBuilding(30, 10, 0, kKindLedStorm, false, 0);
  // A building under construction starts with 1 hit point; the finished Gold Mine has its full
  // 13536 and that 1. The neutral one has exactly half, 6768.
  EXPECT_EQ(blue->m_HitPoints, 13536 + 1);
  EXPECT_EQ(neutral->m_HitPoints, 13536 / 2);
  EXPECT_EQ(built->m_HitPoints, 1);
  int x, y;
  GetBuildingCentreById(blue->m_Id, x, y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 11);
  GetBuildingCentreById(0, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_TRUE(IsBuildingDestroyed(0));
  EXPECT_FALSE(IsBuildingDestroyed(blue->m_Id));
  EXPECT_EQ(FindBuildingById(built->m_Id), built);
  EXPECT_EQ(ObjectIdKind(built->m_Id), 3);
  EXPECT_EQ(GetBuilding(3, 0), nullptr);
  EXPECT_EQ(GetBuilding(0, 300), nullptr);
}

struct TransferCase {
  int oldOwner;
  int damage[3];
  int netGame;
  uint16_t random;  // the next shared value
  int expected;
  int draws;  // shared values consumed
};

TEST_F(RegistryTest, TransferChoosesTheNewOwner) {
  const TransferCase cases[] = {
      {0, {0, 5, 9}, 0, 0, 2, 0},    // most points
      {0, {0, 7, 7}, 0, 0, 1, 0},    // a tie goes to the lower side
      {1, {9, 3, 2}, 0, 0, 0, 0},    // ... and side 0 may win
      {1, {0, 99, 2}, 0, 0, 2, 0},   // the old owner is skipped
      {0, {50, 0, 0}, 0, 0, 1, 0},   // nobody else: side 1 in single player
      {2, {0, 0, 0}, 1, 7, 1, 1},    // nobody: one shared draw of 2 in a network game
      {2, {0, 0, 0}, 1, 4, 0, 1},    //
      {0, {-5, -1, 0}, 0, 0, 1, 0},  // no points above 0
  };
  for (const TransferCase& c : cases) {
    ClearRegistry();
    // Each row starts from an empty registry and a new shared stream, so g_SyncRandom afterwards
    // is that row's number of draws.
    SetSharedRandom({c.random, 3, 3});
    g_NetGame = c.netGame;
    CBuilding* b = CreateBuilding(5, 5, c.oldOwner, kKindLightFactory, true, 0);
    for (int s = 0; s < 3; ++s) b->m_DamagePoints[s] = c.damage[s];
    CBuilding* taken = TransferBuilding(c.oldOwner, 0, 0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->m_Side, c.expected) << "old owner " << c.oldOwner;
    EXPECT_EQ(g_SyncRandom, c.draws);
    EXPECT_EQ(GetBuilding(c.oldOwner, 0) == nullptr, c.oldOwner != c.expected);
  }
}

std::vector<int> g_Announced;

TEST_F(RegistryTest, TransferKeepsSlotsAndLevelRulesAndNeverOverwrites) {
  g_Announced.clear();
  g_RegistryLinks.announce = [](int side, int event, int x, int y) {
    g_Announced.insert(g_Announced.end(), {side, event, x, y});
  };
  CBuilding* b = CreateBuilding(5, 6, 2, kKindLightFactory, true, 0);
  // The arguments are pairs of base kind and allowed upgrades. The two pairs with a kind other
  // than 0 make two configured slots.
  b->SetProductionSlots(7, 2, 8, 1, 0, 0, 0, 0, 0, 0);
  b->m_Level = 3;
  CBuilding* taken = TransferBuilding(2, 0, 0);
  EXPECT_EQ(taken->m_Side, 1);
  EXPECT_EQ(taken->m_Level, 3);  // taken from the neutral side
  EXPECT_EQ(taken->m_Slots[0].m_BaseKind, 7);
  EXPECT_EQ(taken->m_Slots[1].m_UpgradesAllowed, 1);
  EXPECT_EQ(taken->m_SlotsConfigured, 2);
  // The event is placed at the building's centre in pixels: x is 5 * 32 + 3 * 16 = 208, written as
  // (10 + 3) * 16, and y gives 240 in the same way.
  EXPECT_EQ(g_Announced,
            (std::vector<int>{1, kAnnounceBuildingCaptured, (10 + 3) * 16, (12 + 3) * 16}));
  taken->m_Level = 2;
  CBuilding* back = TransferBuilding(1, 0, 0);
  EXPECT_EQ(back->m_Side, 1);  // nobody else has points: side 1 again
  // Level 3 was kept from the neutral side, but a building taken from a player's side does not
  // keep its level: here 2 becomes 1.
  EXPECT_EQ(back->m_Level, 1);

  // A host id whose slot holds another building: the occupant goes first.
  CreateBuilding(5, 30, 0, kKindLightFactory, true, 0);
  CBuilding* occupant = CreateBuilding(40, 40, 0, kKindGoldMine, true, 0);
  ASSERT_EQ(ObjectIdSlot(occupant->m_Id), 1);
  // Side 0, slot 1, serial 9. The given id decides the new owner, so the building stays with side
  // 0, where the damage rule would have chosen side 1.
  const ObjectId hostId = PackObjectId(kCategoryBuilding, 7, 0, 1 + 9 * 1024);
  g_Announced.clear();
  CBuilding* moved = TransferBuilding(0, 0, hostId);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->m_Id, hostId);
  EXPECT_EQ(g_Buildings[0][1], moved);
  EXPECT_EQ(g_Buildings[0][0], nullptr);
  EXPECT_EQ(g_BuildingCount[0], 2);
  EXPECT_EQ(g_Map.m_LayerF[MapCell(40, 41)], 0);  // the occupant left its cells

  // A Headquarters changes hands silently.
  CreateBuilding(60, 60, 0, kKindHeadquarters, true, 0);
  g_Announced.clear();
  TransferBuilding(0, 0, 0);
  EXPECT_TRUE(g_Announced.empty());
  g_RegistryLinks = {};
}

TEST_F(RegistryTest, RemovalAndHandOverMoveTheStampedFootprint) {
  // Light Factory rows --- / ooo / oo-
  CBuilding* b = CreateBuilding(8, 8, 0, kKindLightFactory, true, 0);
  // Read before the transfer, which gives the building a new id; the check for leftover marks
  // needs the old one.
  const ObjectId oldId = b->m_Id;
  const auto stamped = [](ObjectId id) {
    std::vector<int> cells;
    for (int y = 8; y < 11; ++y)
      for (int x = 8; x < 11; ++x)
        cells.push_back(g_Map.m_LayerF[MapCell(x, y)] == static_cast<int32_t>(id));
    return cells;
  };
  const std::vector<int> footprint = {0, 0, 0, 1, 1, 1, 1, 1, 0};
  EXPECT_EQ(stamped(oldId), footprint);
  EXPECT_EQ(g_Map.m_LayerA[MapCell(9, 10)], static_cast<int32_t>(oldId));
  EXPECT_EQ(g_Map.m_Objects.size(), 1u);

  CBuilding* taken = TransferBuilding(0, 0, 0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(stamped(oldId), std::vector<int>(9, 0));
  EXPECT_EQ(stamped(taken->m_Id), footprint);
  ASSERT_EQ(g_Map.m_Objects.size(), 1u);
  EXPECT_EQ(g_Map.m_Objects[0]->m_BuildingId, static_cast<int32_t>(taken->m_Id));

  // A sentry (level 0) stays at level 0 with its new owner.
  CBuilding* sentry = CreateBuilding(20, 20, 0, kKindLedStorm, true, 0);
  EXPECT_EQ(sentry->m_Level, 0);
  CBuilding* turned = TransferBuilding(0, ObjectIdSlot(sentry->m_Id), 0);
  EXPECT_EQ(turned->m_Level, 0);
  EXPECT_EQ(g_Map.m_LayerE[MapCell(20, 21)], 1);

  g_Map.m_GroundRedraw = 0;
  // Saved before the removals, because the layers are searched for this id after the building is
  // gone.
  const ObjectId takenId = taken->m_Id;
  RemoveBuilding(turned->m_Side, ObjectIdSlot(turned->m_Id));
  RemoveBuilding(ObjectIdSide(takenId), ObjectIdSlot(takenId));
  EXPECT_EQ(stamped(takenId), std::vector<int>(9, 0));
  for (const int cell : {MapCell(9, 10), MapCell(20, 20), MapCell(20, 21)}) {
    EXPECT_EQ(g_Map.m_LayerA[cell], 0);
    EXPECT_EQ(g_Map.m_LayerE[cell], 0);
  }
  EXPECT_TRUE(g_Map.m_Objects.empty());
  EXPECT_EQ(g_Map.m_GroundRedraw, 1);
}

std::vector<int> g_Sounds;

TEST_F(RegistryTest, SelectionMarksOneObjectAndPlaysItsSound) {
  g_Sounds.clear();
  g_RegistryLinks.playSfx = [](int sound) { g_Sounds.push_back(sound); };
  CUnit* tank = CreateUnit(1, 1, 0, kKindLightPanzer, 0);
  CUnit* advancer = CreateUnit(2, 1, 0, kKindAdvancer, 0);
  CBuilding* hq = CreateBuilding(10, 10, 0, kKindHeadquarters, true, 0);
  SelectOnlyObject(tank->m_Id, 0);
  EXPECT_EQ(tank->m_Selected[0], 1);
  EXPECT_EQ(advancer->m_Selected[0], 0);
  EXPECT_EQ(hq->m_Selected[0], 0);
  SelectOnlyObject(advancer->m_Id, 0);
  // Selection is kept per player: player 1 picking the Headquarters leaves player 0's advancer
  // selected. It adds no sound either, so three selections give two sounds.
  SelectOnlyObject(hq->m_Id, 1);
  EXPECT_EQ(hq->m_Selected[1], 1);
  EXPECT_EQ(hq->m_Selected[0], 0);
  EXPECT_EQ(advancer->m_Selected[0], 1);
  EXPECT_EQ(tank->m_Selected[0], 0);
  EXPECT_EQ(g_Sounds, (std::vector<int>{kSfxSelectUnit, kSfxSelectAdvancer}));
  g_RegistryLinks = {};
}

}  // namespace
