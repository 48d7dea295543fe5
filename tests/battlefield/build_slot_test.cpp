#include "battlefield/buildings/build_slot.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battlefield/units/unit.h"
#include "building_fixture.h"
#include "mkdata/building_record.h"
#include "platform/classlib/file.h"
#include "support/temp_dir.h"

namespace {

using SlotTest = BuildingWorldTest;

// Ticks of a fresh slot of the kind, numbered from tick 0 of a second, until it has an item.
int TicksToFinish(int kind, int side = 0) {
  CBuildSlot slot;
  slot.SetKind(kind);
  for (int t = 0; t < 20000; ++t) {
    const int before = slot.m_Progress;
    if (slot.Tick(side, t % 60)) return t + 1;
    // an air strike starts over at once
    if (slot.m_Progress < before) return t + 1;
  }
  return -1;
}

TEST_F(SlotTest, ProductionTimeFollowsTheSpeedTableAndTheWindPower) {
  const struct {
    int kind, power, tutorialStep, ticks;
  } cases[] = {
      {kKindLightPanzer, 0, -1, 4000},
      {kKindLightPanzer, 1, -1, 2925},
      {kKindLightPanzer, 2, -1, 2263},
      {kKindLightPanzer, 3, -1, 1819},
      {kKindLightPanzer, 4, -1, 1558},
      {kKindBomberAttack, 0, -1, 8000},
      {kKindRogonBomb, 0, -1, 8000},
      {kKindKodiak, 0, -1, 4000},
      {kKindGoldInflux1, 0, -1, 4000},
      // The tutorial runs at three times the base speed, four times that in steps 15 to 17; the
      // wind does not count there.
      {kKindLightPanzer, 3, 4, 1334},
      {kKindLightPanzer, 0, 16, 334},
      // A wind past the table's last row runs at its last row.
      {kKindLightPanzer, 1000000, -1, 51},
  };
  for (const auto& c : cases) {
    g_WindTrapPower[0] = c.power;
    g_TutorialStep = c.tutorialStep;
    EXPECT_EQ(TicksToFinish(c.kind), c.ticks) << c.kind << " power " << c.power;
  }
  // The side's own power counts.
  g_TutorialStep = -1;
  g_WindTrapPower[0] = 0;
  g_WindTrapPower[1] = 4;
  EXPECT_EQ(TicksToFinish(kKindLightPanzer, 1), 1558);
}

TEST_F(SlotTest, AFinishedStrikeStartsOverAndAFinishedUnitWaits) {
  CBuildSlot strike;
  strike.SetKind(kKindMeteorStorm);
  strike.m_Progress = strike.m_Cost - 1;
  EXPECT_FALSE(strike.Tick(0, 1));
  EXPECT_EQ(strike.m_Progress, 0);
  EXPECT_EQ(strike.m_Ready, 0);

  CBuildSlot unit;
  unit.SetKind(kKindHeavyFlamer);
  unit.m_Progress = unit.m_Cost - 1;
  EXPECT_TRUE(unit.Tick(0, 1));
  EXPECT_EQ(unit.m_Progress, unit.m_Cost);
  EXPECT_EQ(unit.m_Ready, 1);
  EXPECT_TRUE(unit.Tick(0, 3));  // still waiting: nothing gathered
  EXPECT_EQ(unit.m_Progress, unit.m_Cost);

  CBuildSlot empty;
  for (int t = 0; t < 120; ++t) EXPECT_FALSE(empty.Tick(0, t % 60));
  EXPECT_EQ(empty.m_Progress, 0);
}

TEST_F(SlotTest, OneTickFramesAndSixtyTickFramesFinishOnTheSameTick) {
  // Two factories, one run with frames of one tick and one with frames of 60: after the same
  // ticks both have let their unit out and gathered the same points since.
  CBuilding* fine = CreateBuilding(10, 10, 0, kKindLightFactory, true, 0);
  CBuilding* coarse = CreateBuilding(30, 10, 0, kKindLightFactory, true, 0);
  fine->SetProductionSlots(kKindLightPanzer, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  coarse->SetProductionSlots(kKindLightPanzer, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const CGameTime start = g_GameTime;
  for (int frame = 0; frame < 67 * 60; ++frame) RunFrames(fine, 1);
  const int fineProgress = fine->m_Slots[0].m_Progress;
  EXPECT_EQ(g_UnitCount[0], 1);
  g_GameTime = start;
  RunFrames(coarse, 66, 60);
  EXPECT_EQ(g_UnitCount[0], 1);  // 3960 ticks: not yet
  RunFrames(coarse, 1, 60);
  EXPECT_EQ(g_UnitCount[0], 2);
  // 20 ticks of speed 30 after the unit left at tick 4000
  EXPECT_EQ(fineProgress, 10);
  EXPECT_EQ(coarse->m_Slots[0].m_Progress, fineProgress);
}

TEST_F(SlotTest, CostsPricesAndUpgradeChains) {
  const struct {
    int kind, cost, price, next;
  } cases[] = {
      {kKindLightAntiAir, 2000, 500, kKindMediumAntiAir},
      {kKindMediumSpecial, 2000, 500, kKindHeavySpecial},
      {kKindHeavyPanzer, 2000, 500, 0},
      {kKindGoldInflux1, 2000, 200, kKindGoldInflux2},
      {kKindResearchInflux2, 2000, 200, kKindResearchInflux3},
      {kKindEnergyInflux3, 2000, 200, 0},
      {kKindBomberAttack, 4000, 200, 0},
      {kKindRogonBomb, 4000, 200, 0},
      {kKindAchilles, 2000, 200, 0},
  };
  for (const auto& c : cases) {
    CBuildSlot slot;
    slot.SetKind(c.kind);
    EXPECT_EQ(slot.m_Cost, c.cost) << c.kind;
    EXPECT_EQ(slot.m_UpgradePrice, c.price) << c.kind;
    EXPECT_EQ(slot.m_SpeedRow, 30);
    slot.m_UpgradesAllowed = 2;
    slot.m_Progress = 777;
    EXPECT_EQ(slot.Upgrade(), c.next != 0) << c.kind;
    EXPECT_EQ(slot.m_Kind, c.next != 0 ? c.next : c.kind);
    EXPECT_EQ(slot.m_Progress, 777) << c.kind;
  }
  // The level script's limit: a half-finished light panzer goes medium once.
  CBuildSlot panzer;
  panzer.SetKind(kKindLightPanzer);
  panzer.m_UpgradesAllowed = 1;
  panzer.m_Progress = 1000;
  EXPECT_TRUE(panzer.Upgrade());
  EXPECT_EQ(panzer.m_Kind, kKindMediumPanzer);
  EXPECT_EQ(panzer.m_Progress, 1000);
  EXPECT_EQ(panzer.m_UpgradesDone, 1);
  EXPECT_FALSE(panzer.Upgrade());
  EXPECT_EQ(panzer.m_Kind, kKindMediumPanzer);

  // Kind 0 keeps cost and price.
  panzer.SetKind(0);
  EXPECT_EQ(panzer.m_Cost, 2000);
  EXPECT_EQ(panzer.m_UpgradePrice, 500);
}

TEST_F(SlotTest, AnUnknownKindShowsItsBoxAndLeavesTheSlotEmpty) {
  CBuilding* b = CreateBuilding(10, 10, 0, kKindLightFactory, true, 0);
  b->SetProductionSlots(kKindLightPanzer, 1, kKindAdvancer, 2, kKindGuardCannon, 0, 0, 0, 99, 0);
  ASSERT_EQ(system_.boxes.size(), 3u);
  EXPECT_EQ(system_.boxes[0].text, "Korvanth: Unknown unit");
  EXPECT_EQ(b->m_SlotsConfigured, 1);
  for (int i = 1; i < kProductionSlots; ++i) {
    EXPECT_EQ(b->m_Slots[i].m_Kind, 0) << i;
    EXPECT_EQ(b->m_Slots[i].m_BaseKind, 0) << i;
    EXPECT_FALSE(b->m_Slots[i].Tick(0, 1)) << i;
  }
  EXPECT_EQ(b->m_Slots[0].m_BaseKind, kKindLightPanzer);
  EXPECT_EQ(b->m_Slots[1].m_UpgradesAllowed, 2);
}

class RecordTest : public BuildingWorldTest {
 protected:
  using Bytes = std::vector<uint8_t>;
  Bytes Store(const std::function<void(CArchive&)>& body) {
    {
      CFile file("out.bin", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      body(ar);
      ar.Close();
      file.Close();
    }
    CFile file("out.bin", CFile::modeRead);
    Bytes bytes(file.GetLength());
    if (!bytes.empty()) file.Read(bytes.data(), static_cast<unsigned>(bytes.size()));
    return bytes;
  }
  void Load(const Bytes& bytes, const std::function<void(CArchive&)>& body) {
    {
      CFile file("in.bin", CFile::modeCreate | CFile::modeWrite);
      file.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
      file.Close();
    }
    CFile file("in.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    body(ar);
  }
  static void Poke32(Bytes& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8 * i);
  }

  harness::TempDir dir_;
};

TEST_F(RecordTest, ASlotRecordIsFortyBytesAndRoundTrips) {
  CBuildSlot slot;
  slot.SetKind(kKindMediumArtillery);
  slot.m_BaseKind = kKindLightArtillery;
  slot.m_Progress = 1234;
  slot.m_Ready = 17;
  slot.m_UpgradesDone = 1;
  slot.m_UpgradesAllowed = 2;
  const Bytes bytes = Store([&](CArchive& ar) { slot.Serialize(ar); });
  ASSERT_EQ(bytes.size(), 40u);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 0x11B7);
  EXPECT_EQ(bytes[4], kKindMediumArtillery);
  EXPECT_EQ(bytes[8], kKindLightArtillery);
  CBuildSlot back;
  Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);

  const struct {
    const char* name;
    size_t at;
    int32_t value;
  } bad[] = {{"magic", 0, 0x7777 << 16 | 1}, {"kind", 4, 35}, {"base kind", 8, -1}};
  for (const auto& c : bad) {
    Bytes damaged = bytes;
    Poke32(damaged, c.at, c.value);
    CBuildSlot kept = back;
    kept.m_Progress = 5;
    EXPECT_THROW(Load(damaged, [&](CArchive& ar) { kept.Serialize(ar); }), CArchiveException)
        << c.name;
    EXPECT_EQ(kept.m_Progress, 5) << c.name;
  }
  // A cost below 1 loads as the empty slot's cost.
  Bytes free = bytes;
  Poke32(free, 12, 0);
  Load(free, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.m_Cost, kSlotCostUnit);
}

TEST_F(RecordTest, ABuildingRecordIs706BytesWithoutPuffsAndRoundTrips) {
  CBuilding* b = Standing(20, 30, 1, kKindAirNavigator);
  b->SetProductionSlots(kKindBomberAttack, 0, kKindLightAntiAir, 2, 0, 0, 0, 0, 0, 0);
  b->m_Slots[0].m_Progress = 999;
  b->m_DamagePoints[0] = 321;
  b->m_Selected[1] = 5;
  b->m_RallyX = 700;
  b->m_RallyY = 800;
  b->m_AiScore = 42;
  b->m_AiThreat = 9;
  b->m_Level = 2;
  b->Flash();
  const Bytes bytes = Store([&](CArchive& ar) { b->Serialize(ar); });
  ASSERT_EQ(bytes.size(), 706u);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 0xEBB9);
  // the shadow flag byte of the Air Navigator, after the 4 + 6 + 14 + 7 + 31 words
  const size_t bytesAt = 4 + 4 * (6 + 14 + 7 + 31);
  EXPECT_EQ(bytes[bytesAt], 1);       // flashing
  EXPECT_EQ(bytes[bytesAt + 1], 1);   // the kind's shadow flag
  EXPECT_EQ(bytes[bytesAt + 12], 1);  // selected by player 1, written as 1
  CBuilding back;
  back.m_AiThreat = 3;
  Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(Store([&](CArchive& ar) { back.Serialize(ar); }), bytes);
  EXPECT_EQ(back.m_Slots[0].m_Progress, 999);
  EXPECT_EQ(back.m_Selected[1], 1);
  EXPECT_EQ(back.m_RallyY, 800);
  EXPECT_EQ(back.m_AiThreat, 3);  // not part of the record

  // The data writer, written from the same record, agrees byte for byte on a plain factory.
  CBuilding* plain = Standing(10, 10, 0, kKindLightFactory);
  mkdata::BuildingRecord record;
  record.id = plain->m_Id;
  record.rallyFlagFrame = 1;  // one tick has passed
  record.rallyFlagCountdown = 3;
  EXPECT_EQ(Store([&](CArchive& ar) { plain->Serialize(ar); }),
            mkdata::BuildingRecordBytes(record));

  // Puffs follow their count.
  b->m_SmokePuffCount = 2;
  b->m_SmokePuffs[1] = {1, 2, 3, 4, 5};
  const Bytes puffs = Store([&](CArchive& ar) { b->Serialize(ar); });
  ASSERT_EQ(puffs.size(), 706u + 40);
  Load(puffs, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.m_SmokePuffs[1].countdown, 4);

  // Damaged records throw and leave the building as it was.
  const size_t countAt = 702;
  const struct {
    const char* name;
    size_t at;
    int32_t value;
  } bad[] = {
      {"magic", 0, 0x1234 << 16 | 1},
      {"puff count", countAt, 11},
      {"negative puff count", countAt, -1},
      {"tile x", 4, 127},  // the footprint would reach off the map
      {"width", 4 + 16, 6},
      {"graphics set", 4 + 24, 12},
      {"frame table", 4 + 28, 30},
      {"animation state", 4 + 60, 7},
      {"bar scale", 4 + 24 + 56 + 12, 0},
      {"side", 4 + 24 + 56 + 28, 3},
      {"kind", 4 + 24 + 56 + 36, 99},
  };
  for (const auto& c : bad) {
    Bytes damaged = bytes;
    Poke32(damaged, c.at, c.value);
    CBuilding kept;
    kept.m_TileX = 66;
    EXPECT_THROW(Load(damaged, [&](CArchive& ar) { kept.Serialize(ar); }), CArchiveException)
        << c.name;
    EXPECT_EQ(kept.m_TileX, 66) << c.name;
  }
  // A level outside 0..5 is clamped.
  Bytes high = bytes;
  Poke32(high, 4 + 24 + 56 + 20, 9);
  Load(high, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.m_Level, 5);
}

}  // namespace
