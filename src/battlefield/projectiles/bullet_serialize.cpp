// The bullet's savegame record: schema 3, magic 0x5D2A; int32 x, y, height, path index, path
// end, trail countdown, trail period, heading, kind, reserved 1, damage, speed, reserved 2,
// frame, frame count, frame countdown, frame delay, picture set, reserved 3, target, side,
// variant, chain budget, chain step; per spark dx, dy, frame; the heights (path end / 2); the
// path values from the path index to path end - 1. From schema 2: id, start x, y, end x, y,
// start offset, launch seconds, launch tick, sent, byte first update pending. From schema 3:
// byte ray sound played.
#include <initializer_list>
#include <memory>

#include "battlefield/projectiles/bullet.h"
#include "battlefield/projectiles/bullet_kinds.h"
#include "battlefield/record_io.h"
#include "display/sprite_sets.h"

namespace {

using record::InRange;
using record::Io;
using record::Refuse;

// Positions, heights and amounts beyond this would overflow the distances and sums made
// with them.
constexpr int kFar = 1 << 20;
// The largest frame table a bullet draws from ("specials\fighter_smoke").
constexpr int kMaxBulletFrames = 200;
// The spark sets hold 20 frames.
constexpr int kSparkFrames = 20;

void Near(int32_t v) {
  if (!InRange(v, -kFar, kFar)) Refuse();
}

// The path end is read before the path values that it counts.
void CheckPathBounds(const CBullet& b) {
  if (b.m_PathEnd < 0 || b.m_PathEnd > 2 * kMaxBulletPathPoints || b.m_PathEnd % 2 != 0 ||
      b.m_PathIndex < 0 || b.m_PathIndex > b.m_PathEnd || b.m_PathIndex % 2 != 0)
    Refuse();
}

// Refuses what the bullet's operations would use as an index out of range or would overflow.
void Check(const CBullet& b) {
  if (!InRange(b.m_Kind, 1, kBulletKinds - 1) || !InRange(b.m_Speed, 0, kLastBulletSpeedRow) ||
      !InRange(b.m_Side, 0, kMaxSides - 1) || !InRange(b.m_Heading, 0, 31) ||
      !InRange(b.m_Frame, 0, kMaxBulletFrames - 1) || !InRange(b.m_Variant, 0, kBulletSparks) ||
      !InRange(b.m_PictureSet, 0, kBoomSets - 1) || !InRange(b.m_Damage, 0, kFar) ||
      !InRange(b.m_ChainBudget, 0, kFar) || !InRange(b.m_ChainStep, 0, kFar) ||
      !InRange(b.m_LaunchTime.tick, 0, 59) || !InRange(b.m_LaunchTime.seconds, 0, 1 << 30))
    Refuse();
  for (const int32_t v : {b.m_X, b.m_Y, b.m_Height}) Near(v);
  for (int i = 0; i < kBulletSparks; ++i) {
    Near(b.m_SparkDx[i]);
    Near(b.m_SparkDy[i]);
    if (!InRange(b.m_SparkFrame[i], 0, kSparkFrames - 1)) Refuse();
  }
  for (int i = 0; i < b.m_PathEnd / 2; ++i) Near(b.m_Heights[i]);
  for (int i = b.m_PathIndex; i < b.m_PathEnd; ++i) Near(b.m_Path[i]);
  if (b.m_Id != 0 &&
      (ObjectIdCategory(b.m_Id) != kCategoryBullet || ObjectIdSide(b.m_Id) != b.m_Side))
    Refuse();
}

void Transfer(CArchive& ar, CBullet& b, int schema) {
  for (int32_t* v : {&b.m_X, &b.m_Y, &b.m_Height, &b.m_PathIndex, &b.m_PathEnd, &b.m_TrailCountdown,
                     &b.m_TrailPeriod, &b.m_Heading, &b.m_Kind, &b.m_Reserved1, &b.m_Damage,
                     &b.m_Speed, &b.m_Reserved2, &b.m_Frame, &b.m_FrameCount, &b.m_FrameCountdown,
                     &b.m_FrameDelay, &b.m_PictureSet, &b.m_Reserved3})
    Io(ar, *v);
  Io(ar, b.m_Target);
  for (int32_t* v : {&b.m_Side, &b.m_Variant, &b.m_ChainBudget, &b.m_ChainStep}) Io(ar, *v);
  for (int i = 0; i < kBulletSparks; ++i) {
    Io(ar, b.m_SparkDx[i]);
    Io(ar, b.m_SparkDy[i]);
    Io(ar, b.m_SparkFrame[i]);
  }
  // A path end or index out of range would read the heights and points past their arrays.
  CheckPathBounds(b);
  for (int i = 0; i < b.m_PathEnd / 2; ++i) Io(ar, b.m_Heights[i]);
  for (int i = b.m_PathIndex; i < b.m_PathEnd; ++i) Io(ar, b.m_Path[i]);
  if (schema >= 2) {
    Io(ar, b.m_Id);
    for (int32_t* v : {&b.m_StartX, &b.m_StartY, &b.m_EndX, &b.m_EndY, &b.m_StartOffset})
      Io(ar, *v);
    int32_t seconds = b.m_LaunchTime.seconds, tick = b.m_LaunchTime.tick;
    Io(ar, seconds);
    Io(ar, tick);
    b.m_LaunchTime = CGameTime{seconds, tick};
    Io(ar, b.m_Sent);
    Io(ar, b.m_FirstUpdatePending);
  }
  if (schema >= 3)
    Io(ar, b.m_RaySoundPlayed);
  else
    b.m_RaySoundPlayed = 0;
}

}  // namespace

void CBullet::Serialize(CArchive& ar) {
  const int schema = ar.ClassHeader(kBulletMagic, kBulletSchema);
  if (ar.IsStoring()) {
    Transfer(ar, *this, kBulletSchema);
    return;
  }
  // Read into a copy, so that a refused record leaves this bullet as it was; fields the record
  // does not hold keep their values.
  auto loaded = std::make_unique<CBullet>(*this);
  Transfer(ar, *loaded, schema);
  Check(*loaded);
  *this = *loaded;
}
