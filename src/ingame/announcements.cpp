#include "ingame/announcements.h"

#include "battlefield/registry/registry.h"

KORVANTH_IMPLEMENT_SERIAL(CActionSituationRow, 2)
KORVANTH_IMPLEMENT_SERIAL(CActionSituation, 1)

// clang-format off
const AnnouncementInfo kAnnouncementEvents[kEventCount] = {
    {0, "", nullptr},
    {0, "Building captured", "data\\sounds\\speech\\06-building-captured.wav"},
    {1, "Turret destroyed", "data\\sounds\\speech\\04-turret-destroyed.wav"},
    {2, "Building lost", "data\\sounds\\speech\\06-building-lost.wav"},
    {4, "Building upgraded", "data\\sounds\\speech\\06-building-upgraded.wav"},
    {5, "No space for units", "data\\sounds\\speech\\03-no-space-for-units.wav"},
    {6, "New airstrike ready", nullptr},
    {7, "New Turret available", "data\\sounds\\speech\\04-new-turret-available.wav"},
    {24, "New tech-level available", "data\\sounds\\speech\\03-new-techlevel-available.wav"},
    {8, "Advancer destroyed", "data\\sounds\\speech\\03-advancer-destroyed.wav"},
    {9, "Advancer disengaged", "data\\sounds\\speech\\03-advancer-disengaged.wav"},
    {10, "5000 credits arrived", "data\\sounds\\speech\\02-5000-credits-arrived.wav"},
    {11, "5000 research points arrived", "data\\sounds\\speech\\02-5000-research-arrived.wav"},
    {12, "Reinforcements have arrived", "data\\sounds\\speech\\01-renforcement.wav"},
    {13, "20 minutes to reinforcement", "data\\sounds\\speech\\07-20minutes-to-reinforce.wav"},
    {14, "10 minutes to reinforcement", "data\\sounds\\speech\\07-10minutes-to-reinforce.wav"},
    {15, "5 minutes to reinforcement", "data\\sounds\\speech\\07-05minutes-to-reinforce.wav"},
    {16, "2 minutes to reinforcement", "data\\sounds\\speech\\07-02minutes-to-reinforce.wav"},
    {17, "Bomber ready", "data\\sounds\\speech\\05-bomber-ready.wav"},
    {18, "CarryAll ready", "data\\sounds\\speech\\05-carryall-ready.wav"},
    {19, "Asteroid strike ready", "data\\sounds\\speech\\05-asteroid-ready.wav"},
    {20, "Fighter ready", "data\\sounds\\speech\\05-fighter-ready.wav"},
    {21, "Tripler ready", "data\\sounds\\speech\\05-tripler-ready.wav"},
    {22, "Turret repaired", "data\\sounds\\speech\\04-turret-repaired.wav"},
    {23, "Building repaired", "data\\sounds\\speech\\06-building-repaired.wav"},
};
// clang-format on

CActionSituation::CActionSituation() {
  // The registry announces a captured building to its new owner through this link.
  g_RegistryLinks.announce = [](int side, int event, int x, int y) {
    if (side >= 0 && side < kMaxSides) g_ActionSituation[side].Announce(event, x, y, side);
  };
  Reset();
}

void CActionSituation::Reset() {
  // Not built yet.
}

void CActionSituation::Announce(int, int, int, int) {
  // Not built yet.
}

void CActionSituation::Update() {
  // Not built yet.
}

void CActionSituation::MarkDirty() {
  // Not built yet.
}

void CActionSituation::Draw() {
  // Not built yet.
}

bool CActionSituation::GetLastEventPos(int*, int*) const {
  // Not built yet.
  return false;
}

void CActionSituation::Serialize(CArchive&) {
  // Not built yet.
}

void CActionSituationRow::Set(int, const CString&, int, int, int) {
  // Not built yet.
}

bool CActionSituationRow::Tick() {
  // Not built yet.
  return false;
}

void CActionSituationRow::Serialize(CArchive&) {
  // Not built yet.
}
