// The turret's cycle per type (search, aim, barrels, reload), its turning and tracking, the
// lost target, and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "display/blitters.h"
#include "display/save_under.h"
#include "mkdata/sprite_writer.h"
#include "turret_fixture.h"

namespace {

enum class Target { kGround, kAir, kAntiAir };

// Bullets made per tick over the first 200 ticks, with every random draw 0: the first search
// on tick 1, aiming done on tick 2 (the turret already points at the target), the firing
// barrels one every barrel delay + 1 ticks from tick 3, then reload - jitter / 2 ticks of
// reload, after which the next search runs on the same tick.
TEST_F(TurretTest, CycleTimelinePerType) {
  struct Case {
    int type;
    Target target;
    int tilesBelow;  // ground targets
    std::map<int, int> shots;
  } cases[] = {
      {kKindLightAntiAir, Target::kAir, 0, {{3, 1}, {19, 1}, {145, 1}, {161, 1}}},
      {kKindMediumAntiAir,
       Target::kAir,
       0,
       {{3, 1}, {19, 1}, {35, 1}, {51, 1}, {177, 1}, {193, 1}}},
      {kKindHeavyAntiAir, Target::kAir, 0, {{3, 1}, {19, 1}, {35, 1}, {51, 1}, {67, 1}, {83, 1}}},
      {kKindLightArtillery, Target::kGround, 4, {{3, 1}, {82, 1}, {161, 1}}},
      {kKindMediumArtillery, Target::kGround, 5, {{3, 1}, {92, 1}, {181, 1}}},
      // barrels 2, 3 and 5 only show their frames
      {kKindHeavyArtillery, Target::kGround, 6, {{3, 1}, {36, 1}, {125, 1}, {158, 1}}},
      {kKindLightPanzer, Target::kGround, 3, {{3, 1}, {92, 1}, {181, 1}}},
      {kKindMediumPanzer, Target::kGround, 3, {{3, 2}, {92, 2}, {181, 2}}},
      {kKindHeavyPanzer, Target::kGround, 3, {{3, 3}, {92, 3}, {181, 3}}},
      {kKindLightFlamer,
       Target::kGround,
       2,
       {{3, 1},
        {16, 1},
        {29, 1},
        {42, 1},
        {55, 1},
        {68, 1},
        {81, 1},
        {94, 1},
        {107, 1},
        {120, 1},
        {133, 1},
        {146, 1},
        {159, 1},
        {172, 1},
        {185, 1},
        {198, 1}}},
      {kKindMediumFlamer,
       Target::kGround,
       2,
       {{3, 1},
        {16, 1},
        {29, 1},
        {42, 1},
        {55, 1},
        {68, 1},
        {81, 1},
        {94, 1},
        {107, 1},
        {120, 1},
        {133, 1},
        {146, 1},
        {159, 1},
        {172, 1},
        {185, 1},
        {198, 1}}},
      {kKindHeavyFlamer,
       Target::kGround,
       2,
       {{3, 2},
        {16, 2},
        {29, 2},
        {42, 2},
        {55, 2},
        {68, 2},
        {81, 2},
        {94, 2},
        {107, 2},
        {120, 2},
        {133, 2},
        {146, 2},
        {159, 2},
        {172, 2},
        {185, 2},
        {198, 2}}},
      {kKindLightSpecial, Target::kGround, 3, {{3, 1}, {178, 1}}},
      {kKindMediumSpecial, Target::kGround, 3, {{3, 1}, {178, 1}}},
      {kKindHeavySpecial,
       Target::kGround,
       3,
       {{3, 1}, {8, 1}, {13, 1}, {182, 1}, {187, 1}, {192, 1}}},
      {kKindAdvancer, Target::kAntiAir, 3, {{3, 1}, {172, 1}}},
      {kKindKodiak,
       Target::kGround,
       4,
       {{3, 2}, {27, 2}, {51, 2}, {75, 2}, {99, 2}, {123, 2}, {147, 2}, {171, 2}, {195, 2}}},
      {kKindAAAvenger,
       Target::kAir,
       0,
       {{3, 1}, {8, 1}, {13, 1}, {18, 1}, {187, 1}, {192, 1}, {197, 1}}},
      // no reload at all: the next search follows the last barrel by one tick
      {kKindCougar, Target::kGround, 4, {{3, 1},   {12, 1},  {21, 1},  {30, 1},  {42, 1},  {51, 1},
                                         {60, 1},  {69, 1},  {81, 1},  {90, 1},  {99, 1},  {108, 1},
                                         {120, 1}, {129, 1}, {138, 1}, {147, 1}, {159, 1}, {168, 1},
                                         {177, 1}, {186, 1}, {198, 1}}},
      {kKindGatling,
       Target::kGround,
       4,
       {{3, 1},
        {16, 1},
        {29, 1},
        {42, 1},
        {55, 1},
        {68, 1},
        {81, 1},
        {94, 1},
        {107, 1},
        {120, 1},
        {133, 1},
        {146, 1},
        {159, 1},
        {172, 1},
        {185, 1},
        {198, 1}}},
      {kKindAchilles, Target::kGround, 1, {{3, 1}, {172, 1}}},
      {kKindTopSentryG10, Target::kGround, 3, {{3, 1}, {92, 1}, {181, 1}}},
      {kKindTopSentryA20, Target::kAir, 0, {{3, 1}, {19, 1}, {35, 1}, {51, 1}, {177, 1}, {193, 1}}},
      {kKindTopSentryG30, Target::kGround, 3, {{3, 1}, {60, 1}, {117, 1}, {174, 1}}},
      {kKindTopSentryG40,
       Target::kGround,
       3,
       {{3, 1},
        {24, 1},
        {45, 1},
        {66, 1},
        {87, 1},
        {108, 1},
        {129, 1},
        {150, 1},
        {171, 1},
        {192, 1}}},
      // three barrels of six bursts each
      {kKindTopSentryG50,
       Target::kGround,
       4,
       {{3, 6}, {5, 6}, {7, 6}, {74, 6}, {76, 6}, {78, 6}, {145, 6}, {147, 6}, {149, 6}}},
  };
  for (const Case& c : cases) {
    Reset();
    CUnit* shooter = Make(c.type, 20, 20, 0);
    ASSERT_TRUE(shooter && shooter->m_Turret) << c.type;
    CUnitTurret& turret = *shooter->m_Turret;
    switch (c.target) {
      case Target::kGround:
        Make(kKindLightPanzer, 20, 20 + c.tilesBelow, 1);
        break;
      case Target::kAntiAir:
        Make(kKindLightAntiAir, 20, 20 + c.tilesBelow, 1);
        break;
      case Target::kAir:  // aimed at 200 px below, 400 px away on the ground
        Ufo(1, static_cast<int>(shooter->m_X), static_cast<int>(shooter->m_Y) + 400);
        break;
    }
    // Already pointing at the target, straight down.
    turret.m_Heading = turret.m_DesiredHeading = turret.m_Headings / 2;
    EXPECT_EQ(Run(shooter, 200), c.shots) << c.type;
    EXPECT_NE(turret.m_Target, 0u) << c.type;
  }
}

TEST_F(TurretTest, TurnsOneStepPerTurnDelayAndFiresOnlyWhenAligned) {
  CUnit* shooter = Make(kKindLightPanzer, 20, 40, 0);
  CUnit* target = Make(kKindLightPanzer, 20, 37, 1);  // straight up: heading 0
  CUnitTurret& turret = *shooter->m_Turret;
  ASSERT_EQ(turret.m_Heading, 15);
  std::map<int, int> shots = Run(shooter, 9);
  EXPECT_EQ(turret.m_Weapon.m_State, kWeaponAiming);
  EXPECT_EQ(turret.m_DesiredHeading, 0);
  EXPECT_EQ(turret.m_Heading, 13);  // steps on ticks 4 and 8
  // Only the search checks the range: a target that leaves it while the turret turns is still
  // fired at.
  target->m_Y -= 27 * 32;
  std::map<int, int> later = Run(shooter, 52, 10);
  shots.insert(later.begin(), later.end());
  EXPECT_EQ(shots, (std::map<int, int>{{61, 1}}));  // the 15th step on tick 60
  EXPECT_EQ(turret.m_Heading, 0);
}

TEST_F(TurretTest, LostTargetEndsAimingButNotTheBarrelsAlreadyFiring) {
  // Lost while turning: back to searching, nothing fired.
  CUnit* shooter = Make(kKindLightPanzer, 20, 20, 0);
  CUnit* target = Make(kKindLightPanzer, 20, 17, 1);
  Run(shooter, 5);
  ASSERT_EQ(shooter->m_Turret->m_Weapon.m_State, kWeaponAiming);
  g_GroundPosGrid.cells[MapCell(20, 17)] = 0;
  RemoveUnit(1, ObjectIdSlot(target->m_Id));
  EXPECT_TRUE(Run(shooter, 100).empty());
  EXPECT_EQ(shooter->m_Turret->m_Weapon.m_State, kWeaponIdle);
  EXPECT_EQ(shooter->m_Turret->m_Target, 0u);

  // Lost after the first of two firing barrels: the second still fires at the last aim point.
  Reset();
  shooter = Make(kKindHeavyArtillery, 20, 20, 0);
  target = Make(kKindLightPanzer, 20, 26, 1);
  CUnitTurret& turret = *shooter->m_Turret;
  turret.m_Heading = turret.m_DesiredHeading = 16;
  EXPECT_EQ(Run(shooter, 3), (std::map<int, int>{{3, 1}}));
  const int aimX = turret.m_TargetX, aimY = turret.m_TargetY;
  EXPECT_EQ(aimX, 20 * 32 + 16);
  EXPECT_EQ(aimY, 26 * 32 + 16);
  g_GroundPosGrid.cells[MapCell(20, 26)] = 0;
  RemoveUnit(1, ObjectIdSlot(target->m_Id));
  EXPECT_EQ(Run(shooter, 55, 4), (std::map<int, int>{{36, 1}}));
  EXPECT_EQ(turret.m_Target, 0u);
  EXPECT_EQ(turret.m_Weapon.m_State, kWeaponReloading);
  const CBullet* second = AllBullets().back();
  EXPECT_EQ(second->m_EndX, aimX);
  EXPECT_EQ(second->m_EndY, aimY);
  EXPECT_EQ(second->m_Target, 0u);
}

TEST_F(TurretTest, TrackingAimsAtEachKindOfTarget) {
  CUnit* shooter = Make(kKindLightPanzer, 20, 20, 0);
  CUnitTurret& turret = *shooter->m_Turret;
  turret.m_Weapon.m_State = kWeaponAiming;
  const int fromX = 20 * 32 + 16, fromY = 20 * 32 + 16 - 10;  // the mount

  // A building: the centre of its footprint.
  CBuilding* factory = Building(kKindLightFactory, 24, 14, 1);
  ASSERT_NE(factory, nullptr);
  turret.m_Target = factory->m_Id;
  turret.TrackTarget();
  const int bx = 24 * 32 + factory->m_Width * 16, by = 14 * 32 + factory->m_Height * 16;
  EXPECT_EQ(turret.m_TargetX, bx);
  EXPECT_EQ(turret.m_TargetY, by);
  EXPECT_EQ(turret.m_DesiredHeading, DirectionIndex(fromX, fromY, bx, by, 32));

  // A flying unit: aimed at its full hover, pointed at half of it.
  CUnit* advancer = Make(kKindAdvancer, 22, 20, 1);  // to the right
  advancer->m_HoverPhase = 0;                        // bob -6
  turret.m_Target = advancer->m_Id;
  turret.TrackTarget();
  const int ax = 22 * 32 + 16, ay = 20 * 32 + 16;
  EXPECT_EQ(turret.m_TargetX, ax);
  EXPECT_EQ(turret.m_TargetY, ay - 70);
  EXPECT_EQ(turret.m_DesiredHeading, DirectionIndex(fromX, fromY, ax, ay - 35, 32));
  EXPECT_NE(turret.m_DesiredHeading, DirectionIndex(fromX, fromY, ax, ay - 70, 32));

  // An air unit: its x offset and altitude.
  CUfo* bomber = Ufo(2, 100, 900);
  bomber->m_XOffset = 50;
  turret.m_Target = bomber->m_Id;
  turret.TrackTarget();
  EXPECT_EQ(turret.m_TargetX, 150);
  EXPECT_EQ(turret.m_TargetY, 700);
  EXPECT_EQ(turret.m_DesiredHeading, DirectionIndex(fromX, fromY, 150, 700, 32));

  // Gone: the target is dropped; the aim point stays.
  RemoveAirUnit(2, ObjectIdSlot(bomber->m_Id));
  turret.TrackTarget();
  EXPECT_EQ(turret.m_Target, 0u);
  EXPECT_EQ(turret.m_TargetX, 150);

  // A scanning turret neither tracks nor takes headings from outside but its own search's.
  turret.m_Weapon.m_State = kWeaponIdle;
  turret.m_Target = factory->m_Id;
  turret.m_DesiredHeading = 3;
  turret.TrackTarget();
  EXPECT_EQ(turret.m_DesiredHeading, 3);
  turret.SetIdleHeading(9);
  EXPECT_EQ(turret.m_DesiredHeading, 9);
  turret.m_Weapon.m_State = kWeaponReloading;
  turret.SetIdleHeading(12);
  EXPECT_NE(turret.m_DesiredHeading, 12);
}

TEST_F(TurretTest, NoSearchFlagAndDisabledWeaponKeepTheTurretIdle) {
  CUnit* shooter = Make(kKindLightPanzer, 20, 20, 0);
  Make(kKindLightPanzer, 20, 22, 1);
  CUnitTurret& turret = *shooter->m_Turret;
  for (int t = 0; t < 100; ++t)
    turret.Update(static_cast<int>(shooter->m_X), static_cast<int>(shooter->m_Y), 10, 10, true);
  EXPECT_EQ(turret.m_Target, 0u);
  EXPECT_EQ(turret.m_Weapon.m_State, kWeaponIdle);
  turret.m_Weapon.m_Enabled = 0;
  EXPECT_TRUE(Run(shooter, 100).empty());
  EXPECT_EQ(turret.m_Target, 0u);
  turret.m_Weapon.m_Enabled = 1;
  turret.m_Heading = turret.m_DesiredHeading = 16;
  EXPECT_EQ(Run(shooter, 3), (std::map<int, int>{{3, 1}}));
}

TEST_F(TurretTest, WeaponTickAndReloadDraw) {
  CWeapon w;
  w.Init(kKindLightPanzer, 0);
  w.SetReload(72, 14);
  EXPECT_EQ(w.m_Countdown, 72);
  SetSharedRandom({9});
  w.StartReload();  // 72 + 9 - 7
  EXPECT_EQ(w.m_Countdown, 74);
  EXPECT_EQ(w.m_State, kWeaponReloadArmed);
  EXPECT_EQ(g_SyncRandom, 0);  // one draw, wrapped
  w.m_State = kWeaponReloading;
  w.m_Countdown = 200;  // above twice the reload: back to the reload
  w.Tick();
  EXPECT_EQ(w.m_Countdown, 71);
  w.m_Countdown = 1;
  w.Tick();
  EXPECT_EQ(w.m_Countdown, 0);
  EXPECT_EQ(w.m_State, kWeaponIdle);
  // State 5 counts down without leaving; a disabled weapon does nothing.
  w.m_State = kWeaponCountdown;
  w.m_Countdown = 1;
  w.Tick();
  EXPECT_EQ(w.m_State, kWeaponCountdown);
  EXPECT_EQ(w.m_Countdown, 0);
  w.m_Enabled = 0;
  w.m_State = kWeaponReloading;
  w.m_Countdown = 5;
  w.Tick();
  EXPECT_EQ(w.m_Countdown, 5);
}

class TurretDrawTest : public TurretTest {
 protected:
  void SetUp() override {
    TurretTest::SetUp();
    g_ScreenWidth = g_ViewWidth = kW;
    g_ScreenHeight = kH;
    g_ViewX = g_ViewY = 0;
    g_PixelFormat = kPixelFormat565;
    AllocateMasks(kW, kH);
    g_SavedRects.RemoveAll();
  }
  void TearDown() override {
    for (SpriteFrame*& f : g_TurretSpritesBlue) f = nullptr;
    for (SpriteFrame*& f : g_TurretSpritesGreen) f = nullptr;
    for (SpriteFrame*& f : g_MuzzleFlashSprites) f = nullptr;
    g_SavedRects.RemoveAll();
    FreeMasks();
    TurretTest::TearDown();
  }
  static SpriteFrame* AsFrame(mkdata::Bytes& bytes) {
    return reinterpret_cast<SpriteFrame*>(bytes.data());
  }
  static constexpr int kW = 120, kH = 100;
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kW * kH, 0);
  // 4 x 4 squares with the hot spot in the middle.
  mkdata::Bytes blue = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 2, 2, 0x001F));
  mkdata::Bytes green = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 2, 2, 0x07E0));
  mkdata::Bytes flash = mkdata::SpriteFrameBytes(mkdata::SolidFrame(2, 2, 1, 1, 0xF800));
};

TEST_F(TurretDrawTest, FrameOfGroupAndHeadingFromTheSideSetWithFlashWhileFiring) {
  CUnit* gunTop = Make(kKindTopSentryG40, 1, 1, 1);  // set 16, flash set 6, mount dy -17
  CUnitTurret& turret = *gunTop->m_Turret;
  turret.m_Heading = 5;
  // Idle: group 0; firing barrel 2: group 1, flash frame 1.
  g_TurretSpritesGreen[16 * kTurretFrames + 5] = AsFrame(green);
  g_TurretSpritesBlue[16 * kTurretFrames + 5] = AsFrame(blue);
  g_TurretSpritesGreen[16 * kTurretFrames + 32 + 5] = AsFrame(green);
  g_MuzzleFlashSprites[6 * kFireFrames + 32 + 5] = AsFrame(flash);
  const int x = 50, y = 60;
  auto at = [&](int px, int py) { return pixels[py * kW + px]; };

  turret.Draw(x, y, false, kW, pixels.data());
  EXPECT_EQ(at(50, 43), 0x07E0);  // the green square around (50, 60 - 17)
  EXPECT_EQ(at(50, 46), 0);
  turret.Draw(x, y, true, kW, pixels.data());  // the blue frame added
  EXPECT_EQ(at(50, 43), 0x07FF);
  RECT rect;
  turret.GetRect(rect);
  EXPECT_EQ(rect.left, -2);
  EXPECT_EQ(rect.top, -19);
  EXPECT_EQ(rect.right, 2);
  EXPECT_EQ(rect.bottom, -15);

  // No flash while idle or on a barrel without one.
  turret.DrawMuzzleFlash(x, y, kW, pixels.data());
  turret.SaveFlashBackground(x, y);
  EXPECT_EQ(g_SavedRects.GetSize(), 0);
  turret.m_Firing = 1;
  turret.m_BarrelIndex = 2;
  std::fill(pixels.begin(), pixels.end(), 0);
  turret.Draw(x, y, false, kW, pixels.data());
  turret.DrawMuzzleFlash(x, y, kW, pixels.data());
  EXPECT_EQ(at(50, 43), 0xF800 | 0x07E0);
  turret.SaveFlashBackground(x, y);
  ASSERT_EQ(g_SavedRects.GetSize(), 1);
  EXPECT_EQ(g_SavedRects[0].left, 49);
  EXPECT_EQ(g_SavedRects[0].top, 42);
  // A frame the set lacks draws nothing.
  turret.m_Heading = 6;
  std::fill(pixels.begin(), pixels.end(), 0);
  turret.Draw(x, y, true, kW, pixels.data());
  turret.DrawMuzzleFlash(x, y, kW, pixels.data());
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), kW * kH);
}

}  // namespace
