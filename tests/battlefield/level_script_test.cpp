/*
 * Writes level scripts to a file, loads them through CEditorScript and checks the globals, panels,
 * objects and message boxes that result. The tests describe a script as a header plus a list of
 * records, and Read() turns that into bytes and loads it. A load with create off applies only the
 * header; with create on it also makes the objects and hands out credits, research and strikes.
 * The header lives in a global, so the fixture resets it before each test. Refused files are
 * recognised by the boxes that the headless system collects.
 */
#include "battlefield/map/level_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/buildings/building.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "battlefield_fixture.h"
#include "ingame/panel.h"
#include "mkdata/level_script.h"
#include "platform/system/system_headless.h"
#include "sound/audio.h"
#include "support/temp_dir.h"

namespace {

using mkdata::LevelScriptDesc;
using mkdata::ScriptBuilding;
using mkdata::ScriptOtherTag;
using mkdata::ScriptUnit;

// Buildings are placed by tile, and fields not set here keep the record's defaults until a test
// changes them.
ScriptBuilding Building(int kind, int side, int x, int y, int percent = 100) {
  ScriptBuilding b;
  b.kind = kind;
  b.side = side;
  b.tileX = x;
  b.tileY = y;
  b.hitPercent = percent;
  return b;
}

ScriptUnit Unit(int kind, int side, int cellX, int cellY) {
  // Unit records hold pixels, not tiles, so a cell is turned into its centre: cell 20 becomes 20 *
  // 32 + 16 = 656.
  return ScriptUnit{kind, side, cellX * 32 + 16, cellY * 32 + 16};
}

class LevelScriptTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    CEditorScript::ResetHeader();
  }
  // Writes the script and reads it as level loading does.
  void Read(const LevelScriptDesc& script, bool create = true, bool useNet = false) {
    std::string error;
    // A failed write leaves only Read(), not the test that called it. LoadFile's outcome is not
    // passed on either; callers judge it by the boxes and the globals.
    ASSERT_TRUE(mkdata::WriteBinaryFile("s.edt", mkdata::LevelScriptBytes(script), &error));
    CEditorScript reader;
    reader.LoadFile("s.edt", create, useNet);
  }
  static std::vector<CUnit*> Units(int side) {
    std::vector<CUnit*> units;
    // Slots can be empty, so nulls are skipped. The result keeps slot order, which the Advancer
    // binding test relies on.
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (g_Units[side][i]) units.push_back(g_Units[side][i]);
    return units;
  }
  static std::vector<CBuilding*> Buildings(int side) {
    std::vector<CBuilding*> buildings;
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (g_Buildings[side][i]) buildings.push_back(g_Buildings[side][i]);
    return buildings;
  }
  static int Objects() {
    int n = 0;
    // Covers every side, so a zero proves that a pass created no unit or building anywhere.
    for (int side = 0; side < kMaxSides; ++side)
      n += static_cast<int>(Units(side).size() + Buildings(side).size());
    return n;
  }
  std::string BoxText() const { return system_.boxes.empty() ? "" : system_.boxes.back().text; }

  harness::TempDir dir_;
  platform::HeadlessSystem system_;
};

TEST_F(LevelScriptTest, RecordsOfBothSchemasOtherTagsAndTheEndTag) {
  struct Case {
    const char* name;
    uint16_t schema;
    bool endTag;
    int expectedHitPoints;  // of the factory, whose record asks for 50 percent
    const char* box;        // the start of the box, or "" for none
  };
  // The expected value comes from the game's own strength table, so a change of balance does not
  // break the test. The lambda is there because the function hands its results out through
  // pointers.
  const int max = [] {
    int m = 0, perPixel = 0;
    GetBuildingStrength(kKindLightFactory, &m, &perPixel);
    return m;
  }();
  const Case cases[] = {
      {"schema 4 reads the percentage", 4, true, max / 2, ""},
      {"schema 3 has none: full hit points", 3, true, max, ""},
      {"no end tag", 4, false, max / 2, "Korvanth: Cannot load script.\nCause: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases load into the same world, so the objects and boxes of the case before must go
    // first or the counts below would add up.
    ClearRegistry();
    system_.boxes.clear();
    LevelScriptDesc s;
    s.schema = c.schema;
    s.level = 5;
    s.endTag = c.endTag;
    s.header.credits = {700, 800, 900};
    // The tags 55 and -1 are neither buildings nor units. One stands between two real records, so
    // skipping it by the wrong length would garble the unit that follows.
    s.records = {Building(kKindLightFactory, 0, 10, 10, 50), ScriptOtherTag{55},
                 Unit(kKindLightPanzer, 1, 20, 20), ScriptOtherTag{-1}};
    Read(s);
    // The records after the other tags are read in step.
    ASSERT_EQ(Buildings(0).size(), 1u);
    EXPECT_EQ(Buildings(0)[0]->m_HitPoints, c.expectedHitPoints);
    ASSERT_EQ(Units(1).size(), 1u);
    EXPECT_EQ(Units(1)[0]->m_Type, kKindLightPanzer);
    EXPECT_EQ(Units(1)[0]->m_X, 20u * 32 + 16);
    // The building and unit checked above exist even when the end tag is missing: the records read
    // so far are kept, and only the box and the reset header show the failure.
    if (*c.box) {
      ASSERT_EQ(system_.boxes.size(), 1u);
      // rfind with position 0 matches only at the start of the text, so the rest of the message is
      // left open.
      EXPECT_EQ(BoxText().rfind(c.box, 0), 0u) << BoxText();
      // The failed read leaves the header reset: rates 10 and nothing else.
      EXPECT_EQ(g_LevelHeader.values[kHeaderCredits], 0);
      EXPECT_EQ(g_LevelHeader.values[kHeaderAdvancerRate], 10);
      EXPECT_EQ(g_LevelHeader.values[kHeaderAdvancerRate + 1], 10);
    } else {
      EXPECT_TRUE(system_.boxes.empty()) << BoxText();
      EXPECT_EQ(g_LevelHeader.values[kHeaderCredits + 2], 900);
    }
  }
}

TEST_F(LevelScriptTest, UnreadableFilesShowTheirBoxAndResetTheHeader) {
  // A non-zero value planted here makes the reset visible.
  g_LevelHeader.values[0] = 123;
  CEditorScript reader;
  // Load takes the name without its extension; the box below shows that .edt was added.
  reader.Load("missing", true);
  ASSERT_EQ(system_.boxes.size(), 1u);
  EXPECT_EQ(BoxText(), "Korvanth: UnableToOpenFile 'missing.edt'");
  EXPECT_EQ(g_LevelHeader.values[0], 0);

  LevelScriptDesc s;
  s.magic = 0x1234;
  Read(s);
  // The boxes are not cleared between the steps, so the count goes up by one with each refusal.
  ASSERT_EQ(system_.boxes.size(), 2u);
  EXPECT_EQ(BoxText().rfind("Korvanth: Cannot load script.\nCause: ", 0), 0u);

  // The lobby's header read refuses the same and leaves its buffer as it was.
  LevelHeader lobby{};
  // Marker values no header read would leave behind by accident: if they survive, neither output
  // was written.
  lobby.values[3] = 77;
  int level = -5;
  EXPECT_FALSE(reader.LoadHeaderFile("s.edt", &lobby, &level));
  EXPECT_EQ(lobby.values[3], 77);
  EXPECT_EQ(level, -5);
  EXPECT_EQ(system_.boxes.size(), 3u);
}

TEST_F(LevelScriptTest, HeaderIsAppliedInBothPassesAndStocksOnlyInTheCreatePass) {
  LevelScriptDesc s;
  s.level = 0;
  s.header.advancerRate = {10, 7, 3};
  s.header.noAdvancer = {2, 1, 0};
  s.header.terrainSet = 2;
  s.header.countdownActive = 1;
  s.header.countdownMinutes = 12;
  s.header.countdownOutcome = 1;
  s.header.credits = {1500, 2500, 0};
  s.header.research = {300, 400, 0};
  // The record holds ten switches for a side, but only the first kSupportItems are used. The 9s
  // fill the rest and would show up in the panel checks if they were read.
  s.header.switches[0] = {1, 0, 1, 0, 1, 9, 9, 9, 9, 9};
  s.header.switches[1] = {0, 1, 0, 1, 0, 9, 9, 9, 9, 9};
  // No-Advancer is 2 for side 0 (its Advancer comes) and exactly 1 for side 1 (skipped).
  s.records = {Unit(kKindAdvancer, 0, 5, 5), Unit(kKindAdvancer, 1, 9, 9)};
  // Leftovers of a countdown that has already run out; applying the header must clear both, or the
  // new countdown would start as fired.
  g_CountdownFired = 1;
  g_CountdownSeconds = 30;

  // With create off, this is the header pass: rates, countdown and support switches are set, while
  // stocks and objects wait.
  Read(s, false);
  EXPECT_TRUE(system_.boxes.empty()) << BoxText();
  // Level 0 quadruples the rates.
  EXPECT_EQ(g_AdvancerRate[0], 40);
  EXPECT_EQ(g_AdvancerRate[1], 28);
  EXPECT_EQ(g_NoAdvancer[0], 2);
  EXPECT_EQ(g_NoAdvancer[1], 1);
  EXPECT_EQ(g_TerrainSet, 2);
  EXPECT_EQ(g_CountdownActive, 1);
  EXPECT_EQ(g_CountdownMinutes, 12);
  EXPECT_EQ(g_CountdownSeconds, 0);
  EXPECT_EQ(g_CountdownFired, 0);
  EXPECT_EQ(g_CountdownOutcome, 1);
  const uint8_t side0[kSupportItems] = {1, 0, 1, 0, 1}, side1[kSupportItems] = {0, 1, 0, 1, 0};
  for (int i = 0; i < kSupportItems; ++i) {
    EXPECT_EQ(g_Panels[0].m_SupportEnabled[i], side0[i]) << i;
    EXPECT_EQ(g_Panels[1].m_SupportEnabled[i], side1[i]) << i;
  }
  // The header pass creates nothing and hands out nothing.
  EXPECT_EQ(Objects(), 0);
  EXPECT_EQ(g_Credits[0], 0);

  // The same script with create on. Now the stocks arrive, and the Advancer of side 1 is left out
  // because its setting is exactly 1.
  Read(s, true);
  EXPECT_EQ(g_Credits[0], 1500);
  EXPECT_EQ(g_Credits[1], 2500);
  EXPECT_EQ(g_Research[0], 300);
  EXPECT_EQ(g_Research[1], 400);
  EXPECT_EQ(Units(0).size(), 1u);
  EXPECT_EQ(Units(1).size(), 0u);
  EXPECT_TRUE(g_Audio.IsSoundGateOpen());

  // A campaign level keeps the rates as they stand.
  s.level = 3;
  Read(s, false);
  // Back to the plain 10 of the script, neither multiplied nor built on the 40 from before.
  EXPECT_EQ(g_AdvancerRate[0], 10);
}

TEST_F(LevelScriptTest, StrikeStocksGoToThePanelsInKindOrder) {
  LevelScriptDesc s;
  // The three values are for sides 0, 1 and 2. The 9 for the neutral side must not reach any
  // panel.
  s.header.bombers = {3, 1, 9};
  s.header.meteors = {1, 0, 0};
  s.header.carryAlls = {2, 500, 0};
  // Side 0 gets one tripler strike and also holds one added below before the load, so a final
  // count of 1 rather than 2 proves that the old stock was cleared.
  s.header.triplers = {1, -7, 0};
  s.header.fighters = {4, 2, 0};
  g_Panels[0].AddStrike(kKindTriplerStrafe);  // a stock of an earlier level is cleared
  Read(s);
  const int side0[][2] = {{kKindBomberAttack, 3},
                          {kKindMeteorStorm, 1},
                          {kKindCarryAll, 2},
                          {kKindTriplerStrafe, 1},
                          {kKindFighterAssault, 4}};
  ASSERT_EQ(g_Panels[0].m_StrikeButtonCount, 5);
  for (int i = 0; i < 5; ++i) {
    // The buttons come in the order the kinds were handed out.
    EXPECT_EQ(g_Panels[0].m_StrikeButtons[i].m_Value, side0[i][0] + 5) << i;
    EXPECT_EQ(g_Panels[0].GetStrikeCount(side0[i][0]), side0[i][1]) << i;
  }
  // A side gets at most 99 strikes of a kind, and none from a negative stock.
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindBomberAttack), 1);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindCarryAll), kMaxScriptStrikes);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindTriplerStrafe), 0);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindFighterAssault), 2);
  // Zero meteors and a negative tripler stock give side 1 no button at all, so its three are
  // bombers, carry-alls and fighters, with the carry-alls at index 1.
  ASSERT_EQ(g_Panels[1].m_StrikeButtonCount, 3);
  EXPECT_EQ(g_Panels[1].m_StrikeButtons[1].m_Value, kKindCarryAll + 5);
  // The neutral side's stocks are not used.
  EXPECT_EQ(g_Panels[2].GetStrikeCount(kKindBomberAttack), 0);
  EXPECT_TRUE(g_Audio.IsSoundGateOpen());
}

TEST_F(LevelScriptTest, NetworkSettingsReplaceTheWholeHeader) {
  LevelScriptDesc s;
  s.level = 23;
  s.header.terrainSet = 2;
  s.header.countdownActive = 1;
  s.header.countdownMinutes = 4;
  s.header.credits = {100, 100, 0};
  // Everything is zeroed before two values are set, so the script's terrain set and countdown must
  // come out as 0 if the whole header is replaced rather than merged.
  g_NetGameSettings = LevelHeader{};
  g_NetGameSettings.values[kHeaderCredits] = 5000;
  g_NetGameSettings.values[kHeaderAdvancerRate] = 20;
  Read(s, true, true);
  EXPECT_EQ(g_TerrainSet, 0);
  EXPECT_EQ(g_CountdownActive, 0);
  EXPECT_EQ(g_CountdownMinutes, 0);
  EXPECT_EQ(g_Credits[0], 5000);
  // The script's level is 23, not 0, so the rate of 20 is not multiplied.
  EXPECT_EQ(g_AdvancerRate[0], 20);
  EXPECT_EQ(g_LevelHeader.values[kHeaderCredits], 5000);

  // The lobby reads the header alone, applying nothing.
  LevelHeader lobby{};
  int level = 0;
  CEditorScript reader;
  ASSERT_TRUE(reader.LoadHeaderFile("s.edt", &lobby, &level));
  EXPECT_EQ(level, 23);
  // This read returns the script's own values, not the network settings, and the global countdown
  // stays at 0.
  EXPECT_EQ(lobby.values[kHeaderCountdownMinutes], 4);
  EXPECT_EQ(lobby.values[kHeaderCredits + 1], 100);
  EXPECT_EQ(g_CountdownMinutes, 0);
}

TEST_F(LevelScriptTest, BuildingRecordsSetSlotsLevelHitPointsAndProtection) {
  int max = 0, perPixel = 0;
  GetBuildingStrength(kKindMediumFactory, &max, &perPixel);
  LevelScriptDesc s;
  // Asks for 150 percent, which must be cut back to the kind's maximum.
  ScriptBuilding factory = Building(kKindMediumFactory, 0, 10, 10, 150);
  factory.level = 9;  // past the five slots
  factory.satelliteProtection = 1;
  // Kinds no slot can make are refused; the valid ones stay with their limits.
  factory.slotKinds = {8, 25, 41, 99, 32};
  factory.slotUpgrades = {2, 1, 0, 3, 4};
  // One percent with a level of -4 tests the lower ends: max / 100 hit points, and a level raised
  // to 0.
  ScriptBuilding weak = Building(kKindMediumFactory, 1, 20, 10, 1);
  weak.level = -4;
  const ScriptBuilding neutral = Building(kKindMediumFactory, 2, 30, 10, 100);
  s.records = {factory, weak, neutral};
  Read(s);
  ASSERT_EQ(Buildings(0).size(), 1u);
  const CBuilding& f = *Buildings(0)[0];
  EXPECT_EQ(f.m_HitPoints, max);
  EXPECT_EQ(f.m_Level, 5);
  EXPECT_EQ(f.m_SatelliteProtection, 1);
  EXPECT_EQ(f.m_AlarmCooldown, 0);
  const int kinds[] = {8, 0, 41, 0, 32}, allowed[] = {2, 1, 0, 3, 4};
  // A refused kind is stored as 0, but the limit beside it is kept: slot 1 ends with kind 0 and
  // limit 1.
  for (int i = 0; i < kProductionSlots; ++i) {
    EXPECT_EQ(f.m_Slots[i].m_BaseKind, kinds[i]) << i;
    EXPECT_EQ(f.m_Slots[i].m_UpgradesAllowed, allowed[i]) << i;
  }
  // Only slots with an accepted kind count: 8, 41 and 32 make three.
  EXPECT_EQ(f.m_SlotsConfigured, 3);
  const CBuilding& w = *Buildings(1)[0];
  EXPECT_EQ(w.m_HitPoints, max / 100);
  EXPECT_EQ(w.m_Level, 0);
  // A neutral building keeps half its hit points whatever the record says.
  EXPECT_EQ(Buildings(2)[0]->m_HitPoints, max / 2);
}

TEST_F(LevelScriptTest, AdvancersBindToHeadquartersInSlotOrder) {
  LevelScriptDesc s;
  // Side 0 has two Headquarters and three Advancers, so the third finds none left to bind to. Side
  // 1 has a Headquarters and no Advancer.
  s.records = {Building(kKindHeadquarters, 0, 10, 10), Building(kKindHeadquarters, 0, 20, 10),
               Building(kKindHeadquarters, 1, 40, 40), Unit(kKindAdvancer, 0, 11, 11),
               Unit(kKindAdvancer, 0, 21, 11),         Unit(kKindAdvancer, 0, 30, 30)};
  Read(s);
  const std::vector<CBuilding*> hq = Buildings(0);
  const std::vector<CUnit*> advancers = Units(0);
  ASSERT_EQ(hq.size(), 2u);
  ASSERT_EQ(advancers.size(), 3u);
  EXPECT_EQ(hq[0]->m_AdvancerId, advancers[0]->m_Id);
  EXPECT_EQ(hq[1]->m_AdvancerId, advancers[1]->m_Id);
  // Green's Headquarters has no Advancer of its side.
  EXPECT_EQ(Buildings(1)[0]->m_AdvancerId, 0u);
}

TEST_F(LevelScriptTest, HostileRecordsAreRefusedOneByOne) {
  // A small map with known edges: columns 0 to 39 and rows 0 to 31 are valid. The size is kept in
  // both g_Map and the globals, so both are set.
  g_Map.m_Width = g_MapWidth = 40;
  g_Map.m_Height = g_MapHeight = 32;
  LevelScriptDesc s;
  s.header.credits = {0x7FFFFFFF, -5, 0};
  s.header.research = {-1, 0x7FFFFFFF, 0};
  // At level 0 the rates are multiplied by four, which these values cannot hold in 32 bits. They
  // must stay at the two limits instead of wrapping round.
  s.header.advancerRate = {0x7FFFFFFF, static_cast<int32_t>(0x80000000), 0};
  s.level = 0;
  const ScriptUnit badUnits[] = {
      Unit(kKindLightPanzer, 3, 5, 5),   // side
      Unit(kKindLightPanzer, -1, 5, 5),  // side
      Unit(0, 0, 5, 5),                  // kind
      Unit(16, 0, 5, 5),                 // an influx item is no unit
      Unit(200, 0, 5, 5),                // kind
      {kKindLightPanzer, 0, -20, 40},    // left of the map (x / 32 would be 0)
      {kKindLightPanzer, 0, 40, -1},     // above the map
      Unit(kKindLightPanzer, 0, 40, 5),  // right of the map
      Unit(kKindLightPanzer, 0, 5, 32),  // below the map
      {kKindLightPanzer, 0, 0x7FFFFFFF, 0x7FFFFFFF},
  };
  const ScriptBuilding badBuildings[] = {
      Building(kKindLightFactory, 7, 5, 5),              // side
      Building(99, 0, 5, 5),                             // kind
      Building(kKindLightFactory, 0, 38, 5),             // footprint past the right edge
      Building(kKindLightFactory, 0, 5, 30),             // past the bottom
      Building(kKindLightFactory, 0, -2, 5),             // left of the map
      Building(kKindLightFactory, 0, 5, 5, 0x7FFFFFFF),  // fine, clamped
  };
  for (const ScriptUnit& u : badUnits) s.records.push_back(u);
  // Bad records go in ahead of the good ones, so one refusal that stopped the reading or lost the
  // position would also cost the unit added last.
  for (const ScriptBuilding& b : badBuildings) s.records.push_back(b);
  // A good unit after them all is still read in step.
  s.records.push_back(Unit(kKindLightPanzer, 1, 20, 20));
  Read(s);
  EXPECT_TRUE(system_.boxes.empty()) << BoxText();
  // Of the six building records only the last is accepted, with its huge percentage cut to the
  // maximum.
  ASSERT_EQ(Buildings(0).size(), 1u);
  EXPECT_EQ(Buildings(0)[0]->m_HitPoints, Buildings(0)[0]->m_MaxHitPoints);
  EXPECT_EQ(Units(0).size(), 0u);
  ASSERT_EQ(Units(1).size(), 1u);
  EXPECT_EQ(Units(1)[0]->m_X, 20u * 32 + 16);
  // Stocks are limited at both ends: too much gives the maximum and a negative amount gives 0.
  EXPECT_EQ(g_Credits[0], kMaxCredits);
  EXPECT_EQ(g_Credits[1], 0);
  EXPECT_EQ(g_Research[0], 0);
  EXPECT_EQ(g_Research[1], kMaxResearch);
  EXPECT_EQ(g_AdvancerRate[0], 0x7FFFFFFF);
  EXPECT_EQ(g_AdvancerRate[1], static_cast<int32_t>(0x80000000));
}

}  // namespace
