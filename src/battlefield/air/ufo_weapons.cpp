// What an air unit drops or fires, the CarryAll's unit pack and the crash of a shot-down unit.
// Bullets and cargo units are made only by the host; a network client flies the same strike
// and receives them.
#include "app/game_clock.h"
#include "app/globals.h"
#include "app/launcher_dlg.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "display/sprite_sets.h"
#include "frontend/statistic.h"
#include "net/net_exchange.h"
#include "sound/audio.h"

namespace {

constexpr int kBombDamage = 110;
constexpr int kFighterMissileDamage = 150;
constexpr int kMeteorDamage = 500;
constexpr int kSalvoStep = 5000;
constexpr int kCargoDropped = 600;
constexpr int kSfxCrash = 23;
constexpr int kSfxTriplerShot = 69;
constexpr int kTriplerStagesDone = 1111;

// A Tripler stage: the frame it waits for, the shot's offset and the stage after it.
struct TriplerStage {
  int frame, dx, dy, next;
};
constexpr TriplerStage kTriplerStages[6] = {
    {0, -80, -55, 2},                  // 0
    {6, -109, 9, 3},                   // 1
    {0, -23, 83, 4},                   // 2
    {6, 69, 66, 5},                    // 3
    {0, 96, -30, 1},                   // 4
    {6, 41, -72, kTriplerStagesDone},  // 5
};

bool IsHost() {
  return !IsNetClient(g_LocalPlayer);
}

// The registry owns the bullet from here on (and destroys it when its table is full).
void LaunchBullet(int kind, int damage, int x0, int y0, int x1, int y1, int side, int variant = 0) {
  auto* bullet = new CBullet;
  bullet->Init(kind, damage, x0, y0, x1, y1, side);
  if (variant) bullet->m_Variant = variant;
  RegisterBullet(bullet, g_GameTime, 0);
}

// x +- SyncRandom(m), y +- SyncRandom(n), drawn y sign, y amount, x sign, x amount.
void CrashExplosion(int x, int y, int m, int n, int delay) {
  static SpriteFrame* const* const set = SpriteSet("extras\\bigexplo\\e_air2");
  const int ySign = SyncRandom(2) == 1 ? 1 : -1;
  const int dy = SyncRandom(static_cast<uint16_t>(n));
  const int xSign = SyncRandom(2) == 1 ? 1 : -1;
  const int dx = SyncRandom(static_cast<uint16_t>(m));
  auto* anim = new AnimSprite;
  anim->Init(x + xSign * dx, y + ySign * dy, delay, set, 0, 52, 1, 1);
  // With low detail the set holds the "_low" frames, drawn at double size.
  anim->m_DrawMode = g_HighDetail ? kDrawAdditive : kDrawAdditiveDouble;
  g_AnimSpritesA.Add(anim);
}

}  // namespace

void CUfo::Fire(int frame) {
  switch (m_Kind) {
    case kKindBomberAttack: {
      if (!IsHost()) return;
      m_ShotCountdown = 4 + SyncRandom(2);
      const int e = SyncRandom(26);
      const int f = SyncRandom(40);
      LaunchBullet(kBulletBomb, kBombDamage, m_X + e - 13, m_Y + f - 20 - m_Altitude,
                   m_X + m_BombOffset + e - 13, m_Y + f - 20, m_Side, m_Direction);
      break;
    }
    case kKindCarryAll:
      m_ShotCountdown = kCargoDropped;
      if (IsHost()) DropCargo(m_TargetX / 32, m_TargetY / 32);
      break;
    case kKindFighterAssault: {
      m_ShotCountdown += kSalvoStep;
      if (!IsHost()) return;
      const int x = m_X + m_DrawOffsetX, y = m_Y + m_DrawOffsetY;
      LaunchBullet(kBulletFighterMissile, kFighterMissileDamage, x - 4, y - m_Altitude - 10,
                   x + 204, y - 40, m_Side);
      LaunchBullet(kBulletFighterMissile, kFighterMissileDamage, x, y - m_Altitude + 10, x + 204,
                   y - 20, m_Side);
      break;
    }
    case kKindTriplerStrafe: {
      if (m_Stage < 0 || m_Stage > 5) return;
      const TriplerStage& stage = kTriplerStages[m_Stage];
      if (frame != stage.frame) return;
      const int x = m_X + m_DrawOffsetX + stage.dx, y = m_Y + m_DrawOffsetY + stage.dy;
      const int startY = y - m_Altitude + 20;
      if (IsHost()) LaunchBullet(kBulletTriplerShot, 0, x, startY, x, y, m_Side);
      g_Audio.PlaySfx(kSfxTriplerShot, x, startY, false, false);
      m_ShotCountdown = (m_Stage == 4 ? 13 : 3) * m_FrameDelay;
      m_Stage = stage.next;
      if (m_Stage == kTriplerStagesDone) m_Firing = 0;
      break;
    }
    case kKindMeteorStorm: {
      if (!IsHost()) return;
      const int a = SyncRandom(300);
      const int b = SyncRandom(300);
      const int c = SyncRandom(2);
      const int x = m_TargetX + a - 150, y = m_TargetY + b - 150;
      LaunchBullet(c != 0 ? kBulletMeteorMedium : kBulletMeteorSmall, kMeteorDamage, x + 300,
                   y - 400, x, y, m_Side);
      break;
    }
    default:
      break;
  }
}

void CUfo::DropCargo(int tileX, int tileY) {
  const int* cells = kCarryAllPack[0];
  if (m_Pack < 0 || m_Pack >= kCarryAllPacks) {
    // kept on purpose: an unknown pack becomes pack 1 but drops the units of pack 0
    m_Pack = 1;
    g_CarrierPackCounter = 1;
  } else {
    cells = kCarryAllPack[m_Pack];
  }
  for (int i = 0; i < kCarryAllPackCells; ++i) {
    const int type = cells[i];
    const int x = tileX - 1 + i / 2, y = tileY + i % 2;
    if (type == 0 || x <= 0 || y <= 0 || x >= g_MapWidth || y >= g_MapHeight) continue;
    const int cell = MapCell(x, y);
    // A search stamp in the position grid is free ground, as for a factory's exit.
    if (g_Map.m_LayerA[cell] != 0 || g_Map.m_LayerD[cell] != 0 ||
        g_GroundPosGrid.cells[cell] >= kFreeCellLimit)
      continue;
    CreateUnit(x, y, m_Side, type, 0);
  }
}

bool CUfo::Crash() {
  const int y = m_Y - m_Altitude;
  if (m_CrashTimer-- <= 1) {
    m_CrashTimer = 30 + SyncRandom(5);
    g_Audio.PlayExplosion(kSfxCrash, m_X, y, false, false);
    const bool small = SyncRandom(4) != 0;
    CrashExplosion(m_X, y, small ? 60 : 100, small ? 30 : 50, 2);
  }
  if (m_CrashCountdown-- >= 2) return true;
  for (int i = 0; i < 3; ++i) g_Audio.PlayExplosion(kSfxCrash, m_X, y, true, false);
  for (int i = 0; i < 4; ++i) CrashExplosion(m_X, y, 100, 50, 4);
  RaiseStatistic(m_Side, kCounterAirUnitsLost);
  return false;
}
