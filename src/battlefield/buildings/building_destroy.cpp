// The end of a building: the destruction and the chain of bursts it burns down with.
#include "app/globals.h"
#include "app/launcher_dlg.h"
#include "app/random.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "display/sprite_sets.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "net/net_exchange.h"
#include "sound/audio.h"

namespace {

constexpr int kSfxBurstRumble = 24;
constexpr int kSfxBurst = 25;
constexpr int kDebrisDamage = 80;

// Three debris bullets of each kind fly off a burst.
void LaunchDebris(int x, int y, int side) {
  // One burst sends out six bullets, three of each kind. Start and end point are both the burst's
  // position, so the caller passes no direction.
  for (const int kind : {kBulletDebrisFast, kBulletDebris}) {
    for (int i = 0; i < 3; ++i) {
      auto* debris = new CBullet;
      debris->Init(kind, kDebrisDamage, x, y, x, y, side);
      RegisterBullet(debris, g_GameTime, 0);
    }
  }
}

}  // namespace

// WantedState calls this when the hit points run out, and tests m_Destroyed before them, so later
// ticks do not come back here. The building itself stays until UpdateBursts has run the chain
// down.
void CBuilding::Destroy() {
  m_Destroyed = 1;
  // A chain that is already burning goes on; StartBursts would reset its remaining count and
  // countdown.
  if (m_BurstMode == kBurstNone) StartBursts();
  const bool sentry = IsSentryKind(m_Kind);
  const int x = CentreTilePixelX(), y = CentreTilePixelY();
  if (m_Kind == kKindHeadquarters) {
    g_Map.CentreOn(x, y, 0);
    if (g_NetGame) g_Map.CentreOn(x, y, 1);
  }
  g_Map.StartShake(sentry ? kSentryShake : kBuildingShake, x, y);
  // The announcement uses the exact middle of the footprint, the shake the centre of a tile. For a
  // width of 2 at tile 10 that is x = 352 here against 368 above.
  g_ActionSituation[m_Side].Announce(sentry ? kEventTurretDestroyed : kEventBuildingLost,
                                     m_TileX * 32 + m_Width * 16, m_TileY * 32 + m_Height * 16,
                                     m_Side);
  // The gun top goes with its sentry.
  for (int i = 0; i < g_UnitCount[m_Side]; ++i)
    if (const CUnit* unit = g_Units[m_Side][i]; unit && unit->m_OwningBuilding == m_Id)
      RemoveUnit(m_Side, i);
}

void CBuilding::StartBursts() {
  std::fill(std::begin(m_Selected), std::end(m_Selected), uint8_t{0});
  m_BurstMode = kBurstBurning;
  m_BurstsLeft = m_BurstCount;
  // With 1 here the very first half-step of UpdateBursts sets off a burst.
  m_BurstCountdown = 1;
}

bool CBuilding::UpdateBursts() {
  static SpriteFrame* const* const turretBlast = SpriteSet("extras\\bigexplo\\e_turret");
  // With low detail this table holds the "_low" set.
  static SpriteFrame* const* const buildingBlast = SpriteSet("extras\\bigexplo\\e_bubg");
  const bool sentry = IsSentryKind(m_Kind);
  const int soundX = m_TileX * 32, soundY = m_TileY * 32;
  for (int step = 0; step < 2 * g_StepsThisFrame; ++step) {
    if (--m_BurstCountdown > 0) continue;
    if (m_HitPoints < 0) m_HitPoints = 0;
    // The count drops before the test, so the last expiry ends the chain without a blast: a count
    // of 5 shows four bursts, a sentry's 2 shows one.
    if (--m_BurstsLeft <= 0) {
      RaiseStatistic(m_Side, sentry ? kCounterSentriesLost : kCounterBuildingsLost);
      m_DestructionBurstsDone = 1;
      m_BurstMode = kBurstNone;
      return false;
    }
    if (!m_Silent && LocalRandom(7) == 2)
      g_Audio.PlayExplosion(kSfxBurstRumble, soundX, soundY, false, false);
    // Drawn for sentries too, though only the other branch uses it, so the number of synchronised
    // draws per burst is the same for both. The sound above takes its chance from LocalRandom and
    // leaves that sequence alone.
    const int r = SyncRandom(15);
    const int px = SyncRandom(static_cast<uint16_t>(m_Width * 32 - 20)) + m_TileX * 32 + 10;
    const int py = SyncRandom(static_cast<uint16_t>(m_Height * 32 - 20)) + m_TileY * 32 + 10;
    auto* anim = new AnimSprite;
    if (sentry) {
      BlastDamage(px, py, 50, m_Side, 0);
      anim->Init(px, py, 2, turretBlast, 0, 45, 1, 0);
      anim->m_DrawMode = kDrawAdditive;
    } else {
      BlastDamage(px, py, r <= 5 ? 80 : 50, m_Side, 0);
      anim->Init(px, py, 2, buildingBlast, 0, 83, 1, 0);
      anim->m_DrawMode = g_HighDetail ? kDrawAdditive : kDrawAdditiveDouble;
    }
    g_AnimSpritesB.Add(anim);
    if (!m_Silent) g_Audio.PlayExplosion(kSfxBurst, soundX, soundY, false, false);
    if (!IsNetClient(g_LocalPlayer)) LaunchDebris(px, py, m_Side);
    // Counted in half-ticks: 90 alone is 45 ticks between bursts.
    m_BurstCountdown = SyncRandom(15) + 90;
  }
  return true;
}
