// Production slots: costs and prices by kind, the upgrade chains, one tick of production and
// the slot's savegame record.
#include "battlefield/buildings/build_slot.h"

#include <algorithm>

#include "app/error_box.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/buildings/building.h"
#include "battlefield/world.h"
#include "ingame/panel.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CBuildSlot, 1)

namespace {

constexpr int kSfxStrikeReady = 49;
constexpr int kLastSpeedRow = 2398;
// Production in the tutorial runs three times as fast, and four times that in the steps that
// wait for a unit.
constexpr int kTutorialSpeedFactor = 3;
constexpr int kTutorialRushFactor = 4;

bool IsStrikeKind(int kind) {
  return kind >= kKindBomberAttack && kind <= kKindMeteorStorm;
}

}  // namespace

bool IsSlotKind(int kind) {
  return kind >= 0 && (kind <= kKindEnergyInflux3 || IsStrikeKind(kind) ||
                       (kind >= kKindKodiak && kind <= kKindRogonBomb));
}

int SlotUpgradeSuccessor(int kind) {
  // Each chain runs light, medium, heavy: 1-3, 4-6, ..., 22-24.
  if (kind < kKindLightAntiAir || kind > kKindEnergyInflux3) return 0;
  return (kind - 1) % 3 == 2 ? 0 : kind + 1;
}

void CBuildSlot::SetKind(int kind) {
  if (kind != 0 && !IsSlotKind(kind)) {
    // An unknown kind would make a slot that is ready every tick: it stays empty instead.
    ErrorBox("Unknown unit");
    kind = 0;
  }
  m_Kind = kind;
  m_Progress = 0;
  m_SpeedRow = kSlotSpeedRow;
  m_Ready = 0;
  if (kind == 0) return;
  if (kind <= kKindHeavySpecial) {
    m_Cost = kSlotCostUnit;
    m_UpgradePrice = kUpgradePriceUnit;
  } else if (IsStrikeKind(kind) || kind == kKindRogonBomb) {
    m_Cost = kSlotCostStrike;
    m_UpgradePrice = kUpgradePriceOther;
  } else {
    m_Cost = kSlotCostUnit;
    m_UpgradePrice = kUpgradePriceOther;
  }
}

bool CBuildSlot::Tick(int side, int tick) {
  if (m_Kind == 0) return false;
  if (m_Ready) return true;
  tick = std::clamp(tick, 0, 59);
  int step;
  if (g_TutorialStep == -1) {
    const int power = side >= 0 && side < kMaxSides ? g_WindTrapPower[side] : 0;
    // Strong wind would run past the table's last row.
    const int64_t row = static_cast<int64_t>(m_SpeedRow) + 12 * static_cast<int64_t>(power);
    step = g_SpeedSteps[std::clamp<int64_t>(row, 0, kLastSpeedRow)][tick];
  } else {
    const int64_t row = static_cast<int64_t>(m_SpeedRow) * kTutorialSpeedFactor;
    step = g_SpeedSteps[std::clamp<int64_t>(row, 0, kLastSpeedRow)][tick];
    if (g_TutorialStep >= 15 && g_TutorialStep <= 17) step *= kTutorialRushFactor;
  }
  m_Progress += step;
  if (m_Progress < m_Cost) return false;
  m_Progress = m_Cost;
  if (IsStrikeKind(m_Kind)) {
    if (side == g_LocalPlayer) g_Audio.PlaySfx(kSfxStrikeReady, -1, -1, false, false);
    if (side >= 0 && side < kMaxSides) g_Panels[side].AddStrike(m_Kind);
    m_Progress = 0;
    return false;
  }
  m_Ready = 1;
  return true;
}

bool CBuildSlot::Upgrade() {
  const int next = SlotUpgradeSuccessor(m_Kind);
  if (m_UpgradesDone >= m_UpgradesAllowed || next == 0) return false;
  const int progress = m_Progress;
  SetKind(next);
  m_Progress = progress;
  ++m_UpgradesDone;
  return true;
}

void CBuildSlot::Serialize(CArchive& ar) {
  ar.ClassHeader(kBuildSlotMagic);
  // A load fills a copy, which replaces the slot once it has passed.
  CBuildSlot loaded;
  CBuildSlot& slot = ar.IsStoring() ? *this : loaded;
  for (int32_t* v :
       {&slot.m_Kind, &slot.m_BaseKind, &slot.m_Cost, &slot.m_Progress, &slot.m_SpeedRow,
        &slot.m_Ready, &slot.m_UpgradePrice, &slot.m_UpgradesDone, &slot.m_UpgradesAllowed})
    ar.Exchange(*v);
  if (ar.IsStoring()) return;
  // Kinds index the panel's and the info box's tables; the counts must not overflow as the
  // slot counts on.
  constexpr int32_t kLimit = 1 << 30;
  bool countable = true;
  for (const int32_t v : {slot.m_Cost, slot.m_Progress, slot.m_SpeedRow, slot.m_Ready,
                          slot.m_UpgradesDone, slot.m_UpgradesAllowed})
    countable = countable && v >= -kLimit && v <= kLimit;
  if (!IsSlotKind(slot.m_Kind) || !IsSlotKind(slot.m_BaseKind) || !countable)
    throw CArchiveException(CArchiveException::badIndex);
  // The cost divides the panel's progress bars; a cost below 1 would also make the slot ready
  // at every tick.
  if (slot.m_Cost < 1) slot.m_Cost = kSlotCostUnit;
  *this = slot;
}

void CBuilding::SetProductionSlots(int kind1, int allowed1, int kind2, int allowed2, int kind3,
                                   int allowed3, int kind4, int allowed4, int kind5, int allowed5) {
  const int kinds[kProductionSlots] = {kind1, kind2, kind3, kind4, kind5};
  const int allowed[kProductionSlots] = {allowed1, allowed2, allowed3, allowed4, allowed5};
  m_SlotsConfigured = 0;
  for (int i = 0; i < kProductionSlots; ++i) {
    CBuildSlot& slot = m_Slots[i];
    slot.SetKind(kinds[i]);
    // An unknown kind left the slot empty.
    slot.m_BaseKind = slot.m_Kind;
    slot.m_UpgradesDone = 0;
    slot.m_UpgradesAllowed = allowed[i];
    if (slot.m_Kind != 0) ++m_SlotsConfigured;
  }
}
