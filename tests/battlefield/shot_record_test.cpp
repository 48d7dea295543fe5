// The savegame records of bullets, craters and clouds: the writer's bytes load field by field
// and store back unchanged, a stored bullet flies on like the original, older schemas keep what
// they lack, and damaged records are refused without touching the object.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "mkdata/shot_records.h"
#include "platform/classlib/file.h"
#include "shots_fixture.h"
#include "support/temp_dir.h"

namespace {

// Runs records through real files in both directions, so that Serialize is checked against bytes
// built outside the classes. Load puts the given bytes on disk and hands the body a loading
// archive; Store hands it a storing archive and returns what reached the file. Comparing Store's
// result with the bytes first loaded catches a field that is skipped, reordered or changed in
// size.
class ShotRecordTest : public ShotsTest {
 protected:
  // An exception thrown by the body passes through to the caller, which the refusal tests rely on.
  // If the file can't be written, the body is not run.
  static void Load(const mkdata::Bytes& bytes, const std::function<void(CArchive&)>& body) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteBinaryFile("in.rec", bytes, &error)) << error;
    CFile file("in.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    body(ar);
  }
  static mkdata::Bytes Store(const std::function<void(CArchive&)>& body) {
    {
      CFile file("out.rec", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      body(ar);
      // The archive buffers its output, so it must be closed before the file. Both are closed
      // before the stream below reads the result.
      ar.Close();
      file.Close();
    }
    std::ifstream in("out.rec", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void LoadBullet(const mkdata::Bytes& bytes, CBullet& b) {
    Load(bytes, [&](CArchive& ar) { b.Serialize(ar); });
  }

  harness::TempDir dir_;
};

TEST_F(ShotRecordTest, AWrittenBulletLoadsFieldByFieldAndStoresTheSameBytes) {
  mkdata::BulletRecord r;
  r.kind = kBulletRepairRay;
  r.speed = 60;
  r.side = 2;
  // The id carries the side and slot: 0x1420009 is side 2, slot 9. The side in it has to agree
  // with the side field, or the record is refused.
  r.id = 0x1400000 + 2 * 0x10000 + 9;
  r.target = 0x800123;
  // The variant is the spark count here, so index 4 below is the last of the five sparks.
  r.variant = 5;
  r.sparkDx[4] = -15;
  r.sparkDy[4] = 9;
  r.sparkFrame[4] = 2;
  r.heights[3] = 17;
  r.launchSeconds = 12;
  // The highest tick a record may hold; 60 is refused.
  r.launchTick = 59;
  r.sent = 1;
  r.firstUpdatePending = 1;
  r.raySoundPlayed = 1;
  r.chainBudget = 3;
  const mkdata::Bytes bytes = mkdata::BulletRecordBytes(r);
  CBullet b;
  LoadBullet(bytes, b);
  EXPECT_EQ(b.m_Kind, kBulletRepairRay);
  EXPECT_EQ(b.m_X, 102);
  // Path index and path end count array entries, two to a point, so both are even and entry 199 is
  // the last one of a path ending at 200.
  EXPECT_EQ(b.m_PathIndex, 4);
  EXPECT_EQ(b.m_PathEnd, 200);
  EXPECT_EQ(b.m_Path[4], 103);
  EXPECT_EQ(b.m_Path[199], 100);
  EXPECT_EQ(b.m_Heights[3], 17);
  EXPECT_EQ(b.m_SparkDx[4], -15);
  EXPECT_EQ(b.m_SparkFrame[4], 2);
  EXPECT_EQ(b.m_Target, 0x800123u);
  EXPECT_EQ(b.m_Id, r.id);
  EXPECT_EQ(b.m_LaunchTime.seconds, 12);
  EXPECT_EQ(b.m_LaunchTime.tick, 59);
  EXPECT_EQ(b.m_Sent, 1);
  EXPECT_EQ(b.m_FirstUpdatePending, 1);
  EXPECT_EQ(b.m_RaySoundPlayed, 1);
  EXPECT_EQ(b.m_ChainBudget, 3);
  // The points already flown are not part of the record: the stored bytes are the same.
  EXPECT_EQ(Store([&](CArchive& ar) { b.Serialize(ar); }), bytes);
}

TEST_F(ShotRecordTest, AStoredShellFliesOnLikeTheOriginal) {
  g_GameTime = g_PrevGameTime = CGameTime{4, 10};
  auto* flying = new CBullet;
  flying->Init(kBulletHeavyShell, 90, 300, 600, 700, 500, 1);
  // Launched three ticks before the current time, so the launch time in the record differs from
  // the clock.
  RegisterBullet(flying, CGameTime{4, 7}, MakeObjectId(kCategoryBullet, 0, 1, 2));
  // Brings the shell into mid-flight, so the record has to carry its progress along the path and
  // not just its starting state.
  for (int i = 0; i < 20; ++i) {
    AdvanceClock(1);
    ASSERT_TRUE(flying->Update());
  }
  const mkdata::Bytes bytes = Store([&](CArchive& ar) { flying->Serialize(ar); });
  // The copy is never registered; it is updated by hand beside the original, on the same clock
  // ticks.
  CBullet copy;
  LoadBullet(bytes, copy);
  for (int i = 0; i < 400; ++i) {
    AdvanceClock(1);
    const bool a = flying->Update(), b = copy.Update();
    ASSERT_EQ(a, b) << i;
    ASSERT_EQ(copy.m_X, flying->m_X) << i;
    ASSERT_EQ(copy.m_Y, flying->m_Y) << i;
    ASSERT_EQ(copy.m_Height, flying->m_Height) << i;
    if (!a) break;
  }
  // Shows that the loop ended by arrival and not by running out of its 400 ticks.
  EXPECT_EQ(copy.m_PathIndex, copy.m_PathEnd);
}

// Schema 1 has no id, start point or launch time, so the object's own values stay. The ray sound
// flag is the exception: both older schemas reset it to 0 instead of keeping it.
TEST_F(ShotRecordTest, OlderSchemasKeepWhatTheyDoNotHold) {
  CBullet b;
  b.m_Id = 0x1400005;
  b.m_StartX = 77;
  b.m_LaunchTime = CGameTime{9, 9};
  b.m_RaySoundPlayed = 1;
  mkdata::BulletRecord r;
  r.schema = 1;
  LoadBullet(mkdata::BulletRecordBytes(r), b);
  EXPECT_EQ(b.m_Kind, kBulletPanzerShot);
  EXPECT_EQ(b.m_Id, 0x1400005u);
  EXPECT_EQ(b.m_StartX, 77);
  EXPECT_EQ(b.m_LaunchTime.seconds, 9);
  EXPECT_EQ(b.m_RaySoundPlayed, 0);
  r.schema = 2;
  r.startX = 5;
  // Set again because the schema 1 load has just cleared it.
  b.m_RaySoundPlayed = 1;
  LoadBullet(mkdata::BulletRecordBytes(r), b);
  EXPECT_EQ(b.m_StartX, 5);
  EXPECT_EQ(b.m_Id, r.id);
  EXPECT_EQ(b.m_RaySoundPlayed, 0);
}

TEST_F(ShotRecordTest, DamagedBulletRecordsAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(mkdata::BulletRecord&)> damage;
  };
  // Each entry spoils one thing in an otherwise valid record, often by the first value outside its
  // range: kinds run from 1 to 35, headings from 0 to 31, sides from 0 to 2. The default path ends
  // at 200, so index 202 is one point too far.
  const Case cases[] = {
      {"magic", [](auto& r) { r.magic = 0x5D2B; }},
      {"odd path end", [](auto& r) { r.pathEnd = 199; }},
      {"path end past 1600", [](auto& r) { r.pathEnd = 1602; }},
      {"negative path end", [](auto& r) { r.pathEnd = -2; }},
      {"odd path index", [](auto& r) { r.pathIndex = 3; }},
      {"index past the end", [](auto& r) { r.pathIndex = 202; }},
      {"kind 0", [](auto& r) { r.kind = 0; }},
      {"kind 36", [](auto& r) { r.kind = 36; }},
      {"speed past the table", [](auto& r) { r.speed = 2399; }},
      {"side 3", [](auto& r) { r.side = 3; }},
      {"heading 32", [](auto& r) { r.heading = 32; }},
      {"frame", [](auto& r) { r.frame = -1; }},
      {"picture set", [](auto& r) { r.pictureSet = 17; }},
      {"spark count", [](auto& r) { r.variant = 16; }},
      {"spark frame", [](auto& r) { r.sparkFrame[14] = 20; }},
      {"far point", [](auto& r) { r.path[150] = 1 << 24; }},
      {"launch tick", [](auto& r) { r.launchTick = 60; }},
      {"id of another side", [](auto& r) { r.id = 0x1410000; }},
      {"short record", [](auto& r) { r.schema = 3, r.raySoundPlayed = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mkdata::BulletRecord r;
    c.damage(r);
    mkdata::Bytes bytes = mkdata::BulletRecordBytes(r);
    // The fields of this case are valid; the damage is the missing last byte, so the load runs out
    // of data only at the very end.
    if (std::string(c.name) == "short record") bytes.pop_back();
    CBullet kept;
    // Marker values to tell an untouched bullet from a partly loaded one: the record would bring x
    // 102 and path end 200.
    kept.m_Kind = 29;
    kept.m_X = 1234;
    // The common base class is expected, so the kinds of damage may be reported by different
    // exception types.
    EXPECT_THROW(LoadBullet(bytes, kept), CException);
    EXPECT_EQ(kept.m_Kind, 29);
    EXPECT_EQ(kept.m_X, 1234);
    EXPECT_EQ(kept.m_PathEnd, 0);
  }
}

TEST_F(ShotRecordTest, CratersAndCloudsKeepTheirPlaces) {
  const mkdata::CraterRecord crater;
  Crater c;
  Load(mkdata::CraterRecordBytes(crater), [&](CArchive& ar) { c.Serialize(ar); });
  EXPECT_EQ(c.m_X, 320);
  EXPECT_EQ(c.m_Y, 240);
  EXPECT_EQ(c.m_Picture, 2);
  EXPECT_EQ(c.m_RedrawCountdown, 1);
  EXPECT_EQ(Store([&](CArchive& ar) { c.Serialize(ar); }), mkdata::CraterRecordBytes(crater));

  // The picture is not stored: a loaded cloud keeps the one it was made with.
  mkdata::CloudRecord cloud;
  // Not given a picture by the record, so the one set here must come through the load.
  CCloud k;
  k.m_Picture = 3;
  Load(mkdata::CloudRecordBytes(cloud), [&](CArchive& ar) { k.Serialize(ar); });
  EXPECT_EQ(k.m_X, -500);
  EXPECT_EQ(k.m_Y, 1000);
  EXPECT_EQ(k.m_Speed, 20);
  EXPECT_EQ(k.m_Picture, 3);
  EXPECT_EQ(Store([&](CArchive& ar) { k.Serialize(ar); }), mkdata::CloudRecordBytes(cloud));

  // Another magic, or a speed outside the speed-step table, is refused.
  cloud.speed = 2399;
  EXPECT_THROW(Load(mkdata::CloudRecordBytes(cloud), [&](CArchive& ar) { k.Serialize(ar); }),
               CArchiveException);
  // The speed of the earlier good load is still there: the refused record left the cloud alone.
  EXPECT_EQ(k.m_Speed, 20);
  // The speed is made valid again so that the magic is the only reason left for refusal.
  cloud.speed = 20;
  cloud.magic = 0x57A9;
  EXPECT_THROW(Load(mkdata::CloudRecordBytes(cloud), [&](CArchive& ar) { k.Serialize(ar); }),
               CArchiveException);
  mkdata::CraterRecord other;
  other.magic = 0x500C;
  EXPECT_THROW(Load(mkdata::CraterRecordBytes(other), [&](CArchive& ar) { c.Serialize(ar); }),
               CArchiveException);
}

}  // namespace
