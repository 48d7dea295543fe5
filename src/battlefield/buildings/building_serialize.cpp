// The building's savegame record: schema 1, magic 0xEBB9, then
// 1. tile x, tile y, right, bottom, width, height;
// 2. graphics set, the 8 frame-table entries, animation state, frame in state, frame shown,
//    frame countdown, frame delay;
// 3. pending hit points, maximum hit points, hit points, hit points per bar pixel, slots
//    configured, level, upgrade progress;
// 4. side, id, kind, burst mode, burst count, bursts left, burst countdown, health bar y, spawn
//    dx, dy, exit 1 dx, dy, exit 2 dx, dy, reserved 1, computer-player score, satellite
//    protection, alarm, alarm cooldown, lens-flare visible, rally x, rally y, flash countdown,
//    flash visible, flashes left, draw offset x, y, rally flag frame, rally flag countdown,
//    Advancer id, reserved 2;
// 5. bytes: flashing, the kind's shadow flag, constructing, destroyed, damage bursts done,
//    destruction bursts done, silent;
// 6. per side: byte selected, int32 damage points;
// 7. the 25 occupancy-mask ints; 8. the five slots; 9. 8 ring points; 10. 10 lens-flare
//    points; 11. smoke-puff count and 5 ints per puff.
#include <algorithm>
#include <initializer_list>

#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"

namespace {

[[noreturn]] void Refuse() {
  throw CArchiveException(CArchiveException::badIndex);
}

// The record's fields, in order, between the archive and b.
void Transfer(CArchive& ar, CBuilding& b) {
  for (int32_t* v :
       {&b.m_TileX, &b.m_TileY, &b.m_Right, &b.m_Bottom, &b.m_Width, &b.m_Height, &b.m_GraphicsSet})
    ar.Exchange(*v);
  for (int32_t& v : b.m_FrameTable) ar.Exchange(v);
  for (int32_t* v :
       {&b.m_AnimState, &b.m_FrameInState, &b.m_FrameShown, &b.m_FrameCountdown, &b.m_FrameDelay,
        &b.m_PendingHitPoints, &b.m_MaxHitPoints, &b.m_HitPoints, &b.m_HitPointsPerBarPixel,
        &b.m_SlotsConfigured, &b.m_Level, &b.m_UpgradeProgress, &b.m_Side})
    ar.Exchange(*v);
  ar.Exchange(b.m_Id);
  for (int32_t* v : {&b.m_Kind,         &b.m_BurstMode,      &b.m_BurstCount,
                     &b.m_BurstsLeft,   &b.m_BurstCountdown, &b.m_HealthBarY,
                     &b.m_SpawnDx,      &b.m_SpawnDy,        &b.m_Exit1Dx,
                     &b.m_Exit1Dy,      &b.m_Exit2Dx,        &b.m_Exit2Dy,
                     &b.m_Reserved1,    &b.m_AiScore,        &b.m_SatelliteProtection,
                     &b.m_Alarm,        &b.m_AlarmCooldown,  &b.m_LensFlareVisible,
                     &b.m_RallyX,       &b.m_RallyY,         &b.m_FlashCountdown,
                     &b.m_FlashVisible, &b.m_FlashesLeft,    &b.m_DrawOffsetX,
                     &b.m_DrawOffsetY,  &b.m_RallyFlagFrame, &b.m_RallyFlagCountdown})
    ar.Exchange(*v);
  ar.Exchange(b.m_AdvancerId);
  ar.Exchange(b.m_Reserved2);

  // The shadow flag belongs to the kind: written from the table, read and dropped.
  const BuildingKindRow* row = FindBuildingKind(b.m_Kind);
  uint8_t shadow = row && row->shadowFlag ? 1 : 0;
  ar.Exchange(b.m_Flashing);
  ar.Exchange(shadow);
  for (uint8_t* v : {&b.m_Constructing, &b.m_Destroyed, &b.m_DamageBurstsDone,
                     &b.m_DestructionBurstsDone, &b.m_Silent})
    ar.Exchange(*v);
  for (int side = 0; side < kMaxSides; ++side) {
    uint8_t selected = b.m_Selected[side] ? 1 : 0;
    ar.Exchange(selected);
    b.m_Selected[side] = selected;
    ar.Exchange(b.m_DamagePoints[side]);
  }
  for (int32_t& v : b.m_OccupancyMask) ar.Exchange(v);
  for (CBuildSlot& slot : b.m_Slots) slot.Serialize(ar);
  for (int i = 0; i < kBuildingRingPoints; ++i) {
    ar.Exchange(b.m_RingPointX[i]);
    ar.Exchange(b.m_RingPointY[i]);
  }
  for (int i = 0; i < kLensFlarePoints; ++i) {
    ar.Exchange(b.m_LensFlareX[i]);
    ar.Exchange(b.m_LensFlareY[i]);
  }
  ar.Exchange(b.m_SmokePuffCount);
  // More puffs than the list holds would be read past its end.
  if (b.m_SmokePuffCount < 0 || b.m_SmokePuffCount > kBuildingSmokePuffs) Refuse();
  for (int i = 0; i < b.m_SmokePuffCount; ++i) {
    BuildingSmokePuff& puff = b.m_SmokePuffs[i];
    for (int32_t* v : {&puff.x, &puff.y, &puff.frame, &puff.countdown, &puff.reserved})
      ar.Exchange(*v);
  }
}

bool InRange(int v, int low, int high) {
  return v >= low && v <= high;
}

// Counters and points beyond this would overflow as the building counts with them.
constexpr int kCountLimit = 1 << 30;

bool Countable(std::initializer_list<int32_t> values) {
  for (const int32_t v : values)
    if (!InRange(v, -kCountLimit, kCountLimit)) return false;
  return true;
}

// Refuses what the building's operations would use as an index or a divisor out of range.
void Check(CBuilding& b) {
  const bool footprint =
      InRange(b.m_Width, 0, 5) && InRange(b.m_Height, 0, 5) &&
      b.m_Width * b.m_Height <= kOccupancyMaskCells && InRange(b.m_TileX, 0, kMapSize - 1) &&
      InRange(b.m_TileY, 0, kMapSize - 1) && b.m_Right == b.m_TileX + b.m_Width &&
      b.m_Right <= kMapSize && b.m_Bottom == b.m_TileY + b.m_Height && b.m_Bottom <= kMapSize;
  if (!footprint || !FindBuildingKind(b.m_Kind)) Refuse();
  if (!InRange(b.m_Side, 0, kMaxSides - 1) || ObjectIdCategory(b.m_Id) != kCategoryBuilding ||
      ObjectIdSide(b.m_Id) != b.m_Side)
    Refuse();
  if (!InRange(b.m_GraphicsSet, 0, kBuildingGraphicsKinds - 1) ||
      !InRange(b.m_AnimState, -1, kAnimNeutral) ||
      !InRange(b.m_FrameInState, 0, kBuildingGraphicsFrames - 1) ||
      !InRange(b.m_FrameShown, -1, kBuildingGraphicsFrames - 1))
    Refuse();
  for (const int32_t first : b.m_FrameTable)
    if (!InRange(first, 0, kBuildingGraphicsFrames - 1)) Refuse();
  if (b.m_HitPointsPerBarPixel < 1 || !InRange(b.m_RallyFlagFrame, 0, kRallyFlagFrames - 1))
    Refuse();
  if (!Countable({b.m_FrameCountdown, b.m_FrameDelay, b.m_RallyFlagCountdown, b.m_PendingHitPoints,
                  b.m_MaxHitPoints, b.m_HitPoints, b.m_UpgradeProgress, b.m_BurstCount,
                  b.m_BurstsLeft, b.m_BurstCountdown, b.m_AlarmCooldown, b.m_FlashCountdown,
                  b.m_FlashesLeft, b.m_DamagePoints[0], b.m_DamagePoints[1], b.m_DamagePoints[2]}))
    Refuse();
  // The level counts unlocked slots, of which there are five.
  b.m_Level = std::clamp(b.m_Level, 0, kProductionSlots);
  b.m_SlotsConfigured = std::clamp(b.m_SlotsConfigured, 0, kProductionSlots);
}

}  // namespace

void CBuilding::Serialize(CArchive& ar) {
  ar.ClassHeader(kBuildingMagic);
  if (ar.IsStoring()) {
    Transfer(ar, *this);
    return;
  }
  CBuilding loaded;
  Transfer(ar, loaded);
  Check(loaded);
  // Neither is part of the record.
  loaded.m_AiThreat = m_AiThreat;
  loaded.m_Confirmed = m_Confirmed;
  *this = loaded;
}
