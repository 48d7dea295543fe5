/*
 * Checks the binary record of an air unit in both directions through CUfo::Serialize. Records are
 * built as plain structs, turned into bytes, written to a file and loaded through an archive;
 * Stored does the reverse and returns the bytes for comparison. Comparing whole byte strings also
 * covers fields that no single expectation names. The tests cover an exact round trip, a unit that
 * must fly on identically after loading, and records that must be refused without changing the
 * unit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "battlefield/air/ufo.h"
#include "mkdata/ufo_record.h"
#include "support/temp_dir.h"
#include "unit_fixture.h"

namespace {

class UfoRecordTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    BuildSpeedStepTable();
  }
  // ASSERT_TRUE needs a function returning void, and a failure leaves this helper, not the test
  // that called it.
  static void Write(const mkdata::Bytes& bytes) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteBinaryFile("ufo.rec", bytes, &error)) << error;
  }
  static void Load(CUfo& ufo) {
    CFile file("ufo.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ufo.Serialize(ar);
  }
  // The inner scope matters: the archive has to flush into the file and the file has to close
  // before the stream reads it back. The archive is closed first because it writes its buffered
  // bytes through the file.
  static mkdata::Bytes Stored(CUfo& ufo) {
    {
      CFile file("out.rec", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      ufo.Serialize(ar);
      ar.Close();
      file.Close();
    }
    std::ifstream in("out.rec", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Every field different.
  static mkdata::UfoRecord Distinct() {
    mkdata::UfoRecord r;
    r.x = 1001, r.y = 1202, r.targetX = 1403, r.targetY = 1616, r.altitude = 77;
    r.id = 0x1021C05, r.side = 2, r.speed = 120, r.kind = kKindCarryAll, r.hitPoints = 333;
    r.direction = 0, r.crashCountdown = 170, r.crashTimer = 12;
    r.frame = 4, r.frameCount = 1, r.frameCountdown = 3, r.frameDelay = 1000;
    r.animA[0] = 2, r.animA[1] = 4, r.animA[2] = 1, r.animA[3] = 2;
    r.animB[0] = 1, r.animB[1] = 2, r.animB[2] = 3, r.animB[3] = 4;
    r.shotCountdown = 600, r.stage = 7, r.bombOffset = -9, r.drawOffsetX = 5, r.drawOffsetY = 32;
    // 17 is the highest pack that loads; the refusal test below uses 18.
    r.xOffset = -3, r.pack = 17;
    r.drawn = 1, r.firing = 1;
    // Alternate flags are set, so a load shifted by one entry would show in flags 0 and 1.
    r.flags[0] = 1, r.flags[2] = 1, r.flags[4] = 1;
    return r;
  }
  harness::TempDir dir_;
};

TEST_F(UfoRecordTest, RecordOf139BytesLoadsFieldByFieldAndStoresTheSameBytes) {
  const mkdata::Bytes bytes = mkdata::UfoRecordBytes(Distinct());
  ASSERT_EQ(bytes.size(), 139u);
  Write(bytes);
  CUfo u;
  // Set beforehand so that the zero expected below can come from Load alone.
  u.m_FirstUpdatePending = 1;
  Load(u);
  EXPECT_EQ(u.m_X, 1001);
  EXPECT_EQ(u.m_Y, 1202);
  EXPECT_EQ(u.m_TargetX, 1403);
  EXPECT_EQ(u.m_TargetY, 1616);
  EXPECT_EQ(u.m_Altitude, 77);
  EXPECT_EQ(u.m_Id, 0x1021C05u);
  EXPECT_EQ(u.m_Side, 2);
  EXPECT_EQ(u.m_Kind, kKindCarryAll);
  EXPECT_EQ(u.m_HitPoints, 333);
  EXPECT_EQ(u.m_Direction, 0);
  EXPECT_EQ(u.m_CrashCountdown, 170);
  EXPECT_EQ(u.m_CrashTimer, 12);
  EXPECT_EQ(u.m_Frame, 4);
  EXPECT_EQ(u.m_FrameCountdown, 3);
  EXPECT_EQ(u.m_FrameDelay, 1000);
  EXPECT_EQ(u.m_AnimAFrame, 2);
  EXPECT_EQ(u.m_AnimADelay, 2);
  EXPECT_EQ(u.m_AnimBCount, 2);
  EXPECT_EQ(u.m_AnimBDelay, 4);
  EXPECT_EQ(u.m_ShotCountdown, 600);
  EXPECT_EQ(u.m_Stage, 7);
  EXPECT_EQ(u.m_BombOffset, -9);
  EXPECT_EQ(u.m_DrawOffsetX, 5);
  EXPECT_EQ(u.m_DrawOffsetY, 32);
  EXPECT_EQ(u.m_XOffset, -3);
  EXPECT_EQ(u.m_Pack, 17);
  EXPECT_EQ(u.m_Drawn, 1);
  EXPECT_EQ(u.m_Firing, 1);
  EXPECT_EQ(u.m_Flags[0], 1);
  EXPECT_EQ(u.m_Flags[1], 0);
  EXPECT_EQ(u.m_Flags[4], 1);
  EXPECT_EQ(u.m_FirstUpdatePending, 0);
  EXPECT_EQ(Stored(u), bytes);
}

TEST_F(UfoRecordTest, LaunchedUnitRoundTripsAndFliesOnAlike) {
  CUfo flown;
  flown.Launch(kKindTriplerStrafe, 900, 700, 1);
  // Three seconds at 60 ticks each give the 180 ticks of this single update.
  g_GameTime = CGameTime{3, 0};
  g_PrevGameTime = CGameTime{0, 0};
  ASSERT_TRUE(flown.Update());  // 180 ticks in
  const mkdata::Bytes bytes = Stored(flown);
  Write(bytes);
  CUfo loaded;
  Load(loaded);
  EXPECT_EQ(Stored(loaded), bytes);
  g_PrevGameTime = g_GameTime;
  g_GameTime = CGameTime{20, 0};
  // Both units must see the same random numbers. The generator is put back to its state before the
  // first update, otherwise the loaded unit would continue from wherever the flown one left it.
  const int random = g_SyncRandom;
  const bool a = flown.Update();
  g_SyncRandom = random;
  const bool b = loaded.Update();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Stored(loaded), Stored(flown));
}

// Each case spoils one field of a default record, so that field is the reason for the refusal.
// Several values sit just past a limit: pack 18, frame 20, frame count 21. The extreme integers
// are ones that overflow on the next step: INT32_MIN when a countdown is decremented, INT32_MAX
// when x grows.
TEST_F(UfoRecordTest, ValuesTheFlightIndexesOrCountsWithAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(mkdata::UfoRecord&);
  } cases[] = {
      {"kind below the strikes", [](mkdata::UfoRecord& r) { r.kind = 29; }},
      {"kind above the strikes", [](mkdata::UfoRecord& r) { r.kind = 35; }},
      {"side", [](mkdata::UfoRecord& r) { r.side = 3; }},
      {"id of another side", [](mkdata::UfoRecord& r) { r.id = 0x1010000; }},
      {"id of a unit", [](mkdata::UfoRecord& r) { r.id = 0x400000; }},
      {"id slot past the table", [](mkdata::UfoRecord& r) { r.id = 0x100001E; }},
      {"direction", [](mkdata::UfoRecord& r) { r.direction = 2; }},
      {"negative pack", [](mkdata::UfoRecord& r) { r.pack = -1; }},
      {"pack past the table", [](mkdata::UfoRecord& r) { r.pack = 18; }},
      {"frame", [](mkdata::UfoRecord& r) { r.frame = 20; }},
      {"negative frame", [](mkdata::UfoRecord& r) { r.animA[0] = -1; }},
      {"frame count", [](mkdata::UfoRecord& r) { r.animB[1] = 21; }},
      {"countdown at the bottom", [](mkdata::UfoRecord& r) { r.frameCountdown = INT32_MIN; }},
      {"crash timer", [](mkdata::UfoRecord& r) { r.crashTimer = INT32_MIN; }},
      {"x", [](mkdata::UfoRecord& r) { r.x = INT32_MAX; }},
      {"hit points", [](mkdata::UfoRecord& r) { r.hitPoints = INT32_MIN; }},
      {"tripler between stages",
       [](mkdata::UfoRecord& r) {
         // The stage is checked against the kind: the carrier record above loads with stage 7, but
         // a tripler goes through 0, 2, 4, 1, 3, 5 and then 1111, so 6 is refused.
         r.kind = kKindTriplerStrafe;
         r.stage = 6;
       }},
  };
  for (const Case& c : cases) {
    mkdata::UfoRecord r;
    c.spoil(r);
    Write(mkdata::UfoRecordBytes(r));
    CUfo u;
    // A marker value: still finding 5 after the throw shows that x was not assigned before the
    // record was rejected.
    u.m_X = 5;
    EXPECT_THROW(Load(u), CArchiveException) << c.name;
    EXPECT_EQ(u.m_X, 5) << c.name;  // untouched
  }
  mkdata::UfoRecord tripler;
  tripler.kind = kKindTriplerStrafe;
  // 1111 marks a tripler that has fired all its shots, and it must load although it lies far above
  // the firing stages.
  tripler.stage = 1111;
  Write(mkdata::UfoRecordBytes(tripler));
  CUfo done;
  EXPECT_NO_THROW(Load(done));
  // another magic word
  mkdata::Bytes bytes = mkdata::UfoRecordBytes(mkdata::UfoRecord{});
  bytes[2] ^= 1;
  Write(bytes);
  CUfo u;
  EXPECT_THROW(Load(u), CArchiveException);
}

}  // namespace
