/*
 * Takes a killed unit from its death effects to its removal. Destroy adds explosions, may throw
 * the turret as a bullet and returns true just when a wreck remains, with the wreck's value stored
 * in m_WreckWeight. UpdateDying runs m_DyingCountdown down, sizes the final burst by that value
 * and returns false once the time is up. Remove notes where an Advancer was lost, frees the grid
 * cell and drops turret and chassis.
 */
#include "app/game_clock.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "display/sprite_sets.h"
#include "net/net_exchange.h"
#include "sound/audio.h"

namespace {

constexpr int kExplosionSound = 27;
constexpr int kLostAdvancersKept = 5;
// Below this many ticks left a wreck makes its final explosions.
constexpr int kWreckBurstTicks = 30;

// The two values of a weight: the thrown turret's bullet and the wreck.
struct WeightValues {
  int spread;  // the turret lands spread + SyncRandom(spread) px away on each axis
  int bullet;
  int wreck;
};
// An unknown weight yields zeros, so no spread is drawn and a thrown turret lands on the spot. The
// wreck values must stay distinct, because UpdateDying recognises the weight by them.
WeightValues ValuesOf(int weight) {
  switch (weight) {
    case kWeightLight:
      return {30, 2, 2};
    case kWeightMedium:
      return {40, 2, 3};
    case kWeightHeavy:
      return {60, 3, 4};
    default:
      return {0, 0, 0};
  }
}

// One death explosion; r1 (y) is drawn before r2 (x).
void AddDeathExplosion(CArray<AnimSprite*>& list, int x, int y) {
  // Separate statements fix the order of the draws; as arguments of one call C++ would leave it
  // open. Taking off 15 centres the range: a draw of 20 lands 5 px right or below.
  const int r1 = SyncRandom(30);
  const int r2 = SyncRandom(30);
  auto* anim = new AnimSprite;
  anim->Init(x + r2 - 15, y + r1 - 15, 3, SpriteSet("extras\\bigexplo\\e_unit2"), 0, 29, 1, 1);
  anim->m_DrawMode = kDrawAdditive;
  list.Add(anim);
}

void AddWreckExplosion(int x, int y, int set) {
  const int r1 = SyncRandom(30);
  const int r2 = SyncRandom(30);
  auto* anim = new AnimSprite;
  anim->InitExplosion(x + r2 - 15, y + r1 - 15, set);
  g_AnimSpritesB.Add(anim);
}

}  // namespace

bool CUnit::Destroy() {
  const int x = static_cast<int>(m_X), y = static_cast<int>(m_Y);
  // The bomb just leaves a blast bullet and returns before the dying state is set up.
  if (m_Type == kKindRogonBomb) {
    auto* blast = new CBullet;
    blast->Init(kBulletRogonChain, 0, x, y, x + 20, y + 20, m_Side);
    RegisterBullet(blast, g_GameTime, 0);
    return false;
  }

  m_DyingCountdown = kWreckTicks;
  // Stays -1 unless a wreck is left; -1 matches no weight in UpdateDying.
  m_WreckWeight = -1;
  m_BurstsDone = 0;
  if (m_Chassis) {
    // With its own position as destination the chassis has nowhere left to go.
    m_Chassis->m_DestX = m_X;
    m_Chassis->m_DestY = m_Y;
  }

  // A gun top's sentry keeps no link back to it: nothing to clear there.
  if (IsGunTopType(m_Type)) return false;

  const int hover = m_Flying ? m_HoverHeight : 0;
  if (m_Type == kKindAdvancer) {
    for (int i = 0; i < 4; ++i) AddDeathExplosion(g_AnimSpritesA, x, y + hover);
  } else {
    AddDeathExplosion(g_AnimSpritesB, x, y + hover);
    AddDeathExplosion(g_AnimSpritesB, x, y + hover);
    auto* flash = new AnimSprite;
    flash->Init(x, y + 7, 5, SpriteSet("extras\\newvrak"), 0, 20, 1, 0);
    g_AnimSpritesB.Add(flash);
    AddDeathExplosion(g_AnimSpritesB, x, y + hover);
    AddDeathExplosion(g_AnimSpritesB, x, y + hover);
  }

  g_Audio.PlayExplosion(kExplosionSound, x, y, false, false);

  const UnitTypeRow* row = FindUnitType(m_Type);
  const WeightValues weight = ValuesOf(row ? row->weight : kWeightNone);
  int dx = 0, dy = 0;
  if (weight.spread) {
    // a and c choose the signs: with spread 30, a = 0 and b = 12 give dx = -42.
    const int a = SyncRandom(2);
    const int b = SyncRandom(static_cast<uint16_t>(weight.spread));
    const int c = SyncRandom(2);
    const int d = SyncRandom(static_cast<uint16_t>(weight.spread));
    dx = (2 * a - 1) * (b + weight.spread);
    dy = (2 * c - 1) * (d + weight.spread);
  }

  // The draws above come before this test, so a net client makes them too, although it throws no
  // turret.
  if (m_Turret && m_Turret->m_TurretSet >= 0 && m_Turret->m_TurretSet <= 14 &&
      !IsNetClient(g_LocalPlayer)) {
    auto* thrown = new CBullet;
    thrown->Init(m_Side == 0 ? kBulletTurretBlue : kBulletTurretGreen, 40, x,
                 y + m_Turret->m_MountDy, x + dx, y + dy, m_Side);
    // Both fields are set before RegisterBullet, which may delete the bullet when the table is
    // full.
    thrown->m_PictureSet = m_Turret->m_TurretSet;
    thrown->m_Reserved1 = weight.bullet;
    RegisterBullet(thrown, g_GameTime, 0);
  }

  if (m_Type == kKindAdvancer) return false;

  const int bodyY = y + (m_Chassis ? m_Chassis->m_DrawOffsetY : (row ? row->bodyYOffset : 0));
  auto* smoke = new Smoke;
  smoke->Init(x, bodyY, 0, 0, 20, 5);
  g_SmokeList.Add(smoke);
  for (int i = 0; i < 3; ++i) {
    const int s1 = SyncRandom(20);
    const int s2 = SyncRandom(20);
    auto* fire = new AnimSprite;
    fire->InitFire(x + s2 - 10, bodyY + s1 - 10);
    g_AnimSpritesC.Add(fire);
  }

  if (m_Chassis && HasWreckSprites()) {
    m_WreckWeight = weight.wreck;
    return true;
  }
  return false;
}

bool CUnit::HasWreckSprites() const {
  const int kind = m_Chassis->m_ChassisKind, heading = m_Chassis->m_Heading;
  if (kind < 0 || kind >= kChassisSets || heading < 0 || heading >= kChassisSmokeFrames)
    return false;
  // Both colours are required whatever the side. Shadows are spaced kChassisFrames per kind and
  // the coloured sets kChassisSmokeFrames, so the two indexes differ.
  return g_ChassisSmokeShadows[kind * kChassisFrames + heading] &&
         g_ChassisSmokeBlue[kind * kChassisSmokeFrames + heading] &&
         g_ChassisSmokeGreen[kind * kChassisSmokeFrames + heading];
}

bool CUnit::UpdateDying() {
  m_DyingCountdown -= g_StepsThisFrame;
  // One frame can take off several ticks and jump over a value, hence a test for less than 30 plus
  // a flag: 31 minus 2 steps is 29 and bursts, once.
  if (!m_BurstsDone && m_DyingCountdown < kWreckBurstTicks) {
    const int x = static_cast<int>(m_X), y = static_cast<int>(m_Y);
    if (m_WreckWeight == ValuesOf(kWeightHeavy).wreck) {
      AddWreckExplosion(x, y, kExplosionBig);
      AddWreckExplosion(x, y, kExplosionMedium);
      AddWreckExplosion(x, y, kExplosionMedium);
    } else if (m_WreckWeight == ValuesOf(kWeightMedium).wreck) {
      AddWreckExplosion(x, y, kExplosionMedium);
      AddWreckExplosion(x, y, kExplosionMedium);
    } else if (m_WreckWeight == ValuesOf(kWeightLight).wreck) {
      AddWreckExplosion(x, y, kExplosionMedium);
    }
    // Added for every weight, so the total equals the wreck value: heavy 3 + 1 = 4, medium 3,
    // light 2. With no weight matched it is the sole explosion.
    AddWreckExplosion(x, y, kExplosionMedium);
    m_BurstsDone = 1;
  }
  return m_DyingCountdown >= 0;
}

void CUnit::Remove() {
  if (m_Type == kKindAdvancer && m_Side >= 0 && m_Side < kMaxSides) {
    CArray<int32_t>& lossX = g_AdvancerLossX[m_Side];
    CArray<int32_t>& lossY = g_AdvancerLossY[m_Side];
    lossX.Add(static_cast<int32_t>(m_X / 32));
    lossY.Add(static_cast<int32_t>(m_Y / 32));
    // Both lists are trimmed alike so that an index names the same loss in each; the sixth loss
    // pushes out the first.
    if (lossX.GetSize() > kLostAdvancersKept) lossX.RemoveAt(0);
    if (lossY.GetSize() > kLostAdvancersKept) lossY.RemoveAt(0);
  }
  if (const int cell = PositionCell(); cell >= 0) PositionGrid().cells[cell] = 0;
  m_Turret.reset();
  m_Chassis.reset();
}
