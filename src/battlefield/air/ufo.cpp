// Launch of an air strike and its flight, one step per tick: the Bomber slows over its target
// and bombs it, the CarryAll brakes to a stop over it and descends, the Fighter shoots past
// it, the Tripler stops over it to fire, and the Meteor Storm drops its meteors from far off
// the map.
#include "battlefield/air/ufo.h"

#include <cstdlib>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "display/sprite_sets.h"
#include "frontend/statistic.h"
#include "ingame/panel.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CUfo, 1)

const int kCarryAllPack[kCarryAllPacks][kCarryAllPackCells] = {
    {7, 7, 7, 7, 10, 10, 10, 10},    // 0
    {2, 2, 2, 2, 0, 0, 0, 0},        // 1
    {8, 8, 11, 11, 0, 0, 0, 0},      // 2
    {4, 4, 7, 7, 13, 13, 10, 10},    // 3
    {5, 8, 13, 11, 0, 0, 0, 0},      // 4
    {1, 1, 1, 1, 1, 1, 1, 1},        // 5
    {4, 4, 13, 13, 8, 8, 0, 0},      // 6
    {10, 10, 10, 10, 14, 14, 0, 0},  // 7
    {7, 7, 4, 4, 2, 2, 0, 0},        // 8
    {1, 1, 1, 1, 5, 5, 0, 0},        // 9
    {6, 6, 9, 9, 12, 12, 0, 0},      // 10
    {8, 8, 8, 8, 14, 14, 14, 14},    // 11
    {7, 7, 4, 4, 10, 10, 0, 0},      // 12
    {1, 1, 1, 1, 0, 0, 0, 0},        // 13
    {13, 13, 13, 13, 0, 0, 0, 0},    // 14
    {7, 7, 4, 4, 13, 13, 0, 0},      // 15
    {8, 8, 11, 11, 14, 14, 5, 5},    // 16
    {41, 41, 0, 0, 0, 0, 0, 0},      // 17
};

namespace {

constexpr int kBomberHitPoints = 480;
constexpr int kCarryAllHitPoints = 360;
constexpr int kFighterHitPoints = 8000;
constexpr int kTriplerHitPoints = 270;
constexpr int kMeteorStormHitPoints = 120;
// A target at or left of this x is approached from the left.
constexpr int kEnterFromLeftMaxX = 1024;
// The speed row of the Bomber and the CarryAll before their slow-downs.
constexpr int kUfoSpeed = 120;
constexpr int kFighterAltitude = 120;
constexpr int kFighterStep = 12;  // pixels per tick
constexpr int kBomberXOffset = 50;
constexpr int kBomberBombOffset = 45;
constexpr int kBomberWindow = 150;
constexpr int kMeteorStormX = 1000, kMeteorStormY = -8000;
constexpr int kMeteors = 20;
// The storm's first meteor falls on its 61st step, the next ones every 25 steps.
constexpr int kFirstMeteorCountdown = 60;
constexpr int kMeteorPeriod = 24;
constexpr int kEngineSoundPeriod = 9;
constexpr int kCarryAllDropDistance = 5;
constexpr int kTriplerFramesWrap = 10;
constexpr int kTriplerStagesOver = 99;

constexpr int kSfxCarryAllGear = 62;
constexpr int kSfxBomberEngine = 63;
constexpr int kSfxFighterFlyBy = 66;

// Advances an animation by one tick: its countdown runs out below 0, then the frame advances
// and wraps at the count.
void Animate(int32_t& frame, int32_t count, int32_t& countdown, int32_t delay) {
  if (--countdown >= 0) return;
  countdown = delay;
  if (++frame >= count) frame = 0;
}

// The pixels a speed of `row` pixels per second moves in the tick.
int SpeedStep(int row, int tick) {
  return g_SpeedSteps[row][tick];
}

// Ticks from `from` up to, not including, `to`; 0 when `to` is not later.
int64_t TicksBetween(const CGameTime& from, const CGameTime& to) {
  const int64_t n = (static_cast<int64_t>(to.seconds) - from.seconds) * 60 + to.tick - from.tick;
  return n > 0 ? n : 0;
}

// Two smoke trails behind the fighter's engines, upper effect layer.
void AddFighterSmoke(const CUfo& u) {
  static SpriteFrame* const* const smoke = SpriteSet("specials\\fighter_smoke");
  for (const int dx : {84, 90}) {
    const int ry = LocalRandom(4);
    const int rx = LocalRandom(4);
    auto* anim = new AnimSprite;
    anim->Init(u.m_X - dx + rx, u.m_Y - u.m_Altitude + 26 + ry, 1, smoke, 7, 178, 1, 1);
    anim->m_DrawMode = kDrawHalfAdd;
    g_AnimSpritesA.Add(anim);
  }
}

}  // namespace

void CUfo::Launch(int kind, int targetX, int targetY, int side) {
  RaiseStatistic(side, kCounterStrikesLaunched);
  if (side == g_LocalPlayer && side >= 0 && side < kMaxSides)
    g_Panels[side].m_StrikeCooldown = kStrikeCooldownTicks;
  m_Id = MakeObjectId(kCategoryAirUnit, 0, side, SyncRandom(kMaxAirUnits));
  m_Kind = kind;
  m_Side = side;
  m_TargetX = targetX;
  m_TargetY = targetY;
  m_Y = targetY;
  m_Direction = targetX <= kEnterFromLeftMaxX ? 1 : 0;
  const int rightEntry = g_MapWidth * 32 + kUfoEntryMargin;
  m_X = m_Direction ? -kUfoEntryMargin : rightEntry;
  switch (kind) {
    case kKindBomberAttack:
      m_HitPoints = kBomberHitPoints;
      m_FrameCount = 3;
      m_FrameDelay = 2;
      m_DrawOffsetX = m_Direction ? 75 : 70;
      m_DrawOffsetY = 20;
      m_XOffset = m_Direction ? kBomberXOffset : -kBomberXOffset;
      m_BombOffset = m_Direction ? kBomberBombOffset : -kBomberBombOffset;
      break;
    case kKindCarryAll:
      m_HitPoints = kCarryAllHitPoints;
      m_Direction = 0;
      m_X = rightEntry;
      m_Y = m_Y - m_Y % 32 + 16;
      m_TargetY = m_TargetY - m_TargetY % 32 + 16;
      // 1, 2, ..., 9, 0; a counter out of that range (a damaged saved game) starts at 0.
      g_CarrierPackCounter =
          g_CarrierPackCounter >= 0 && g_CarrierPackCounter < 9 ? g_CarrierPackCounter + 1 : 0;
      m_Pack = g_CarrierPackCounter;
      m_AnimACount = 4;
      m_AnimADelay = 2;
      m_AnimBCount = 2;
      m_AnimBDelay = 4;
      m_DrawOffsetY = 32;
      break;
    case kKindFighterAssault:
      m_HitPoints = kFighterHitPoints;
      m_Altitude = kFighterAltitude;
      m_Direction = 1;
      m_X = -kUfoEntryMargin;
      m_CrashCountdown = 0;
      m_DrawOffsetY = 32;
      m_FighterSoundPending = 1;
      break;
    case kKindTriplerStrafe:
      m_HitPoints = kTriplerHitPoints;
      m_FrameCount = kTriplerFramesWrap;
      m_FrameDelay = 4;
      m_DrawOffsetY = 35;
      break;
    case kKindMeteorStorm:
      m_HitPoints = kMeteorStormHitPoints;
      // Flying left, so the emitter never counts as having left the map, however narrow.
      m_Direction = 0;
      m_X = kMeteorStormX;
      m_Y = kMeteorStormY;
      m_Stage = kMeteors;
      m_ShotCountdown = kFirstMeteorCountdown;
      break;
    default:
      break;
  }
  m_StartX = m_X;
  m_StartY = m_Y;
}

bool CUfo::Update() {
  const CGameTime from = m_FirstUpdatePending ? m_LaunchTime : g_PrevGameTime;
  m_FirstUpdatePending = 0;
  const int64_t steps = TicksBetween(from, g_GameTime);
  int tick = (from.tick % 60 + 60) % 60;
  const int rightExit = g_MapWidth * 32 + kUfoEntryMargin;
  for (int64_t i = 0; i < steps; ++i) {
    if (m_HitPoints <= 0 && !Crash()) return false;
    switch (m_Kind) {
      case kKindBomberAttack:
        StepBomber(tick);
        break;
      case kKindCarryAll:
        StepCarryAll(tick);
        break;
      case kKindFighterAssault:
        StepFighter();
        break;
      case kKindTriplerStrafe:
        StepTripler();
        break;
      case kKindMeteorStorm:
        if (!StepMeteorStorm()) return false;
        break;
      default:
        return false;  // no strike of that kind: nothing would ever remove it
    }
    if (m_Direction == 1 ? m_X > rightExit : m_X < -kUfoEntryMargin) return false;
    tick = tick == 59 ? 0 : tick + 1;
  }
  return true;
}

void CUfo::StepBomber(int tick) {
  if (m_EngineSoundCounter-- <= 1) {
    m_EngineSoundCounter = kEngineSoundPeriod;
    g_Audio.PlaySfx(kSfxBomberEngine, m_X, m_Y - m_Altitude, false, false);
  }
  Animate(m_Frame, m_FrameCount, m_FrameCountdown, m_FrameDelay);
  const int d = std::abs(m_X - m_TargetX);
  const int k = d >= 190 ? 0 : d >= 180 ? 15 : d >= 170 ? 30 : d >= 160 ? 40 : d >= 150 ? 50 : 60;
  const int step = SpeedStep(kUfoSpeed - k, tick);
  m_X += m_Direction == 1 ? step : -step;
  if (m_HitPoints > 0 && std::abs(m_X + m_BombOffset - m_TargetX) < kBomberWindow &&
      --m_ShotCountdown <= 0)
    Fire(m_Frame);
}

void CUfo::StepCarryAll(int tick) {
  Animate(m_AnimAFrame, m_AnimACount, m_AnimACountdown, m_AnimADelay);
  Animate(m_AnimBFrame, m_AnimBCount, m_AnimBCountdown, m_AnimBDelay);
  const int d = std::abs(m_X - m_TargetX);
  const int k = d < 120 ? 119 - d : 0;
  if (d > 40 && d < 200) m_Altitude = d;
  if (m_X > m_TargetX) {
    m_Frame = d < 145 ? 4 : d < 160 ? 3 : d < 175 ? 2 : d < 190 ? 1 : 0;
    if (m_Frame != 0 && !m_Flags[0]) {
      m_Flags[0] = 1;
      g_Audio.PlaySfx(kSfxCarryAllGear, m_X, m_Y - m_Altitude, false, false);
    }
  } else if (m_X < m_TargetX) {
    m_Frame = d < 160 ? 4 : d < 170 ? 3 : d < 180 ? 2 : d < 190 ? 1 : 0;
    if (m_Altitude >= 46 && !m_Flags[1]) {
      m_Flags[1] = 1;
      g_Audio.PlaySfx(kSfxCarryAllGear, m_X, m_Y - m_Altitude, false, false);
    }
  }
  const int step = SpeedStep(kUfoSpeed - k, tick);
  m_X += m_Direction == 1 ? step : -step;
  // A carrier going down does not unload.
  if (m_HitPoints > 0 && d < kCarryAllDropDistance && m_ShotCountdown < 1) Fire(m_Frame);
}

void CUfo::StepFighter() {
  m_X += kFighterStep;
  if (m_FighterSoundPending && g_ViewX - 400 < m_X && m_X < g_ViewX) {
    g_Audio.PlaySfx(kSfxFighterFlyBy, -1, -1, false, false);
    m_FighterSoundPending = 0;
  }
  AddFighterSmoke(*this);
  // A crashing fighter is already gone: it has no crash countdown.
  if (m_ShotCountdown < 1 && m_X >= m_TargetX - 226) Fire(m_Frame);
  if (m_ShotCountdown <= 5000 && m_X >= m_TargetX - 182) Fire(m_Frame);
  if (m_X >= m_TargetX - 206 && m_ShotCountdown < 1) Fire(m_Frame);
}

void CUfo::StepTripler() {
  if (--m_FrameCountdown < 0) {
    m_FrameCountdown = m_FrameDelay;
    const int d = std::abs(m_X - m_TargetX);
    int e = d >= 170   ? 10
            : d >= 150 ? 9
            : d >= 130 ? 8
            : d >= 110 ? 7
            : d >= 90  ? 6
            : d >= 70  ? 5
            : d >= 50  ? 4
            : d >= 14  ? 3
                       : 2;
    if (d <= 6) {
      if (m_Stage > kTriplerStagesOver) {
        e = 2;
      } else {
        m_Firing = 1;
        e = 0;
      }
    }
    m_X += m_Direction == 1 ? e : -e;
    if (++m_Frame >= kTriplerFramesWrap) m_Frame = 0;
  }
  if (m_Firing && m_HitPoints > 0) {
    if (m_ShotCountdown < 1)
      Fire(m_Frame);
    else
      --m_ShotCountdown;
  }
}

bool CUfo::StepMeteorStorm() {
  if (--m_ShotCountdown >= 0) return true;
  m_ShotCountdown = kMeteorPeriod;
  if (m_HitPoints > 0) Fire(0);
  return m_Stage-- > 1;
}
