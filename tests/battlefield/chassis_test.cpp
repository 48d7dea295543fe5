/*
 * Exercises CUnitChassis from set-up through movement and drawing to storage. ChassisTest puts
 * small solid sprite frames into the global sprite tables, so boxes and pixels can be worked out
 * by hand; ChassisRecordTest builds on it and passes chassis state through files. Expected values
 * come from tables of literals, from a slow tick-by-tick sum or from records assembled byte by
 * byte. The drawing and storage tests depend on order: the global screen state is set before
 * anything is drawn, and a file is closed before it is read back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/blitters.h"
#include "display/sprites.h"
#include "mkdata/chassis_record.h"
#include "mkdata/sprite_writer.h"
#include "path_grid_fixture.h"
#include "support/temp_dir.h"
#include "support/world_state.h"
#include "unit_fixture.h"

namespace {

using pathtest::Centre;

// Adds the speed table and hand-made sprite frames to the unit fixture. The global tables hold
// bare pointers into frames_, so the fixture owns the bytes and a frame is usable only while the
// test object lives.
class ChassisTest : public UnitTest {
 protected:
  void SetUp() override {
    // The timed-step test reads g_SpeedSteps and g_SpeedStepSums directly, so the table is built
    // after the base set-up and before each test body.
    UnitTest::SetUp();
    BuildSpeedStepTable();
  }
  void TearDown() override {
    // The entries point into frames_, which is destroyed with the fixture; leaving them set would
    // hand the next test dangling pointers.
    for (SpriteFrame*& f : g_ChassisSpritesBlue) f = nullptr;
    for (SpriteFrame*& f : g_ChassisSpritesGreen) f = nullptr;
    for (SpriteFrame*& f : g_ChassisShadows) f = nullptr;
    UnitTest::TearDown();
  }
  // A frame of the given box in the table entry.
  void PutFrame(SpriteFrame** slot, int width, int height, int hotX, int hotY, int word4 = 0,
                int word5 = 0, uint16_t colour = 0x1234, bool isColour = true) {
    mkdata::SpriteFrameDesc desc = mkdata::SolidFrame(width, height, hotX, hotY, colour, isColour);
    frames_.push_back(mkdata::SpriteFrameBytes(desc));
    mkdata::Bytes& bytes = frames_.back();
    // Only the low byte at offsets 8 and 10 is written, so word4 and word5 carry values from 0 to
    // 255.
    bytes[8] = static_cast<uint8_t>(word4);
    bytes[10] = static_cast<uint8_t>(word5);
    *slot = reinterpret_cast<SpriteFrame*>(bytes.data());
  }
  std::vector<mkdata::Bytes> frames_;
};

// One row per chassis kind, numbered 0 to 5 in order, so a changed constant in Init shows up under
// the type printed by the trace.
TEST_F(ChassisTest, SetUpByType) {
  struct Row {
    int type, kind, headings, speed, frames, delay, offsetY, turnDelay;
  };
  const Row rows[] = {
      {kKindLightAntiAir, 0, 32, 18, 3, 8, -10, 4}, {kKindMediumPanzer, 1, 32, 18, 3, 6, -4, 4},
      {kKindHeavyPanzer, 2, 32, 14, 3, 10, -4, 4},  {kKindAdvancer, 3, 32, 30, 0, 1000, 0, 0},
      {kKindKodiak, 4, 16, 20, 10, 8, -16, 4},      {kKindRogonBomb, 5, 16, 30, 3, 3, -4, 4},
  };
  frames_.reserve(8);
  // This is the first frame of kind 2, the Heavy Panzer. Its words 31 and 25 become the expected
  // extents 33 and 27, two more each; the other kinds have no frame here and expect 0. The blue
  // table is used although the chassis belongs to side 1.
  PutFrame(&g_ChassisSpritesBlue[2 * kChassisFrames], 20, 20, 10, 10, 31, 25);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    CUnitChassis c;
    ASSERT_TRUE(c.Init(1, r.type, 0x490007));
    EXPECT_EQ(c.m_Type, r.type);
    EXPECT_EQ(c.m_Side, 1);
    EXPECT_EQ(c.m_Id, 0x490007u);
    EXPECT_EQ(c.m_ChassisKind, r.kind);
    EXPECT_EQ(c.m_Headings, r.headings);
    EXPECT_EQ(c.m_Speed, r.speed);
    EXPECT_EQ(c.m_AnimFrames, r.frames);
    EXPECT_EQ(c.m_AnimDelay, r.delay);
    // Both countdowns start full, so neither the first animation step nor the first turn comes
    // early.
    EXPECT_EQ(c.m_AnimCountdown, r.delay);
    EXPECT_EQ(c.m_DrawOffsetX, 0);
    EXPECT_EQ(c.m_DrawOffsetY, r.offsetY);
    EXPECT_EQ(c.m_TurnDelay, r.turnDelay);
    EXPECT_EQ(c.m_TurnCountdown, r.turnDelay);
    // The start heading is 8 with 32 headings and with 16 alike.
    EXPECT_EQ(c.m_Heading, 8);
    EXPECT_EQ(c.m_DesiredHeading, 0);
    EXPECT_EQ(c.m_FrameExtentX, r.kind == 2 ? 33 : 0);
    EXPECT_EQ(c.m_FrameExtentY, r.kind == 2 ? 27 : 0);
    ASSERT_EQ(c.m_CommandQueue.GetSize(), 1);
    EXPECT_EQ(c.m_CommandQueue[0].m_Kind, kCommandIdle);
    EXPECT_EQ(c.m_Tool.m_Enabled, r.type == kKindAdvancer);
    if (r.type == kKindAdvancer) {
      EXPECT_EQ(c.m_Tool.m_BulletKind, 21);
      EXPECT_EQ(c.m_Tool.m_Spread, 1);
      EXPECT_EQ(c.m_Tool.m_Damage, 1);
      EXPECT_EQ(c.m_Tool.m_Jitter, 0);
    }
  }
  // The Rogon Bomb crawls in levels 3 and 8.
  for (int level : {3, 8}) {
    // The level is set before Init because Init picks the values from it: the same type got speed
    // 30 and delay 3 in the table above.
    g_LevelNumber = level;
    CUnitChassis c;
    ASSERT_TRUE(c.Init(1, kKindRogonBomb, 0x490007));
    EXPECT_EQ(c.m_Speed, 7);
    EXPECT_EQ(c.m_AnimDelay, 13);
  }
  // Gun tops and unknown types have no chassis.
  CUnitChassis none;
  EXPECT_FALSE(none.Init(0, kKindTopSentryG30, 0x480001));
  EXPECT_FALSE(none.Init(0, 99, 0x480001));
  // A refused Init must leave the kind at none, since the kind selects rows in the sprite tables.
  EXPECT_EQ(none.m_ChassisKind, kChassisNone);
}

// A path holds both end points, so its length is the longer axis distance plus one. Direction
// matters: (0,0) to (4,2) passes (1,1) and (3,2), while the way back passes (3,1) and (1,0).
TEST_F(ChassisTest, LinePathsStepOnePixelAtATime) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<PathPoint> points;
  };
  const Case cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      // the short axis steps when the error is at least 0 before the point is written
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},  // equal lengths: y is the long axis
      {0, 0, -1, -3, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}}},
  };
  CUnitChassis c;
  for (const Case& k : cases) {
    // One chassis serves all cases, so each call has to replace the previous path rather than add
    // to it.
    c.BuildLinePath(k.x1, k.y1, k.x2, k.y2);
    // Fatal on a mismatch, because the loop below indexes the expected points by the path's own
    // size.
    ASSERT_EQ(c.m_FinePath.GetSize(), static_cast<int>(k.points.size())) << k.x2 << "," << k.y2;
    for (int i = 0; i < c.m_FinePath.GetSize(); ++i) {
      EXPECT_EQ(c.m_FinePath[i].x, k.points[i].x) << i;
      EXPECT_EQ(c.m_FinePath[i].y, k.points[i].y) << i;
    }
  }
  // Across the whole map: 4097 points, the most a record may hold.
  c.BuildLinePath(0, 0, 4096, 100);
  // 4096 steps plus the start point. The record tests below load a fine path of 4097 points and
  // refuse one of 4098.
  EXPECT_EQ(c.m_FinePath.GetSize(), 4097);
}

TEST_F(ChassisTest, TurningTakesAStepEveryTurnDelayPlusOneTicks) {
  CUnit* tank = Make(kKindLightPanzer, 5, 5);
  CUnitChassis& c = *tank->m_Chassis;
  c.m_Heading = 0;
  c.m_DesiredHeading = 3;
  std::vector<int> headings;
  for (int i = 0; i < 16; ++i) {
    c.TurnStep();
    headings.push_back(c.m_Heading);
  }
  // The countdown starts full, so four calls only count down and the fifth turns; later steps
  // follow at calls 10 and 15. Call 16 leaves the heading at the desired 3.
  EXPECT_EQ(headings, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}));
  // the Advancer turns every tick; the shorter way round, across 0
  CUnit* advancer = Make(kKindAdvancer, 6, 6);
  CUnitChassis& a = *advancer->m_Chassis;
  // From 1 to 30 is 3 steps down across 0 but 29 steps up, so the heading goes to 0 and then wraps
  // to 31.
  a.m_Heading = 1;
  a.m_DesiredHeading = 30;
  a.TurnStep();
  EXPECT_EQ(a.m_Heading, 0);
  a.TurnStep();
  EXPECT_EQ(a.m_Heading, 31);
}

TEST_F(ChassisTest, TimedStepsMatchTheTickByTickSum) {
  // The reference sum includes the tick at from and leaves out the one at to; when to is not later
  // than from, the loop never runs and gives 0.
  auto naive = [](CGameTime from, CGameTime to, int speed) {
    int64_t sum = 0;
    while (from.seconds < to.seconds || (from.seconds == to.seconds && from.tick < to.tick)) {
      sum += g_SpeedSteps[speed][from.tick];
      if (++from.tick == 60) {
        from.tick = 0;
        ++from.seconds;
      }
    }
    return sum;
  };
  // The fixed seed makes a failing case repeatable, and braced initialisers are evaluated left to
  // right, so the draws keep their order.
  pathtest::MazeRandom r{99};
  for (int i = 0; i < 3000; ++i) {
    // Two thirds of the cases stay among low speeds, the rest are drawn from the table's whole
    // range.
    const int speed = i < 2000 ? static_cast<int>(r.Next(61)) : static_cast<int>(r.Next(2399));
    const CGameTime from{static_cast<int>(r.Next(50)), static_cast<int>(r.Next(60))};
    const CGameTime to{static_cast<int>(r.Next(50)), static_cast<int>(r.Next(60))};
    ASSERT_EQ(SpeedStepsBetween(from, to, speed), naive(from, to, speed))
        << speed << " " << from.seconds << ":" << from.tick << " " << to.seconds << ":" << to.tick;
  }
  // Speed 18 covers 17 pixels a second (the table keeps the double sum's shortfall).
  EXPECT_EQ(SpeedStepsBetween({0, 0}, {1, 0}, 18), 17);
  EXPECT_EQ(SpeedStepsBetween({0, 0}, {1, 0}, 30), 30);
  // Far apart in time, outside the table, backwards: no overflow, nothing read outside.
  EXPECT_EQ(SpeedStepsBetween({-2000000000, 0}, {2000000000, 59}, 2398),
            int64_t{4000000000} * g_SpeedStepSums[2398][60] + naive({0, 0}, {0, 59}, 2398));
  // 2398 is the last speed in the table, so 2399 and -1 are the nearest values outside it and must
  // give 0.
  EXPECT_EQ(SpeedStepsBetween({0, 0}, {5, 0}, 2399), 0);
  EXPECT_EQ(SpeedStepsBetween({0, 0}, {5, 0}, -1), 0);
  EXPECT_EQ(SpeedStepsBetween({5, 0}, {4, 59}, 30), 0);
}

TEST_F(ChassisTest, SpriteBoxIsTheUnionOfBodyAndShadow) {
  CUnitChassis c;
  ASSERT_TRUE(c.Init(0, kKindLightPanzer, 0x480001));
  // The rectangle starts 2 wide, so a call that left it untouched would fail the zero-width check.
  RECT rect{1, 2, 3, 4};
  c.GetSpriteRect(rect);
  EXPECT_EQ(rect.right - rect.left, 0);  // no frames loaded
  frames_.reserve(4);
  c.m_SpriteIndex = 40;
  // Body: x -15 to 15, y -10 to 10. Shadow: x -11 to 19, y -6 to 14. The union is -15, -10, 19,
  // 14, and the light chassis's offset of -10 then moves top and bottom to -20 and 4.
  PutFrame(&g_ChassisSpritesBlue[40], 30, 20, 15, 10);
  PutFrame(&g_ChassisShadows[40], 30, 20, 11, 6);
  c.GetSpriteRect(rect);
  EXPECT_EQ(rect.left, -15);
  EXPECT_EQ(rect.top, -10 - 10);
  EXPECT_EQ(rect.right, 19);
  EXPECT_EQ(rect.bottom, 14 - 10);
}

// Drawing at (32,42) with the offset of -10 puts the hot spot at (32,32). The body then covers 28
// to 35 on both axes and the shadow 32 to 39, so (30,30) is body only, (38,38) shadow only and
// (20,20) bare ground.
TEST_F(ChassisTest, BodyShadowWreckAndFlash) {
  constexpr int w = 64, h = 64;
  g_PixelFormat = kPixelFormat565;
  BuildColourTables();
  g_ScreenWidth = g_ViewWidth = w;
  g_ScreenHeight = h;
  g_ViewX = g_ViewY = 0;
  AllocateMasks(w, h);
  constexpr uint16_t kGround = 0x8410, kBlue = 0x001F, kGreen = 0x07E0;
  CUnit* tank = Make(kKindLightPanzer, 0, 0, 1);
  CUnitChassis& c = *tank->m_Chassis;
  c.m_SpriteIndex = c.m_Heading = 3;
  frames_.reserve(8);
  const int body = kChassisLight * kChassisFrames + 3;
  // The tank is on side 1 and shows the green frame; the blue one is needed for the flash, which
  // adds it on top.
  PutFrame(&g_ChassisSpritesBlue[body], 8, 8, 4, 4, 0, 0, kBlue);
  PutFrame(&g_ChassisSpritesGreen[body], 8, 8, 4, 4, 0, 0, kGreen);
  PutFrame(&g_ChassisShadows[body], 8, 8, 0, 0, 0, 0, 0, false);  // down-right of the body
  // The body hangs 10 px above the unit's position (a light chassis).
  auto draw = [&](bool flash, void (CUnitChassis::*pass)(int, int, bool, int, uint16_t*)) {
    // Each pass paints on fresh ground, so no pixel from an earlier pass can satisfy a check.
    std::vector<uint16_t> px(w * h, kGround);
    (c.*pass)(32, 42, flash, w, px.data());
    return px;
  };
  auto at = [](const std::vector<uint16_t>& px, int x, int y) { return px[y * w + x]; };

  std::vector<uint16_t> px = draw(false, &CUnitChassis::DrawBody);
  EXPECT_EQ(at(px, 30, 30), kGreen);                   // body in its side's colour
  EXPECT_EQ(at(px, 38, 38), g_Darken6Table[kGround]);  // shadow beside it
  EXPECT_EQ(at(px, 20, 20), kGround);
  px = draw(true, &CUnitChassis::DrawBody);
  // Pure green and pure blue share no bits in 565, so their sum equals the bitwise OR.
  EXPECT_EQ(at(px, 30, 30), kGreen | kBlue);  // the blue frame added on top
  px = draw(false, &CUnitChassis::DrawAirborne);
  EXPECT_EQ(at(px, 30, 30), kGreen);
  EXPECT_EQ(at(px, 38, 38), kGround);  // no shadow in the air
  std::vector<uint16_t> shadow(w * h, kGround);
  c.DrawShadow(32, 42, w, shadow.data());
  EXPECT_EQ(at(shadow, 38, 38), g_Darken6Table[kGround]);

  // A wreck needs its shadow and both side frames for the heading; otherwise nothing shows.
  tank->m_Dying = 1;
  px = draw(false, &CUnitChassis::DrawBody);
  EXPECT_EQ(std::count(px.begin(), px.end(), kGround), w * h);
  constexpr uint16_t kWreck = 0x4208;
  // Blue frame and shadow are now present but green is still absent, so the canvas must stay bare.
  PutFrame(&g_ChassisSmokeBlue[3], 8, 8, 4, 4, 0, 0, kBlue);
  PutFrame(&g_ChassisSmokeShadows[3], 8, 8, 0, 0, 0, 0, 0, false);
  px = draw(false, &CUnitChassis::DrawBody);
  EXPECT_EQ(std::count(px.begin(), px.end(), kGround), w * h);
  // The wreck colour differs from the living body's green, which proves that the wreck frame was
  // drawn.
  PutFrame(&g_ChassisSmokeGreen[3], 8, 8, 4, 4, 0, 0, kWreck);
  px = draw(false, &CUnitChassis::DrawBody);
  EXPECT_EQ(at(px, 30, 30), kWreck);
  EXPECT_EQ(at(px, 38, 38), g_Darken6Table[kGround]);
  FreeMasks();
}

// Moves chassis through Serialize in both directions using real files, and compares the bytes or a
// digest of the state.
class ChassisRecordTest : public ChassisTest {
 protected:
  static mkdata::Bytes Stored(CUnitChassis& c) {
    {
      // The archive is closed before the file so its buffered bytes still get written, and both
      // are closed before the stream reads the file.
      CFile file("out.rec", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      c.Serialize(ar);
      ar.Close();
      file.Close();
    }
    std::ifstream in("out.rec", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Anything Serialize throws passes through to the caller, which the refusal test relies on.
  static void Load(CUnitChassis& c, const mkdata::Bytes& bytes) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteBinaryFile("in.rec", bytes, &error)) << error;
    CFile file("in.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    c.Serialize(ar);
  }
  static uint64_t Digest(const CUnitChassis& c) {
    harness::Digest d;
    harness::DigestChassis(d, c);
    return d.Value();
  }
  harness::TempDir dir_;
};

TEST_F(ChassisRecordTest, MovingChassisRoundTrips) {
  for (int type : {kKindHeavyFlamer, kKindAdvancer}) {
    SCOPED_TRACE(type);
    CUnit* unit = Make(type, 10, 12);
    CUnitChassis& c = *unit->m_Chassis;
    // SetCommand replaces the idle command that Init queued and AppendCommand adds one, hence the
    // two commands expected after loading.
    c.SetCommand(kCommandMove, Centre(30), Centre(12), 4, 50);
    c.AppendCommand(kCommandMove, Centre(40), Centre(40), 7, 8);
    c.m_CurrentCommand = c.m_CommandQueue[0];
    ASSERT_TRUE(
        c.FindPath(static_cast<int>(unit->m_X), static_cast<int>(unit->m_Y), 0, c.IsFlying()));
    c.BuildLinePath(static_cast<int>(unit->m_X), static_cast<int>(unit->m_Y), Centre(11),
                    Centre(12));
    c.m_AttackingBuilding = 1;
    c.m_UpgradeMark = 1;
    c.m_MoveTime = {12, 34};
    const mkdata::Bytes bytes = Stored(c);
    CUnitChassis loaded;
    Load(loaded, bytes);
    EXPECT_EQ(Digest(loaded), Digest(c));
    EXPECT_EQ(loaded.m_CommandQueue.GetSize(), 2);
    EXPECT_EQ(loaded.m_LongPath.GetSize(), c.m_LongPath.GetSize());
    // Storing the loaded chassis again must give identical bytes, a check that does not depend on
    // which fields the digest covers.
    EXPECT_EQ(Stored(loaded), bytes);
    Reset();
  }
}

TEST_F(ChassisRecordTest, WrittenRecordLoadsAndSchemaOneHasNoAttackFlag) {
  mkdata::ChassisRecord r;
  r.attackingBuilding = 1;
  r.longPath = {{1, 1}, {2, 2}};
  r.finePath = {{48, 48}, {49, 49}, {4095, 0}};
  r.queue = {mkdata::CommandRecord{1, 80, 80, 3, 4, 1}};
  r.current.kind = 1;
  CUnitChassis c;
  Load(c, mkdata::ChassisRecordBytes(r));
  EXPECT_EQ(c.m_AttackingBuilding, 1);
  EXPECT_EQ(c.m_CurrentCommand.m_Kind, 1);
  ASSERT_EQ(c.m_CommandQueue.GetSize(), 1);
  EXPECT_EQ(c.m_CommandQueue[0].m_Spare2, 4);
  EXPECT_EQ(c.m_FinePath[2].x, 4095);
  // Byte equality ties the record writer to Serialize: a change in the layout of one has to be
  // made in the other.
  EXPECT_EQ(Stored(c), mkdata::ChassisRecordBytes(r));

  r.schema = 1;
  CUnitChassis old;
  // Preset to 1 so the check proves that loading a schema 1 record clears the flag instead of
  // leaving it alone.
  old.m_AttackingBuilding = 1;
  Load(old, mkdata::ChassisRecordBytes(r));
  EXPECT_EQ(old.m_AttackingBuilding, 0);
  // The long path still has its two points, so the reader stays in step without the flag.
  EXPECT_EQ(old.m_LongPath.GetSize(), 2);
}

// Each case spoils a default record in one respect and expects the load to throw. Most values lie
// just past a limit: tiles run from 0 to 127 and pixels from 0 to 4095, which is 128 tiles of 32
// pixels less one.
TEST_F(ChassisRecordTest, ValuesThatIndexTablesAreCheckedBeforeUse) {
  struct Case {
    const char* name;
    void (*spoil)(mkdata::ChassisRecord&);
  } cases[] = {
      {"long path of 1001",
       [](mkdata::ChassisRecord& r) {
         r.longPath.resize(1001, {1, 1});
       }},
      {"fine path of 4098",
       [](mkdata::ChassisRecord& r) {
         r.finePath.resize(4098, {1, 1});
       }},
      {"tile point 128",
       [](mkdata::ChassisRecord& r) {
         r.longPath = {{1, 1}, {128, 1}};
       }},
      {"negative pixel",
       [](mkdata::ChassisRecord& r) {
         r.finePath = {{48, -1}};
       }},
      {"pixel off the map",
       [](mkdata::ChassisRecord& r) {
         r.finePath = {{4096, 48}};
       }},
      {"claimed 128", [](mkdata::ChassisRecord& r) { r.claimedX = 128; }},
      {"tile left -1", [](mkdata::ChassisRecord& r) { r.tileLeftY = -1; }},
      {"reserved 200", [](mkdata::ChassisRecord& r) { r.reservedNextY = 200; }},
      {"heading 32", [](mkdata::ChassisRecord& r) { r.heading = 32; }},
      {"heading 16 of 16", [](mkdata::ChassisRecord& r) { r.headings = 16, r.heading = 16; }},
      {"desired -1", [](mkdata::ChassisRecord& r) { r.desiredHeading = -1; }},
      {"0 headings", [](mkdata::ChassisRecord& r) { r.headings = 0, r.heading = 0; }},
      {"chassis kind 6", [](mkdata::ChassisRecord& r) { r.chassisKind = 6; }},
      {"chassis kind -2", [](mkdata::ChassisRecord& r) { r.chassisKind = -2; }},
      {"speed 2399", [](mkdata::ChassisRecord& r) { r.speed = 2399; }},
      {"move tick 60", [](mkdata::ChassisRecord& r) { r.moveTick = 60; }},
      {"animation frame past the frames", [](mkdata::ChassisRecord& r) { r.animFrame = 1 << 30; }},
      {"draw offset near the top", [](mkdata::ChassisRecord& r) { r.drawOffsetX = INT32_MAX - 9; }},
      {"frame extent near the bottom",
       [](mkdata::ChassisRecord& r) { r.frameExtentY = INT32_MIN + 9; }},
      {"turn countdown at the bottom",
       [](mkdata::ChassisRecord& r) { r.turnCountdown = INT32_MIN; }},
      {"re-plan countdown at the bottom",
       [](mkdata::ChassisRecord& r) { r.replanCountdown = INT32_MIN; }},
      {"negative queue", [](mkdata::ChassisRecord& r) { r.queue.clear(), r.queueCount = -1; }},
      {"queue past the data", [](mkdata::ChassisRecord& r) { r.queueCount = 3; }},
      {"another magic", [](mkdata::ChassisRecord& r) { r.current.kind = 0, r.schema = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mkdata::ChassisRecord r;
    c.spoil(r);
    mkdata::Bytes bytes = mkdata::ChassisRecordBytes(r);
    // A negative count is written straight into the finished bytes: the offset adds up to 188, and
    // four 0xFF bytes read as -1.
    if (std::string(c.name) == "negative queue") {
      // the count field sits behind the current command's 25 bytes
      const size_t at = 2 + 2 + 39 * 4 + 3 + 25;
      bytes[at] = bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0xFF;
    }
    if (std::string(c.name) == "another magic") bytes[2] = 0x63;
    // A new chassis for each case, so a load that stopped halfway leaves nothing for the next.
    CUnitChassis loaded;
    EXPECT_THROW(Load(loaded, bytes), CException);
  }
  // the limits themselves load
  mkdata::ChassisRecord r;
  // The largest accepted sizes and values, each one step inside a refused case above; kind -1 is
  // the lower limit, as -2 is refused.
  r.longPath.resize(1000, {127, 127});
  r.finePath.resize(4097, {4095, 4095});
  r.chassisKind = -1;
  r.speed = 2398;
  r.moveTick = 59;
  r.heading = r.desiredHeading = 31;
  CUnitChassis loaded;
  EXPECT_NO_THROW(Load(loaded, mkdata::ChassisRecordBytes(r)));
}

}  // namespace
