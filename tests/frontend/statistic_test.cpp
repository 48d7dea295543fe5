// The per-player statistic counters: the registry raises them through its link, the record of
// a saved game, the reset.
#include "frontend/statistic.h"

#include <gtest/gtest.h>

#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/registry/object_id.h"
#include "platform/classlib/file.h"
#include "saves/file_bytes.h"
#include "support/temp_dir.h"

namespace {

using saves_test::ReadBytes;
using saves_test::WriteBytes;

// Drives the counters both ways they change: through the registry's link while the battlefield
// creates objects, and through loading a saved record. The raises land in the global g_Statistic,
// which outlives a test, so teardown resets each entry before the world goes down. The record test
// uses local objects and files instead.
class StatisticTest : public WorldTest {
 protected:
  void TearDown() override {
    for (CStatistic& s : g_Statistic) s.Reset();
    WorldTest::TearDown();
  }
  harness::TempDir dir;
};

TEST_F(StatisticTest, TheRegistryCountsBuildingsSentriesAndUnitsOfTheirSide) {
  ASSERT_EQ(g_RegistryLinks.countStatistic, &RaiseStatistic);  // installed before start-up
  ASSERT_NE(CreateBuilding(10, 10, 1, kKindGoldMine, false, 0), nullptr);
  ASSERT_NE(CreateBuilding(20, 10, 0, kKindGoldMine, true, 0), nullptr);  // the script's
  // Kind 25 counts as a sentry and not as a gained building, so side 0 ends with one sentry and
  // zero buildings.
  ASSERT_NE(CreateBuilding(30, 10, 0, 25, false, 0), nullptr);
  ASSERT_NE(CreateUnit(2, 2, 0, kKindLightPanzer, PackObjectId(kCategoryUnit, 0, 0, 7)), nullptr);
  EXPECT_EQ(g_Statistic[1].Get(kCounterBuildingsGained), 1);
  EXPECT_EQ(g_Statistic[0].Get(kCounterBuildingsGained), 0);
  EXPECT_EQ(g_Statistic[0].Get(kCounterSentriesBuilt), 1);
  EXPECT_EQ(g_Statistic[0].Get(kCounterUnitsProduced), 1);

  // Raises outside the tables are ignored.
  RaiseStatistic(3, 0);
  RaiseStatistic(-1, 0);
  // Counters run from 0 to 29, so 30 is the first index past the end.
  RaiseStatistic(0, 30);
  RaiseStatistic(0, -1);
  EXPECT_EQ(g_Statistic[0].Get(kCounterBuildingsGained), 0);
  g_Statistic[1].Reset();
  EXPECT_EQ(g_Statistic[1].Get(kCounterBuildingsGained), 0);
}

TEST_F(StatisticTest, RecordRoundTripsAndAWrongMagicChangesNothing) {
  CStatistic s;
  // Each counter gets a different value, so a swapped or skipped one shows up; the first is
  // negative to cover the sign.
  for (int i = 0; i < CStatistic::kCounterCount; ++i) s.m_Counters[i] = i * 1000 - 7;
  s.m_Spare = -2;
  {
    CFile file("stat.bin", CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    s.Serialize(ar);
    // Closing the archive flushes its buffer, so it must come before closing the file.
    ar.Close();
    file.Close();
  }
  std::vector<uint8_t> bytes = ReadBytes("stat.bin");
  // Two bytes of schema and two of magic, then 30 counters and the spare at four bytes each: 128
  // in all.
  ASSERT_EQ(bytes.size(), 4u + 31 * 4);
  EXPECT_EQ(bytes[0], 1);  // schema
  EXPECT_EQ(bytes[2], 0xC7);
  EXPECT_EQ(bytes[3], 0x18);
  EXPECT_EQ(bytes[4], 0xF9);  // -7
  EXPECT_EQ(bytes[8], (1000 - 7) & 0xFF);

  CStatistic back;
  {
    CFile file("stat.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
  }
  for (int i = 0; i < CStatistic::kCounterCount; ++i) EXPECT_EQ(back.m_Counters[i], i * 1000 - 7);
  EXPECT_EQ(back.m_Spare, -2);

  // Another magic word throws and leaves the counters; so does a short record.
  bytes[2] = 0x00;
  WriteBytes("bad.bin", bytes);
  {
    CFile file("bad.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    try {
      back.Serialize(ar);
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
  }
  // With the magic valid again, only the length can make the load fail.
  bytes[2] = 0xC7;
  // 60 bytes hold the head and 14 whole counters, so the data runs out midway.
  bytes.resize(60);
  WriteBytes("short.bin", bytes);
  CStatistic fresh;
  fresh.m_Counters[29] = 5;
  {
    CFile file("short.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_ANY_THROW(fresh.Serialize(ar));
  }
  // The record's first counter is -7; a zero here shows that values read before the failure were
  // not kept.
  EXPECT_EQ(fresh.m_Counters[0], 0);
  EXPECT_EQ(fresh.m_Counters[29], 5);
  EXPECT_EQ(back.m_Counters[3], 2993);
}

}  // namespace
