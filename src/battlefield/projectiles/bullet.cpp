/*
 * Moves bullets along paths worked out at launch. Init fills the fields from the kind table,
 * Launch builds the path and places the bullet on it, and each Update turns the game time passed
 * into a number of path points to advance, leaving trails and stepping the picture. Update returns
 * false once the bullet is finished. The Rogon chain has no path: it stays in place while
 * UpdateChain sets off blasts around it. The speed-step, ring and debris tables must be filled
 * beforehand.
 */
#include "battlefield/projectiles/bullet.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_clock.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/projectiles/bullet_kinds.h"
#include "battlefield/units/unit.h"
#include "frontend/menu_main.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CBullet, kBulletSchema)

namespace {

// speed, trail period, frames, frame delay, explosion set, impact sound
constexpr BulletKindRow kNone{0, 0, 1, 1000, -1, -1};
// Indexed by kind, so the kNone rows keep later rows in place. A trail period of 0 means no trail.
constexpr BulletKindRow kKinds[kBulletKinds] = {
    kNone,
    {360, 4, 1, 1000, 1, 20},   // 1 missile
    {180, 0, 1, 1000, 0, -1},   // 2 sentry shell
    {180, 8, 1, 1000, 5, 21},   // 3 light shell
    {120, 4, 1, 1000, 6, 21},   // 4 heavy shell
    kNone,                      // 5
    {1800, 0, 1, 1000, 1, 22},  // 6 panzer shot
    {1800, 0, 1, 1000, 0, 22},  // 7 gatling shot
    kNone,                      // 8
    {180, 6, 1, 1000, -1, -1},  // 9 flame
    {60, 0, 4, 4, -1, -1},      // 10 satellite laser
    {210, 0, 4, 5, 4, -1},      // 11 plasma
    kNone,                      // 12
    {30, 0, 16, 2, -1, -1},     // 13 debris
    {60, 0, 1, 1000, -1, -1},   // 14 debris without a picture
    {30, 0, 16, 3, 2, 28},      // 15 thrown turret, blue
    {30, 0, 16, 3, 2, 28},      // 16 thrown turret, green
    {360, 0, 1, 1000, -1, 26},  // 17 tripler shot
    {30, 0, 1, 1000, -1, -1},   // 18 bomb
    {60, 0, 1, 1000, -1, -1},   // 19 repair ray
    {60, 2, 1, 1000, -1, -1},   // 20 upgrade ray
    {60, 0, 1, 1000, -1, -1},   // 21 capture ray
    {20, 0, 178, 1, -1, -1},    // 22 wreck smoke puff
    kNone,                      // 23
    {240, 10, 16, 2, 2, 70},    // 24 medium meteor
    {240, 5, 16, 2, 2, 70},     // 25 small meteor
    {150, 0, 8, 2, -1, 67},     // 26 fighter missile
    {600, 5, 1, 1000, -1, -1},  // 27 light special
    {600, 0, 19, 2, -1, -1},    // 28 medium special
    {300, 0, 1, 1000, -1, -1},  // 29 heavy special
    {300, 0, 1, 1000, -1, -1},  // 30 Achilles
    {600, 2, 1, 1000, -1, -1},  // 31 Advancer gun
    {720, 4, 1, 1000, -1, -1},  // 32 menu lights
    {360, 0, 1, 1000, -1, -1},  // 33 menu laser
    {210, 0, 1, 1000, -1, -1},  // 34 Cougar
    {100, 0, 1, 1000, -1, -1},  // 35 Rogon chain
};

// The wreck smoke starts at this frame and skips every frame number divisible by 3.
constexpr int kSmokeFirstFrame = 10;
// Kind 35 blasts within this many rings of the ring-offset table around the bomb.
constexpr int kChainRings = 7;
// More pixels than any path or chain can use; keeps the sums far from overflowing.
constexpr int kMaxPixelsPerUpdate = 1 << 20;

// Sum of the speed-step entries of `speed` for every tick from `from` up to, not including,
// the current game time.
int PixelsSince(const CGameTime& from, int speed) {
  const int row = std::clamp(speed, 0, kLastBulletSpeedRow);
  // From second 10, tick 50 to second 12, tick 5 is 120 - 45 = 75 ticks: one whole second, then 15
  // entries, 50 to 59 and 0 to 4.
  int64_t ticks = (static_cast<int64_t>(g_GameTime.seconds) - from.seconds) * 60 +
                  (g_GameTime.tick - from.tick);
  if (ticks <= 0) return 0;
  int64_t sum = 0;
  // The double remainder brings a negative tick into 0 to 59 as well, so it can index the row.
  int tick = ((from.tick % 60) + 60) % 60;
  // Whole seconds cover every entry of the row once.
  if (ticks >= 60) {
    int second = 0;
    for (int t = 0; t < 60; ++t) second += g_SpeedSteps[row][t];
    sum = std::min<int64_t>(ticks / 60 * second, kMaxPixelsPerUpdate);
    ticks %= 60;
  }
  for (; ticks > 0; --ticks, tick = (tick + 1) % 60) sum += g_SpeedSteps[row][tick];
  return static_cast<int>(std::min<int64_t>(sum, kMaxPixelsPerUpdate));
}

// The ring-offset table read as one flat sequence of 16-bit values.
int RingValue(int k) {
  // Even k is the first value of a pair, odd k the second: k = 5 reads row 2, column 1. Out of
  // range gives 0, which lets UpdateChain read k + 1 without its own check.
  return k >= 0 && k < 2 * kRingPairs ? g_RingOffsets[k / 2][k % 2] : 0;
}

}  // namespace

const BulletKindRow& BulletKindOf(int kind) {
  // Kind 0 and unknown kinds get the empty row: speed 0, one frame, no explosion and no sound.
  return kind > 0 && kind < kBulletKinds ? kKinds[kind] : kKinds[0];
}

const BulletSprites& GetBulletSprites() {
  // Built on the first call, not at program start, and kept until exit, so frame pointers handed
  // to animations stay valid.
  static const BulletSprites sprites;
  return sprites;
}

// The new animation goes into g_AnimSpritesB; callers use the returned pointer just to adjust it,
// as the smoke trails do with the draw mode, and must not delete it.
AnimSprite* AddBulletAnimation(int x, int y, int delay, SpriteFrame* const* set, int first, int end,
                               int repeat) {
  auto* anim = new AnimSprite;
  anim->Init(x, y, delay, set, first, end, repeat, 1);
  anim->m_DrawMode = kDrawAdditive;
  g_AnimSpritesB.Add(anim);
  return anim;
}

// Resets everything but the path and the launch time. Id, target, the pending flag and any variant
// or speed taken from elsewhere must therefore be set after this call, and Launch must follow once
// start and end are final.
void CBullet::Init(int kind, int damage, int startX, int startY, int endX, int endY, int side) {
  const BulletKindRow& row = BulletKindOf(kind);
  m_X = m_StartX = startX;
  m_Y = m_StartY = startY;
  m_EndX = endX;
  m_EndY = endY;
  m_Kind = kind;
  m_Damage = damage;
  m_Side = side;
  m_Speed = row.speed;
  m_Reserved1 = kind == kBulletDebris ? 1 : -1;
  m_Variant = 0;
  // The random parts, in this order: speed, then picture variant.
  if (kind == kBulletDebris) {
    m_Speed += SyncRandom(60);
    m_Variant = SyncRandom(2);
  } else if (kind == kBulletDebrisFast) {
    m_Speed += SyncRandom(30);
  } else if (kind == kBulletMenuLights) {
    m_Speed += LocalRandom(120);
  }
  // Counted in path points, not array entries: the capture ray's 5 becomes path index 10 in
  // ComputePath.
  m_StartOffset = kind == kBulletSentryShell ? SyncRandom(5) : kind == kBulletCaptureRay ? 5 : 0;
  // The 100 is a filler for kinds without a trail; Update checks the table's period and never
  // counts it down for them.
  m_TrailPeriod = row.trailPeriod > 0 ? row.trailPeriod : 100;
  m_TrailCountdown = m_TrailPeriod;
  m_Frame = kind == kBulletWreckSmoke ? kSmokeFirstFrame : 0;
  m_FrameCount = row.frameCount;
  m_FrameDelay = row.frameDelay;
  m_FrameCountdown = row.frameCount > 1 ? row.frameDelay : 1;
  m_Height = BulletFalls(kind) ? endY : 0;
  m_PathIndex = m_PathEnd = 0;
  m_Heading = 0;
  m_PictureSet = 0;
  m_Target = 0;
  m_Id = 0;
  m_FirstUpdatePending = 0;
  m_Sent = 0;
  m_RaySoundPlayed = 0;
  m_ChainBudget = kind == kBulletRogonChain ? kRogonChainBudget : 0;
  m_ChainStep = 0;
  for (int i = 0; i < kBulletSparks; ++i) m_SparkDx[i] = m_SparkDy[i] = m_SparkFrame[i] = 0;
  switch (kind) {
    case kBulletRepairRay:
      // For the three rays m_Variant is the number of sparks, so it must not exceed kBulletSparks.
      m_Variant = 5;
      for (int i = 0; i < m_Variant; ++i) {
        m_SparkDx[i] = LocalRandom(30) - 15;
        m_SparkDy[i] = LocalRandom(20) - 10;
        m_SparkFrame[i] = LocalRandom(3);
      }
      break;
    case kBulletUpgradeRay:
      m_Variant = 2;
      for (int i = 0; i < m_Variant; ++i) {
        m_SparkDx[i] = LocalRandom(20) - 10;
        m_SparkDy[i] = LocalRandom(20) - 10;
      }
      break;
    case kBulletCaptureRay:
      m_Variant = 12;
      for (int i = 0; i < m_Variant; ++i) {
        // The twelve sparks form a column going up from 0 to -11. Spark 10 has frame 4, sparks 9
        // and 11 frame 0, the rest a random one.
        m_SparkDy[i] = -i;
        m_SparkFrame[i] = i == 10 ? 4 : i >= 9 ? 0 : LocalRandom(2);
      }
      break;
    case kBulletAdvancerGun:
      m_Variant = side == 0 ? 1 : 3;
      break;
    default:
      break;
  }
  // These sounds play from Init at the start point, so merely initialising such a bullet is
  // audible.
  if (kind == kBulletMediumSpecial || kind == kBulletHeavySpecial || kind == kBulletAdvancerGun) {
    const int sound = kind == kBulletMediumSpecial ? 8 : kind == kBulletHeavySpecial ? 9 : 56;
    g_Audio.PlaySfx(sound, startX, startY, true, false);
  }
}

// Places the bullet on its first path point, after any start offset. With an empty path, as for
// the Rogon chain, it stays at the start position.
void CBullet::Launch() {
  ComputePath(m_StartX, m_StartY, m_EndX, m_EndY, m_StartOffset);
  if (m_PathIndex + 1 < m_PathEnd) {
    m_X = m_Path[m_PathIndex];
    m_Y = m_Path[m_PathIndex + 1];
    if (BulletArcs(m_Kind)) m_Height = m_Heights[m_PathIndex / 2];
  }
}

// m_Path holds x and y alternately while m_Heights has one entry per point, hence the division of
// m_PathIndex by 2 wherever a height is read.
void CBullet::ComputePath(int x0, int y0, int x1, int y1, int offset) {
  if (m_Kind == kBulletMissile) m_Heading = DirectionIndex(x0, y0, x1, y1, 32);
  int n = 0;
  if (m_Kind == kBulletDebris || m_Kind == kBulletDebrisFast) {
    // Debris ignores the end point: it takes one of the shared paths, relative to the start, with
    // heights already worked into y.
    const DebrisPath& debris = g_DebrisPaths[SyncRandom(kDebrisPaths)];
    n = std::clamp(debris.count, 0, kMaxDebrisPoints);
    for (int j = 0; j < n; ++j) {
      m_Path[2 * j] = x0 + debris.points[j][0];
      m_Path[2 * j + 1] = y0 + debris.points[j][1];
      m_Heights[j] = debris.heights[j];
    }
  } else if (m_Kind != kBulletRogonChain) {
    n = BulletLinePoints(x0, y0, x1, y1, kMaxBulletPathPoints, [&](int j, int x, int y) {
      m_Path[2 * j] = x;
      m_Path[2 * j + 1] = y;
      m_Heights[j] = 0;
    });
    // A path cut at its last point ends short of the target and flies straight.
    const bool cut = n == kMaxBulletPathPoints;
    const int k = m_Kind;
    if (!cut && (k == 2 || k == 3 || k == 4 || k == 15 || k == 16)) {
      for (int j = 0; j < n; ++j) {
        // With n = 100 and j = 50 a shell is 25 high, a heavy shell 25 * 20 / 13 = 38 and a thrown
        // turret 100.
        int h = j - j * j / n;
        if (k == kBulletHeavyShell) h = h * 20 / 13;
        if (k == kBulletTurretBlue || k == kBulletTurretGreen) h = 4 * j - 4 * j * j / n;
        m_Heights[j] = h;
        // The path keeps the raised screen position, so the point on the ground below is y plus
        // the height.
        m_Path[2 * j + 1] -= h;
      }
    }
  }
  m_PathEnd = 2 * n;
  // An offset beyond the path is dropped: 4 points with offset 5 start at index 0.
  m_PathIndex = 2 * offset < m_PathEnd && offset > 0 ? 2 * offset : 0;
}

// Returns false when the flight or the smoke has ended; the impact itself is not carried out here.
bool CBullet::Update() {
  // With the pending flag set, time is counted from the launch, so a bullet that starts late
  // catches up in one update. Later updates count from the previous game time.
  const CGameTime from = m_FirstUpdatePending ? m_LaunchTime : g_PrevGameTime;
  m_FirstUpdatePending = 0;
  const int pixels = PixelsSince(from, m_Speed);
  // Picture frames are not stepped either in an update without movement.
  if (pixels == 0) return true;
  if (m_Kind == kBulletRogonChain) return UpdateChain(pixels);
  // A bomb gains speed by the pixels it falls. The step was computed above, so the gain counts
  // from the next update on.
  if (m_Kind == kBulletBomb) m_Speed = std::min(m_Speed + pixels, kLastBulletSpeedRow);
  const int trail = BulletKindOf(m_Kind).trailPeriod;
  const bool arcs = BulletArcs(m_Kind);
  for (int p = 0; p < pixels; ++p) {
    if (m_PathIndex + 1 >= m_PathEnd) return false;
    if (arcs) m_Height = m_Heights[m_PathIndex / 2];
    m_X = m_Path[m_PathIndex];
    m_Y = m_Path[m_PathIndex + 1];
    m_PathIndex += 2;
    // The position is set before this test, so a finished bullet stands on its last path point.
    if (m_PathIndex >= m_PathEnd) return false;
    if (trail > 0 && --m_TrailCountdown <= 0) {
      const bool half = m_Kind == kBulletMissile || m_Kind == kBulletHeavyShell;
      // Missiles and heavy shells with period 4 leave the first puff after 4 points and further
      // ones every 2.
      m_TrailCountdown = half ? m_TrailPeriod / 2 : m_TrailPeriod;
      AddTrail();
    }
  }
  if (m_Kind == kBulletTriplerShot) {
    // The frame follows the distance flown, not time. Index - 2 is the current point and 20
    // entries are 10 points: point 45 gives 90 / 20 = 4. The bomb below changes every 25 points.
    m_Frame = std::min((m_PathIndex - 2) / 20, 19);
    return true;
  }
  if (m_Kind == kBulletBomb) {
    m_Frame = std::min((m_PathIndex - 2) / 50, 8);
    return true;
  }
  // Other pictures advance by game steps, independent of the pixels moved.
  for (int t = 0; t < g_StepsThisFrame; ++t) {
    if (--m_FrameCountdown > 0) continue;
    m_FrameCountdown = m_FrameDelay;
    // Leaving a multiple of 3 steps over the next frame: 10, 11, 12, 14, 15, 17.
    if (m_Kind == kBulletWreckSmoke && m_Frame % 3 == 0) ++m_Frame;
    if (++m_Frame < m_FrameCount) continue;
    m_Frame = 0;
    // The smoke plays once and ends the bullet; other pictures start again at frame 0.
    if (m_Kind == kBulletWreckSmoke) return false;
  }
  return true;
}

// Adds the trail picture at the bullet's current position. Kinds without a case leave nothing,
// even if their row has a period.
void CBullet::AddTrail() {
  const BulletSprites& s = GetBulletSprites();
  switch (m_Kind) {
    case kBulletMissile: {
      const int dx = LocalRandom(5) - 2;
      const int dy = LocalRandom(5) - 2;
      AddBulletAnimation(m_X + dx, m_Y + dy, 1, s.missileSmoke.Frames(), 0, 32)->m_DrawMode =
          kDrawSubtractQuarter;
      break;
    }
    case kBulletLightShell:
      AddBulletAnimation(m_X, m_Y, 2, s.missileSmoke.Frames(), 4, 32)->m_DrawMode =
          kDrawSubtractQuarter;
      break;
    case kBulletHeavyShell:
      AddBulletAnimation(m_X, m_Y, 2, s.missileSmoke.Frames(), 0, 32)->m_DrawMode =
          kDrawSubtractQuarter;
      break;
    case kBulletFlame:
      AddBulletAnimation(m_X, m_Y, 5, s.blastVerySmall.Frames(), 16, 22);
      break;
    case kBulletUpgradeRay:
      // Uses the two offsets drawn in Init, so the sparks form two steady lines along the ray.
      for (int i = 0; i < 2; ++i)
        AddBulletAnimation(m_X + m_SparkDx[i], m_Y + m_SparkDy[i], 11, s.sparksYellow.Frames(), 0,
                           1);
      break;
    case kBulletMeteorMedium:
    case kBulletMeteorSmall: {
      const bool medium = m_Kind == kBulletMeteorMedium;
      const int spread = medium ? 5 : 3;
      // A medium meteor draws from 11 values and subtracts 5, which centres the scatter on the
      // meteor.
      const int dx = LocalRandom(2 * spread + 1) - spread;
      const int dy = LocalRandom(2 * spread + 1) - spread;
      AddBulletAnimation(m_X + dx, m_Y + dy, medium ? 2 : 1,
                         (medium ? s.meteorMediumSmoke : s.meteorSmallSmoke).Frames(), 0, 42);
      break;
    }
    case kBulletLightSpecial:
      AddBulletAnimation(m_X, m_Y, 1, s.sparksBlue.Frames(), 4, 6, 3);
      break;
    case kBulletAdvancerGun:
      AddBulletAnimation(m_X, m_Y, 1, (m_Side == 0 ? s.sparksBlue : s.sparksGreen).Frames(), 0, 1,
                         15);
      break;
    case kBulletMenuLights:
      AddBulletAnimation(m_X, m_Y, 1, g_MenuLightSprites.Frames(), 0, 14);
      break;
    default:
      break;
  }
}

// Each step costs one from the budget and sets off one blast; one always stays over, and unused
// budget carries on to the next update. Returns false when the rings are used up.
bool CBullet::UpdateChain(int pixels) {
  m_ChainBudget = std::min(m_ChainBudget + pixels, kMaxPixelsPerUpdate);
  while (m_ChainBudget > 1) {
    --m_ChainBudget;
    const int k = ++m_ChainStep;
    // kept on purpose: the step walks the flat table one value at a time, so its dx and dy
    // pairs overlap.
    if (k >= g_RingEnd[kChainRings]) return false;
    // Ring values count tiles of 32 pixels; 16 adds half a tile. Step 1 takes x from the second
    // value of pair 0 and y from the first of pair 1.
    const int x = m_X + 32 * RingValue(k) + 16;
    const int y = m_Y + 32 * RingValue(k + 1) + 16;
    // Sounds at steps 1, 18, 35 and so on, not at each blast.
    if (k % 17 == 1) g_Audio.PlayExplosion(LocalRandom(4) == 1 ? 67 : 19, x, y, false, false);
    const int dy = LocalRandom(32) - 16;
    const int dx = LocalRandom(32) - 16;
    AddBulletAnimation(x + dx, y + dy, 3, GetBulletSprites().chainBlast.Frames(), 0, 29);
    // Damage falls by one per step, from 369 at step 1. It uses the exact point; the random shift
    // above moves just the picture.
    BlastDamage(x, y, 370 - k, m_Side, kBulletRogonChain);
  }
  return true;
}

void CBullet::PlayRaySound() {
  const int sound = m_Kind == kBulletRepairRay    ? 57
                    : m_Kind == kBulletUpgradeRay ? 58
                    : m_Kind == kBulletCaptureRay ? 53
                                                  : -1;
  // Other kinds return with m_RaySoundPlayed unchanged.
  if (sound < 0) return;
  g_Audio.PlaySfx(sound, m_X, m_Y, false, false);
  m_RaySoundPlayed = 1;
}
