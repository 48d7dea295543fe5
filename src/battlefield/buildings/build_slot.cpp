#include "battlefield/buildings/build_slot.h"

#include "battlefield/buildings/building.h"

KORVANTH_IMPLEMENT_SERIAL(CBuildSlot, 1)

void CBuildSlot::SetKind(int) {
  // Not built yet.
}

bool CBuildSlot::Tick(int, int) {
  // Not built yet.
  return false;
}

bool CBuildSlot::Upgrade() {
  // Not built yet.
  return false;
}

void CBuildSlot::Serialize(CArchive&) {
  // Not built yet.
}

void CBuilding::SetProductionSlots(int kind1, int allowed1, int kind2, int allowed2, int kind3,
                                   int allowed3, int kind4, int allowed4, int kind5, int allowed5) {
  const int kinds[kProductionSlots] = {kind1, kind2, kind3, kind4, kind5};
  const int allowed[kProductionSlots] = {allowed1, allowed2, allowed3, allowed4, allowed5};
  m_SlotsConfigured = 0;
  for (int i = 0; i < kProductionSlots; ++i) {
    CBuildSlot& slot = m_Slots[i];
    slot.SetKind(kinds[i]);
    slot.m_BaseKind = kinds[i];
    slot.m_UpgradesDone = 0;
    slot.m_UpgradesAllowed = allowed[i];
    if (kinds[i] != 0) ++m_SlotsConfigured;
  }
}
