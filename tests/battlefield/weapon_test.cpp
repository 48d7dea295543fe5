// The bullets of one barrel: muzzle points from the .po1/.po2 tables, the spread draws, the
// fall-back to the firing point, the network client, the full table and the shot sounds; and
// the turret's and weapon's savegame records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafiles/mega_file.h"
#include "mkdata/data_folder.h"
#include "mkdata/turret_record.h"
#include "mkdata/wav_file.h"
#include "platform/audio/audio_headless.h"
#include "support/played_sounds.h"
#include "support/temp_dir.h"
#include "turret_fixture.h"

namespace {

// Any heading from 0 to 31 other than 0 would do; a non-zero one shows whether the heading is used
// as an index at all.
constexpr int kHeadingUsed = 4;

// Muzzle pair of .po1 row r at heading h, and the .po2 pair at heading h.
int Po1X(int r, int h) {
  // The formulas give different values for x and y and for each row, so a mixed-up axis or row
  // shows. At heading 4, row 0 is (5, -6) and row 1 is (8, -11), while the .po2 pair is (24, -34).
  return 3 * r + 1 + h;
}
int Po1Y(int r, int h) {
  return -(5 * r + 2) - h;
}
int Po2X(int h) {
  return 20 + h;
}
int Po2Y(int h) {
  return -30 - h;
}

// A row is 128 bytes: 32 headings with an x and a y of 16 bits each, which makes 64 values. The
// block comes from malloc and is handed to the global tables, so the caller must not free it.
void* PoTable(int rows, bool second) {
  auto* table = static_cast<int16_t*>(std::malloc(static_cast<size_t>(rows) * 128));
  for (int r = 0; r < rows; ++r)
    for (int h = 0; h < 32; ++h) {
      table[r * 64 + 2 * h] = static_cast<int16_t>(second ? Po2X(h) : Po1X(r, h));
      table[r * 64 + 2 * h + 1] = static_cast<int16_t>(second ? Po2Y(h) : Po1Y(r, h));
    }
  return table;
}

// Where a bullet starts and ends.
struct Flight {
  // The defaulted comparison covers all four coordinates, so whole lists of flights can be
  // compared in one check.
  int startX, startY, endX, endY;
  bool operator==(const Flight&) const = default;
};

// GoogleTest finds this by its name and argument type and prints coordinates in a failure message
// instead of raw bytes.
void PrintTo(const Flight& f, std::ostream* os) {
  *os << "(" << f.startX << "," << f.startY << ")->(" << f.endX << "," << f.endY << ")";
}

class WeaponTest : public TurretTest {
 protected:
  void SetUp() override {
    TurretTest::SetUp();
    // Every set has two muzzle rows, as the loading screen would fill the tables.
    for (int set = 0; set < kUnitSpriteSets; ++set) {
      g_Po1Data.Add(PoTable(2, false));
      // The row count is kept beside the pointer, as the table itself doesn't tell its length. Two
      // rows mean that row 2 is already outside.
      g_Po1Counts.Add(2);
      g_Po2Data.Add(PoTable(1, true));
    }
  }
  void TearDown() override {
    ReleaseMegaFileBuffers();
    // Some tests play as the client, player 1; the next test must start as player 0 again.
    g_LocalPlayer = 0;
    TurretTest::TearDown();
  }
  // The weapon of a type's turret.
  static CWeapon Weapon(int type) {
    // The turret is local and the weapon is returned by value, so a test can change its copy
    // freely. The check is EXPECT_TRUE because the ASSERT macros don't compile in a function that
    // returns a value.
    CUnitTurret turret;
    EXPECT_TRUE(turret.Init(0, type));
    return turret.m_Weapon;
  }
  static std::vector<Flight> Flights() {
    std::vector<Flight> flights;
    for (const CBullet* b : AllBullets())
      flights.push_back({b->m_StartX, b->m_StartY, b->m_EndX, b->m_EndY});
    return flights;
  }
};

TEST_F(WeaponTest, BulletsFlyFromTheirMuzzlesToTheSpreadAim) {
  CWeapon w = Weapon(kKindHeavyPanzer);  // spread 10, offsets (0, -4), muzzle set 12
  // x: plus 4; y: minus 3.
  SetSharedRandom({1, 4, 10, 13, 0});
  // The drawn values are reduced to the range asked for: 1 is a plus and 4 stays 4, while 10 is
  // even and so a minus, and 13 with a spread of 10 becomes 3. The aim (600, 300) moves to (604,
  // 297).
  const int fx = 500, fy = 400 - 4, ax = 604, ay = 297;
  CBullet* last = w.Fire(500, 400, 600, 300, 0x470005, kHeadingUsed, 0, 3);
  const int h = kHeadingUsed;
  // Rows 0 and 1 from the table; the table has no row 2: from the firing point.
  const std::vector<Flight> expected = {
      {fx - Po1X(0, h), fy - Po1Y(0, h), ax + Po2X(h) - Po1X(0, h), ay + Po2Y(h) - Po1Y(0, h)},
      {fx - Po1X(1, h), fy - Po1Y(1, h), ax + Po2X(h) - Po1X(1, h), ay + Po2Y(h) - Po1Y(1, h)},
      {fx, fy, ax, ay},
  };
  EXPECT_EQ(Flights(), expected);
  ASSERT_EQ(AllBullets().size(), 3u);
  // Fire returns the last bullet it made, not the first.
  EXPECT_EQ(last, AllBullets().back());
  for (const CBullet* b : AllBullets()) {
    EXPECT_EQ(b->m_Kind, kBulletPanzerShot);
    EXPECT_EQ(b->m_Damage, 26);
    EXPECT_EQ(b->m_Target, 0x470005u);
  }
  EXPECT_EQ(g_SyncRandom, 4);  // one aim for the three bullets

  // Muzzle row -1, a set without tables and a heading outside them fire from the firing point.
  struct Case {
    // The sets and headings lie just outside either end: one past the last set, -1, and heading
    // 32, which would read beyond its row. In these cases neither the .po1 nor the .po2 pair may
    // be applied, so the flight is the plain one from firing point to aim.
    int muzzleSet, heading, row;
  } cases[] = {{12, h, -1}, {kUnitSpriteSets, h, 0}, {-1, h, 0}, {12, 32, 0}, {12, -1, 0}};
  for (const Case& c : cases) {
    Reset();
    w.m_MuzzleSet = c.muzzleSet;
    SetSharedRandom({1, 4, 10, 13});
    w.Fire(500, 400, 600, 300, 0, c.heading, c.row, 1);
    EXPECT_EQ(Flights(), (std::vector<Flight>{{fx, fy, ax, ay}}))
        << c.muzzleSet << " " << c.heading;
  }
}

// Bullets of one burst share an aim, but each of the three bursts makes four draws of its own.
// Muzzle row -1 keeps the tables out, so the start stays at the weapon's offset, (0, -10), for all
// three and just the ends differ.
TEST_F(WeaponTest, EachBurstDrawsItsOwnAim) {
  CWeapon w = Weapon(kKindLightPanzer);
  w.m_Bursts = 3;
  // With a spread of 100 the small values come through unchanged, while 100 itself wraps to 0. The
  // third burst therefore misses in y alone: 1000 + 0 and 1000 - 9 = 991.
  w.m_Spread = 100;
  // Signs before magnitudes, x before y: (+5, -6), (-7, +8), (+0, -9).
  SetSharedRandom({1, 5, 0, 6, 0, 7, 1, 8, 1, 100, 2, 9});
  w.Fire(0, 0, 1000, 1000, 0, 0, -1, 1);
  const std::vector<Flight> flights = Flights();
  ASSERT_EQ(flights.size(), 3u);
  EXPECT_EQ(flights[0], (Flight{0, -10, 1005, 994}));
  EXPECT_EQ(flights[1], (Flight{0, -10, 993, 1008}));
  EXPECT_EQ(flights[2], (Flight{0, -10, 1000, 991}));
}

TEST_F(WeaponTest, AFullTableOrANetworkClientReturnsNoBullet) {
  CWeapon w = Weapon(kKindLightPanzer);
  for (int i = 0; i < kMaxBullets; ++i) {
    // The table is filled by hand, ids and count included, so that Fire finds no free slot. It
    // must then return null and leave the count alone.
    g_Bullets[0][i] = new CBullet;
    g_Bullets[0][i]->m_Id = MakeObjectId(kCategoryBullet, 0, 0, i);
  }
  g_BulletCount[0] = kMaxBullets;
  EXPECT_EQ(w.Fire(100, 100, 200, 200, 0, 0, 0, 2), nullptr);
  EXPECT_EQ(BulletCount(), kMaxBullets);
  Reset();

  g_NetGame = 1;
  g_LocalPlayer = 1;
  // Unlike a unit's death, a shot on the client makes no shared draws at all; the aim is drawn
  // where the bullets are made.
  const int draws = g_SyncRandom;
  EXPECT_EQ(w.Fire(100, 100, 200, 200, 0, 0, 0, 2), nullptr);
  EXPECT_EQ(BulletCount(), 0);
  EXPECT_EQ(g_SyncRandom, draws);
  g_LocalPlayer = 0;  // the host
  EXPECT_NE(w.Fire(100, 100, 200, 200, 0, 0, 0, 2), nullptr);
  EXPECT_EQ(BulletCount(), 2);
}

class ShotSoundTest : public WeaponTest {
 protected:
  void SetUp() override {
    WeaponTest::SetUp();
    // The sound files have to exist before the audio starts, so they are written to the temporary
    // folder first.
    mkdata::DataFolder folder{dir_.path(), {}};
    std::string error;
    ASSERT_TRUE(mkdata::WriteSoundsStage(folder, &error)) << error;
    // The shots are fired at (300, 200), which lies inside this 640 by 480 view at the map's
    // origin.
    g_ScreenWidth = 640;
    g_ScreenHeight = 480;
    g_ViewX = g_ViewY = 0;
    ASSERT_TRUE(g_Audio.Init(1));
    // The local random numbers have their own table and counter. Sounds may use them freely,
    // because they don't touch the draws that the machines share.
    local_ = std::vector<uint16_t>(100, 1);
    g_LocalRandomTable = local_.data();
    g_LocalRandomCount = static_cast<int>(local_.size());
    g_LocalRandom = 0;
  }
  void TearDown() override {
    g_Audio.Shutdown();
    // The global points into a member of this fixture and would dangle once the fixture is
    // destroyed.
    g_LocalRandomTable = nullptr;
    g_LocalRandomCount = 0;
    WeaponTest::TearDown();
  }
  harness::TempDir dir_;
  platform::HeadlessSoundDevice device_;
  std::vector<uint16_t> local_;
};

TEST_F(ShotSoundTest, TheTypesShotSoundPlaysOnEveryMachine) {
  // On a network client, which makes no bullets (whose launches may sound too).
  g_NetGame = 1;
  g_LocalPlayer = 1;
  // The slot is the sound expected, with -1 for a type that fires without a shot sound. The jitter
  // flag marks the types whose sound uses two local draws.
  struct Case {
    int type, slot;
    bool jitter;
  } cases[] = {
      {kKindLightAntiAir, 0, true},  {kKindHeavyArtillery, 3, true},  {kKindHeavyFlamer, 10, true},
      {kKindKodiak, 16, false},      {kKindCougar, 17, false},        {kKindAchilles, 18, true},
      {kKindTopSentryG50, 15, true}, {kKindMediumSpecial, -1, false}, {kKindAdvancer, -1, false},
      {kKindGatling, -1, false},
  };
  // The device's list grows over the whole test, so the expected list grows with it. A silent type
  // must leave it as it was.
  std::vector<int> expected;
  for (const Case& c : cases) {
    CWeapon w = Weapon(c.type);
    const int before = g_LocalRandom;
    w.Fire(300, 200, 320, 260, 0, 0, 0, 1);
    if (c.slot >= 0) expected.push_back(c.slot);
    EXPECT_EQ(harness::PlayedSlots(device_), expected) << c.type;
    EXPECT_EQ(g_LocalRandom - before, c.jitter ? 2 : 0) << c.type;
  }
  EXPECT_EQ(BulletCount(), 0);
  // The host plays it with the bullets.
  g_NetGame = 0;
  g_LocalPlayer = 0;
  CWeapon w = Weapon(kKindKodiak);
  // Two bullets are fired but slot 16 is added once: the sound belongs to the shot and not to each
  // bullet.
  w.Fire(300, 200, 320, 260, 0, 0, 0, 2);
  expected.push_back(16);
  EXPECT_EQ(harness::PlayedSlots(device_), expected);
  EXPECT_EQ(BulletCount(), 2);
}

class TurretRecordTest : public TurretTest {
 protected:
  static void Write(const mkdata::Bytes& bytes) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteBinaryFile("turret.rec", bytes, &error)) << error;
  }
  static void Load(CUnitTurret& turret) {
    CFile file("turret.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // Serialize may throw on a bad record, and the exception passes through to the test. The
    // turret belongs to the caller for that reason.
    turret.Serialize(ar);
  }
  static mkdata::Bytes Stored(CUnitTurret& turret) {
    {
      CFile file("out.rec", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      turret.Serialize(ar);
      // The archive buffers what it stores, so it is closed before its file, and both are closed
      // before the bytes are read back below.
      ar.Close();
      file.Close();
    }
    std::ifstream in("out.rec", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Every field different, all in range: a 16-heading walker turret in mid-cycle.
  static mkdata::TurretRecord Distinct() {
    mkdata::TurretRecord r;
    r.headings = 16, r.turretSet = 23, r.flashSet = 8, r.mountDx = 3, r.mountDy = -16;
    r.boxWidth = 40, r.boxHeight = 41, r.heading = 11, r.desiredHeading = 12;
    r.turnCountdown = 2, r.turnDelay = 5, r.target = 0x1010203, r.scanCountdown = 17;
    r.targetX = 1234, r.targetY = 2345, r.idleFrameIndex = 2, r.idleFrameCount = 4;
    r.idleCountdown = 6, r.idleDelay = 9, r.barrelIndex = 3, r.barrelCount = 4;
    r.barrelCountdown = 1, r.barrelDelay = 2, r.firing = 1;
    for (int i = 0; i < 10; ++i) r.idleFrames[i] = i;
    // Barrel 7 becomes frame group 7 % 5 = 2, flash frame 7 % 3 - 1 = 0, muzzle row 6 and 3
    // bullets. Barrel 0 has flash frame and muzzle row -1, which must still load.
    for (int i = 0; i < 20; ++i) r.barrels[i] = {i % 5, i % 3 - 1, i - 1, i % 4};
    r.weapon = {44, 2, 2, 11, 24, 7, 2, 1, 3, 7, 7, 3, -16, 4, 23, 1};
    return r;
  }
  harness::TempDir dir_;
};

TEST_F(TurretRecordTest, WrittenRecordLoadsFieldByFieldAndStoresTheSameBytes) {
  const mkdata::Bytes bytes = mkdata::TurretRecordBytes(Distinct());
  // The parts are the turret's 4-byte header, 24 integers, 10 idle frames, 20 barrels of four
  // integers, then the weapon's header, 15 integers and one byte: 525 bytes in all.
  ASSERT_EQ(bytes.size(), 4u + 24 * 4 + 10 * 4 + 20 * 16 + 4 + 15 * 4 + 1);
  Write(bytes);
  CUnitTurret turret;
  Load(turret);
  EXPECT_EQ(turret.m_Headings, 16);
  EXPECT_EQ(turret.m_TurretSet, 23);
  EXPECT_EQ(turret.m_FlashSet, 8);
  EXPECT_EQ(turret.m_MountDx, 3);
  EXPECT_EQ(turret.m_BoxHeight, 41);
  EXPECT_EQ(turret.m_DesiredHeading, 12);
  EXPECT_EQ(turret.m_TurnDelay, 5);
  EXPECT_EQ(turret.m_Target, 0x1010203u);
  EXPECT_EQ(turret.m_TargetY, 2345);
  EXPECT_EQ(turret.m_IdleFrameCount, 4);
  EXPECT_EQ(turret.m_IdleDelay, 9);
  EXPECT_EQ(turret.m_BarrelCount, 4);
  EXPECT_EQ(turret.m_BarrelDelay, 2);
  EXPECT_EQ(turret.m_Firing, 1);
  EXPECT_EQ(turret.m_IdleFrames[9], 9);
  EXPECT_EQ(turret.m_Barrels[7].frameGroup, 2);
  EXPECT_EQ(turret.m_Barrels[7].flashFrame, 0);
  EXPECT_EQ(turret.m_Barrels[7].muzzleRow, 6);
  EXPECT_EQ(turret.m_Barrels[7].bullets, 3);
  const CWeapon& w = turret.m_Weapon;
  EXPECT_EQ(w.m_UnitType, 44);
  EXPECT_EQ(w.m_Side, 2);
  EXPECT_EQ(w.m_RangeMax, 11);
  EXPECT_EQ(w.m_Countdown, 7);
  EXPECT_EQ(w.m_Jitter, 1);
  EXPECT_EQ(w.m_BulletKind, 7);
  EXPECT_EQ(w.m_OffsetY, -16);
  EXPECT_EQ(w.m_State, kWeaponFiring);
  EXPECT_EQ(w.m_MuzzleSet, 23);
  EXPECT_EQ(w.m_Enabled, 1);
  // Storing the loaded turret again also covers the fields not checked one by one above, since a
  // lost or swapped one would change the bytes.
  EXPECT_EQ(Stored(turret), bytes);

  // A turret made by Init stores what the writer writes for a new Light Panzer.
  CUnitTurret made;
  ASSERT_TRUE(made.Init(0, kKindLightPanzer));
  // The box size is set by hand to the 13 that the writer's default record is compared with.
  made.m_BoxWidth = made.m_BoxHeight = 13;
  EXPECT_EQ(Stored(made), mkdata::TurretRecordBytes({}));
}

// Each case starts from the valid record and spoils one thing, so a failure names the check
// concerned. Many values are the first ones outside: 21 barrels for an array of 20, 11 idle frames
// for 10, an index equal to its count, row -2 where -1 is allowed. The lowest integer is refused
// for countdowns, as taking anything from it would overflow.
TEST_F(TurretRecordTest, ValuesThatIndexTablesOrBoundLoopsAreCheckedBeforeUse) {
  using R = mkdata::TurretRecord;
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas capture nothing.
    void (*spoil)(R&);
  } cases[] = {
      {"24 headings", [](R& r) { r.headings = 24; }},
      {"turret set 25", [](R& r) { r.turretSet = 25; }},
      {"flash set 9", [](R& r) { r.flashSet = 9; }},
      {"heading 16 of 16", [](R& r) { r.heading = 16; }},
      {"negative desired heading", [](R& r) { r.desiredHeading = -1; }},
      {"21 barrels", [](R& r) { r.barrelCount = 21; }},
      {"no barrel", [](R& r) { r.barrelCount = 0, r.barrelIndex = 0; }},
      {"barrel index at the count", [](R& r) { r.barrelIndex = 4; }},
      {"11 idle frames", [](R& r) { r.idleFrameCount = 11; }},
      {"idle index at the count", [](R& r) { r.idleFrameIndex = 4; }},
      {"idle frame group 150", [](R& r) { r.idleFrames[3] = 150; }},
      {"negative frame group", [](R& r) { r.barrels[5].frameGroup = -1; }},
      {"flash frame 164", [](R& r) { r.barrels[19].flashFrame = 164; }},
      {"muzzle row -2", [](R& r) { r.barrels[2].muzzleRow = -2; }},
      {"65 bullets", [](R& r) { r.barrels[1].bullets = 65; }},
      {"huge mount", [](R& r) { r.mountDx = 0x7FFFFFFF; }},
      {"lowest turn countdown", [](R& r) { r.turnCountdown = INT32_MIN; }},
      {"range max 98", [](R& r) { r.weapon.rangeMax = 98; }},
      {"negative range min", [](R& r) { r.weapon.rangeMin = -1; }},
      {"negative spread", [](R& r) { r.weapon.spread = -1; }},
      {"jitter past the random bound", [](R& r) { r.weapon.jitter = 0x10000; }},
      {"negative reload", [](R& r) { r.weapon.reload = -1; }},
      {"65 bursts", [](R& r) { r.weapon.bursts = 65; }},
      {"bullet kind 0", [](R& r) { r.weapon.bulletKind = 0; }},
      {"bullet kind 36", [](R& r) { r.weapon.bulletKind = 36; }},
      {"weapon side 3", [](R& r) { r.weapon.side = 3; }},
      {"muzzle set 25", [](R& r) { r.weapon.muzzleSet = 25; }},
      {"lowest countdown", [](R& r) { r.weapon.countdown = INT32_MIN; }},
  };
  for (const Case& c : cases) {
    R r = Distinct();
    c.spoil(r);
    Write(mkdata::TurretRecordBytes(r));
    CUnitTurret turret;
    // The exception is caught by hand because its cause matters too: badIndex tells a refused
    // value from a file that is merely too short.
    try {
      Load(turret);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badIndex) << c.name;
    }
  }
  // Another class's magic, in the turret's header or the weapon's.
  for (size_t at : {size_t{2}, size_t{4 + 24 * 4 + 10 * 4 + 20 * 16 + 2}}) {
    mkdata::Bytes bytes = mkdata::TurretRecordBytes(Distinct());
    bytes[at] ^= 1;
    Write(bytes);
    CUnitTurret turret;
    EXPECT_THROW(Load(turret), CArchiveException) << at;
  }
}

}  // namespace
