// The air unit's savegame record: schema 1, magic 0xA2E2; int32 x, y, target x, y, altitude,
// id, side, speed, kind, hit points, direction, crash countdown, crash timer, frame, frame
// count, frame countdown, frame delay, the four values of animation A and of animation B, shot
// countdown, stage, bomb offset, draw offset x, y, x offset, pack; bytes drawn, firing, the 5
// flags. A loaded air unit has its first-update flag clear.
#include <initializer_list>

#include "battlefield/air/ufo.h"
#include "battlefield/record_io.h"

namespace {

using record::InRange;
using record::Io;
using record::Refuse;

void Transfer(CArchive& ar, CUfo& u) {
  for (int32_t* v : {&u.m_X, &u.m_Y, &u.m_TargetX, &u.m_TargetY, &u.m_Altitude}) Io(ar, *v);
  Io(ar, u.m_Id);
  for (int32_t* v : {&u.m_Side,        &u.m_Speed,
                     &u.m_Kind,        &u.m_HitPoints,
                     &u.m_Direction,   &u.m_CrashCountdown,
                     &u.m_CrashTimer,  &u.m_Frame,
                     &u.m_FrameCount,  &u.m_FrameCountdown,
                     &u.m_FrameDelay,  &u.m_AnimAFrame,
                     &u.m_AnimACount,  &u.m_AnimACountdown,
                     &u.m_AnimADelay,  &u.m_AnimBFrame,
                     &u.m_AnimBCount,  &u.m_AnimBCountdown,
                     &u.m_AnimBDelay,  &u.m_ShotCountdown,
                     &u.m_Stage,       &u.m_BombOffset,
                     &u.m_DrawOffsetX, &u.m_DrawOffsetY,
                     &u.m_XOffset,     &u.m_Pack})
    Io(ar, *v);
  Io(ar, u.m_Drawn);
  Io(ar, u.m_Firing);
  for (uint8_t& flag : u.m_Flags) Io(ar, flag);
}

// Positions, counters and distances stay far from overflow as the unit steps and counts.
constexpr int kValueLimit = 1 << 24;
// The largest frame table of the air units' sprite sets.
constexpr int kMaxUfoFrames = 20;

// Refuses what the flight would use as an index, or count or step beyond range.
void Check(const CUfo& u) {
  if (!InRange(u.m_Kind, kKindBomberAttack, kKindMeteorStorm) ||
      !InRange(u.m_Side, 0, kMaxSides - 1) || ObjectIdCategory(u.m_Id) != kCategoryAirUnit ||
      ObjectIdSide(u.m_Id) != u.m_Side || ObjectIdSlot(u.m_Id) >= kMaxAirUnits ||
      !InRange(u.m_Direction, 0, 1) || !InRange(u.m_Pack, 0, kCarryAllPacks - 1))
    Refuse();
  for (const int32_t v : {u.m_X,           u.m_Y,
                          u.m_Speed,       u.m_TargetX,
                          u.m_TargetY,     u.m_Altitude,
                          u.m_HitPoints,   u.m_CrashCountdown,
                          u.m_CrashTimer,  u.m_FrameCountdown,
                          u.m_FrameDelay,  u.m_AnimACountdown,
                          u.m_AnimADelay,  u.m_AnimBCountdown,
                          u.m_AnimBDelay,  u.m_ShotCountdown,
                          u.m_Stage,       u.m_BombOffset,
                          u.m_DrawOffsetX, u.m_DrawOffsetY,
                          u.m_XOffset})
    if (!InRange(v, -kValueLimit, kValueLimit)) Refuse();
  for (const int32_t v : {u.m_Frame, u.m_AnimAFrame, u.m_AnimBFrame})
    if (!InRange(v, 0, kMaxUfoFrames - 1)) Refuse();
  for (const int32_t v : {u.m_FrameCount, u.m_AnimACount, u.m_AnimBCount})
    if (!InRange(v, 0, kMaxUfoFrames)) Refuse();
  // A Tripler between the stages it knows would hang over its target for ever.
  if (u.m_Kind == kKindTriplerStrafe && !InRange(u.m_Stage, 0, 5) && u.m_Stage <= 99) Refuse();
}

}  // namespace

void CUfo::Serialize(CArchive& ar) {
  ar.ClassHeader(kUfoMagic);
  if (ar.IsStoring()) {
    Transfer(ar, *this);
    return;
  }
  CUfo loaded;
  Transfer(ar, loaded);
  Check(loaded);
  for (uint8_t& flag : loaded.m_Flags) flag = flag ? 1 : 0;
  loaded.m_Drawn = loaded.m_Drawn ? 1 : 0;
  loaded.m_Firing = loaded.m_Firing ? 1 : 0;
  // Not part of the record: the loaded unit counts on from the previous game time.
  loaded.m_FighterSoundPending = m_FighterSoundPending;
  loaded.m_StartX = m_StartX;
  loaded.m_StartY = m_StartY;
  loaded.m_LaunchTime = m_LaunchTime;
  loaded.m_FirstUpdatePending = 0;
  loaded.m_EngineSoundCounter = m_EngineSoundCounter;
  *this = loaded;
}
