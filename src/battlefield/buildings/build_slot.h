// A production line of a building: the kind it makes, the progress toward the next finished
// item and how far it may still be upgraded along its light, medium and heavy chain.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

constexpr int kProductionSlots = 5;
constexpr uint16_t kBuildSlotMagic = 0x11B7;
// The base production speed in points per second.
constexpr int kSlotSpeedRow = 30;
// Progress points per finished item and research points per upgrade, by the kind made.
constexpr int kSlotCostUnit = 2000;      // 1-15, 16-24 and 41-45
constexpr int kSlotCostStrike = 4000;    // 30-34 and 46
constexpr int kUpgradePriceUnit = 500;   // 1-15
constexpr int kUpgradePriceOther = 200;  // 16-24, 30-34, 41-46
// Ticks a ready unit may wait at the exit before its owner is told.
constexpr int kSlotBlockedAnnounceTicks = 240;

// The kinds a slot can make (0 the empty slot): 1-24, 30-34, 41-46.
bool IsSlotKind(int kind);
// The next kind along the light, medium, heavy chains of 1-24; 0 for none.
int SlotUpgradeSuccessor(int kind);

class CBuildSlot : public CObject {
  KORVANTH_DECLARE_SERIAL(CBuildSlot)

 public:
  // Kind := kind, progress 0, speed row 30, ready 0; cost and upgrade price by the kind
  // (kind 0 keeps them; an unknown kind shows "Unknown unit" and leaves the slot empty).
  void SetKind(int kind);
  // One tick of production for the side; true while an item is ready to leave. A finished
  // air strike goes to the side's panel at once and the slot starts over.
  bool Tick(int side, int tick);
  // One step along the upgrade chain, keeping the progress; false when the limit is reached
  // or the kind has no successor. The caller has checked and paid the price.
  bool Upgrade();
  // Schema 1, magic 0x11B7, then the nine fields in their order. A load that meets another
  // magic word or a kind outside the slot kinds throws CArchiveException (badIndex) and leaves
  // the slot as it was; a cost below 1 loads as the empty slot's cost.
  void Serialize(CArchive& ar) override;

  // Fields, in their stored order.
  int32_t m_Kind = 0;      // ObjectKind made; 0 an empty slot
  int32_t m_BaseKind = 0;  // as configured; kept when the building changes owner
  // Progress points per finished item. An empty slot costs as much as a unit slot, so that a
  // building's upgrade toward it (and the panel's bar of it) has a defined price.
  int32_t m_Cost = kSlotCostUnit;
  int32_t m_Progress = 0;  // 0 .. cost
  int32_t m_SpeedRow = kSlotSpeedRow;
  int32_t m_Ready = 0;  // 0 not ready; else the ticks the finished unit has waited
  int32_t m_UpgradePrice = 0;
  int32_t m_UpgradesDone = 0;
  int32_t m_UpgradesAllowed = 0;
};
