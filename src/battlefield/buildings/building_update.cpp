// A building's frame: flashing and the rally flag, construction, animation, its state, the
// production of its unlocked slots, the Headquarters' defence and the burning.
#include <algorithm>
#include <cstdint>

#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_script.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/map_sprites.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "display/blitters.h"
#include "display/sprite_sets.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "net/net_exchange.h"

namespace {

// Coordinates must lie within the current map and also within kMapSize, the limit of the grids
// that the callers index.
bool InMap(int x, int y) {
  return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight && x < kMapSize && y < kMapSize;
}

// A cell off the map counts as taken.
int32_t GroundPosAt(int x, int y) {
  return InMap(x, y) ? g_GroundPosGrid.cells[MapCell(x, y)] : kBlockedCell;
}

bool HoldsGroundUnit(int32_t value) {
  const ObjectId id = static_cast<ObjectId>(value);
  return id >= MinObjectId() && ObjectIdCategory(id) == kCategoryUnit;
}

// Below this a ground position cell holds no object.
constexpr int32_t kNoObjectBelow = 0x1FFFFF;

// Sentries and their gun tops are numbered in the same order, so the distance from the first
// sentry carries over: the kind 2 above kKindGuardCannon gets kKindTopSentryG10 + 2.
int GunTopKind(int sentryKind) {
  return sentryKind - kKindGuardCannon + kKindTopSentryG10;
}

void AddTeleport(int x, int y) {
  static SpriteFrame* const* const teleport = SpriteSet("extras\\walker_teleport");
  auto* anim = new AnimSprite;
  anim->Init(x, y, 3, teleport, 0, 16, 1, 0);
  anim->SkipFrames(LocalRandom(3));
  anim->m_DrawMode = kDrawAdditive;
  g_AnimSpritesB.Add(anim);
}

}  // namespace

// State s spans entry s up to entry s + 1, so the last state, 6, reads entry 7, the end of the
// table. Entries 10 and 14 mean four frames and animation, 10 and 11 a still picture; a difference
// of 0 also counts as animated.
bool CBuilding::StateAnimated(int state) const {
  if (state < kAnimConstruction1 || state > kAnimNeutral) return false;
  return m_FrameTable[state + 1] - m_FrameTable[state] != 1;
}

int CBuilding::CurrentFrame() const {
  if (m_AnimState < kAnimConstruction1 || m_AnimState > kAnimNeutral) return -1;
  const int frame = m_FrameTable[m_AnimState] + m_FrameInState;
  return frame >= 0 && frame < kBuildingGraphicsFrames ? frame : -1;
}

// An even width has no middle tile, so the one right of the middle is taken: widths 2 and 3 at
// tile 10 both give 11 * 32 + 16 = 368.
int CBuilding::CentreTilePixelX() const {
  return (m_TileX + m_Width / 2) * 32 + 16;
}

int CBuilding::CentreTilePixelY() const {
  return (m_TileY + m_Height / 2) * 32 + 16;
}

bool CBuilding::Update() {
  const int steps = g_StepsThisFrame;
  for (int t = 0; t < steps; ++t) {
    if (m_Flashing && --m_FlashCountdown <= 0) {
      m_FlashVisible = !m_FlashVisible;
      m_FlashCountdown = kBuildingFlashTicks;
      // Eight toggles, an even number, leave the visibility as it was when the flash began.
      if (--m_FlashesLeft <= 0) m_Flashing = 0;
    }
    if (--m_RallyFlagCountdown <= 0) {
      m_RallyFlagCountdown = kRallyFlagTicks;
      if (++m_RallyFlagFrame >= kRallyFlagFrames) m_RallyFlagFrame = 0;
    }
  }
  // A frame without ticks must still report true, since false makes the caller remove the building
  // or hand it over.
  if (steps == 0) return true;

  int wanted = m_AnimState;
  // The wanted state is worked out after every tick, so hit points that run out start the
  // destruction in that very tick. Only the last result is shown.
  for (int t = 0; t < steps; ++t) {
    RunConstructionTick();
    wanted = WantedState();
  }
  // The neutral picture replaces whatever was chosen, but only after WantedState has had its
  // chance to call Destroy.
  if (m_Side == 2) wanted = kAnimNeutral;
  ShowState(wanted);
  RunProduction();
  if (m_SatelliteProtection) UpdateHqDefence();
  return m_BurstMode != kBurstNone ? UpdateBursts() : true;
}

void CBuilding::RunConstructionTick() {
  // Pending points move at most 150 a tick, either way.
  if (m_PendingHitPoints != 0) {
    // Repair and damage share this path: 400 pending points arrive as 150, 150 and 100, and -200
    // as -150 and -50.
    const int n = std::clamp(m_PendingHitPoints, -kConstructionStep, kConstructionStep);
    m_HitPoints += n;
    m_PendingHitPoints -= n;
  }
  const BuildingKindRow* row = FindBuildingKind(m_Kind);
  if (StateAnimated(m_AnimState) && --m_FrameCountdown <= 0) {
    m_FrameCountdown = m_FrameDelay;
    const int frame = CurrentFrame();
    if (row && row->shadowFlag && frame >= 0 && m_GraphicsSet >= 0 &&
        m_GraphicsSet < kBuildingGraphicsKinds) {
      const int x = m_TileX * 32 + m_DrawOffsetX, y = m_TileY * 32 + m_DrawOffsetY;
      // The masks must go before m_FrameInState advances, because CurrentFrame still names the
      // frame that DrawAnimation stamped them with.
      EraseShadeMask(x, y, g_BuildingSprites.shadow[m_GraphicsSet][frame]);
      EraseOcclusionMask(x, y, g_BuildingSprites.mask[m_GraphicsSet][frame]);
    }
    const int frames = m_FrameTable[m_AnimState + 1] - m_FrameTable[m_AnimState];
    if (++m_FrameInState >= frames) m_FrameInState = 0;
  }
  // Construction ends when nothing is pending, whatever the hit points have reached. The flag is
  // cleared first, so the gun top is made once.
  if (m_PendingHitPoints == 0 && m_Constructing) {
    m_Constructing = 0;
    if (IsSentryKind(m_Kind) && !IsNetClient(g_LocalPlayer)) {
      // The two-tile sentries carry their gun on the lower tile.
      const int y = m_Kind >= kKindLedStorm ? m_TileY + 1 : m_TileY;
      if (CUnit* top = CreateUnit(m_TileX, y, m_Side, GunTopKind(m_Kind), 0))
        top->m_OwningBuilding = m_Id;
    }
  }
}

int CBuilding::WantedState() {
  // Construction is tested before the hit points, or a building still growing from nothing would
  // be destroyed at 0. With a maximum of 1000 the stages change at 333 and 666.
  if (m_Constructing) {
    const int third = m_MaxHitPoints / 3;
    if (m_HitPoints < third) return kAnimConstruction1;
    return m_HitPoints < 2 * third ? kAnimConstruction2 : kAnimConstruction3;
  }
  if (m_Destroyed) return kAnimDestroyed;
  // A network client does not start the destruction itself; it shows the damaged picture until
  // m_Destroyed is set.
  if (m_HitPoints <= 0 && !IsNetClient(g_LocalPlayer)) {
    Destroy();
    return kAnimDestroyed;
  }
  // Exactly half counts as damaged: of 1000, 501 is intact and 500 is not.
  return m_HitPoints > m_MaxHitPoints / 2 ? kAnimIntact : kAnimDamaged;
}

void CBuilding::ShowState(int wanted) {
  // A new state starts again at its first frame with a full delay. Within the same state the map
  // object is told only when the frame has moved on, and otherwise the method returns early.
  const bool changed = wanted != m_AnimState;
  if (changed) {
    m_AnimState = wanted;
    m_FrameInState = 0;
    m_FrameShown = 0;
    m_FrameCountdown = m_FrameDelay;
  } else if (m_FrameInState != m_FrameShown) {
    m_FrameShown = m_FrameInState;
  } else {
    return;
  }
  // While a state animates, the scene draws it and the map object hides its picture (and, for
  // the Air Navigator, its shadow).
  const BuildingKindRow* row = FindBuildingKind(m_Kind);
  const bool animated = StateAnimated(m_AnimState);
  const int frame = CurrentFrame();
  if (frame >= 0) g_Map.SetObjectFrame(m_Id, frame, animated, animated && row && row->shadowFlag);
  if (changed) g_Map.m_GroundRedraw = 1;
}

void CBuilding::RunProduction() {
  if (m_Constructing || m_Destroyed || m_Side == 2) return;
  // Gold mines, research labs and wind traps earn by their level; their slots never run.
  if (m_Kind == kKindGoldMine || m_Kind == kKindResearchLab || m_Kind == kKindWindTrap) return;
  const int unlocked = std::clamp(m_Level, 0, kProductionSlots);
  // The clock starts at the previous frame's time and advances with each step, so a unit's command
  // carries the tick it left on. From tick 58, three steps use 58, 59 and then 0 of the next
  // second.
  CGameTime t = g_PrevGameTime;
  for (int k = 0; k < g_StepsThisFrame; ++k) {
    for (int i = 0; i < unlocked; ++i) {
      CBuildSlot& slot = m_Slots[i];
      if (!slot.Tick(m_Side, t.tick)) continue;
      if (ProduceUnit(slot.m_Kind, t)) {
        slot.m_Ready = 0;
        slot.m_Progress = 0;
      } else if (slot.m_Ready >= 1 && slot.m_Ready < INT32_MAX) {
        // While the exit stays blocked, m_Ready counts the failed attempts. Testing for equality
        // announces the jam once per wait, and the bound above keeps the count from overflowing.
        if (++slot.m_Ready == kSlotBlockedAnnounceTicks)
          g_ActionSituation[m_Side].Announce(kEventNoSpaceForUnits, m_TileX * 32 + m_Width * 16,
                                             m_TileY * 32 + m_Height * 16, m_Side);
      }
    }
    if (++t.tick >= 60) {
      t.tick = 0;
      ++t.seconds;
    }
  }
}

bool CBuilding::ProduceUnit(int kind, const CGameTime& time) {
  // Without a spawn cell and a first exit there is nowhere to let a unit out.
  if (m_SpawnDx < 0 || m_SpawnDy < 0 || m_Exit1Dx < 0 || m_Exit1Dy < 0) return false;
  // Only a ground unit blocks the spawn cell; another object's id there, such as a building's,
  // does not. The exit cell is held to the stricter test in ReleaseUnit.
  if (HoldsGroundUnit(GroundPosAt(m_TileX + m_SpawnDx, m_TileY + m_SpawnDy))) return false;
  if (ReleaseUnit(kind, time, 1)) return true;
  return ReleaseUnit(kind, time, 2);
}

// Both exits run the same checks, and a missing second exit (-1) simply fails. On a network client
// true comes back without a unit, so RunProduction resets the slot there too.
bool CBuilding::ReleaseUnit(int kind, const CGameTime& time, int exit) {
  const int dx = exit == 1 ? m_Exit1Dx : m_Exit2Dx, dy = exit == 1 ? m_Exit1Dy : m_Exit2Dy;
  if (dx < 0 || dy < 0) return false;
  const int exitX = m_TileX + dx, exitY = m_TileY + dy;
  if (GroundPosAt(exitX, exitY) >= kNoObjectBelow) return false;
  // The host makes the unit and sends it.
  if (IsNetClient(g_LocalPlayer)) return true;

  const int spawnX = m_TileX + m_SpawnDx, spawnY = m_TileY + m_SpawnDy;
  if (m_Kind == kKindWalkerFactory) {
    if (exit == 1) {
      for (int i = 0; i < 5; ++i) {
        const int y = spawnY * 32 - 12 + LocalRandom(56);
        AddTeleport(spawnX * 32 + 1 + LocalRandom(30), y);
      }
    } else {
      for (int i = 0; i < 3; ++i) AddTeleport(spawnX * 32 + 16, spawnY * 32 - 14 + 15 * i);
    }
  }
  CUnit* unit = CreateUnit(spawnX, spawnY, m_Side, kind, 0);
  if (!unit) return false;
  // Counted only once the unit exists: a full table produces nothing.
  RaiseStatistic(m_Side, kCounterUnitsProduced);
  if (CUnitChassis* chassis = unit->m_Chassis.get()) {
    const int x = exitX * 32 + 16;
    // The unit first goes straight to the centre of the exit cell, then two tiles on, down from
    // exit 1 and up from exit 2. For exit row 10 the centre is y = 336 and the next goal 400 or
    // 272.
    chassis->SetCommand(kCommandStraight, x, exitY * 32 + 16, time.seconds, time.tick);
    chassis->AppendCommand(kCommandMove, x, exit == 1 ? exitY * 32 + 80 : exitY * 32 - 48, 0, 0);
    // A rally point of -1 means none is set; one beyond the map's edge is ignored.
    if (m_RallyX >= 0 && m_RallyY >= 0 && m_RallyX <= g_MapWidth * 32 &&
        m_RallyY <= g_MapHeight * 32)
      chassis->AppendCommand(kCommandMove, m_RallyX, m_RallyY, 0, 0);
  }
  return true;
}

bool CBuilding::AddUpgradeProgress() {
  // Nothing left to unlock.
  if (m_Level < 0 || m_Level >= m_SlotsConfigured || m_Level >= kProductionSlots) return true;
  m_UpgradeProgress += g_AdvancerRate[m_Side];
  // m_Level unlocked slots fill the indexes below it, so m_Slots[m_Level] is the next one to open.
  // Surplus progress is dropped: at a cost of 100, 95 plus a rate of 10 unlocks and restarts from
  // 0.
  if (m_UpgradeProgress < m_Slots[m_Level].m_Cost) return false;
  ++m_Level;
  m_UpgradeProgress = 0;
  g_ActionSituation[m_Side].Announce(kEventBuildingUpgraded, m_TileX * 32 + m_Width * 16,
                                     m_TileY * 32 + m_Height * 16, m_Side);
  return true;
}

void CBuilding::UpdateHqDefence() {
  if (IsNetClient(g_LocalPlayer)) return;
  // At 60 ticks a second, the cooldown of 240 lasts four seconds.
  if (m_AlarmCooldown > 0) m_AlarmCooldown -= g_StepsThisFrame;
  if (m_Alarm && m_AlarmCooldown <= 0) {
    m_AlarmCooldown = kHqAlarmCooldown;
    for (int y = m_TileY; y < m_TileY + m_Height; ++y) {
      for (int x = m_TileX; x < m_TileX + m_Width; ++x) {
        if (!InMap(x, y)) continue;
        const ObjectId id = static_cast<ObjectId>(g_AirPosGrid.cells[MapCell(x, y)]);
        // The id alone rules out other kinds and the building's own side, before the unit is
        // looked up and its type confirmed.
        if (ObjectIdKind(id) != 4 || ObjectIdSide(id) == m_Side) continue;
        CUnit* advancer = FindUnitById(id);
        if (!advancer || advancer->m_Type != kKindAdvancer) continue;
        // The hit points are set to zero here, not left to the laser's damage. The laser is
        // registered under the victim's own side and spans 25 pixels around its height-adjusted
        // position.
        advancer->m_HitPoints = 0;
        const int ux = static_cast<int>(advancer->m_X);
        const int uy = static_cast<int>(advancer->m_Y) + advancer->m_HoverHeight;
        auto* laser = new CBullet;
        laser->Init(kBulletSatelliteLaser, 1000, ux, uy - 15, ux, uy + 10, advancer->m_Side);
        laser->m_Target = id;
        RegisterBullet(laser, g_GameTime, 0);
      }
    }
  }
  // The alarm holds for one frame only: one raised during the cooldown is dropped, not kept for
  // later.
  m_Alarm = 0;
}
