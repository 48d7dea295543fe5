/*
 * Decides when a mission is won or lost and runs the scripted events and countdown bonuses of
 * single levels. RunMissionCountdown takes off a second per call and raises g_CountdownFired once
 * the time is up; CheckMissionEnd reads that flag together with the state of the buildings and
 * units, and RunMissionScript uses it on level 1 to act only once. Bonuses and orders go to the
 * local side, and results are passed on through SetGameState.
 */
#include "battlefield/mission/mission_rules.h"

#include <algorithm>
#include <initializer_list>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "ingame/announcements.h"
#include "ingame/ingame_types.h"
#include "ingame/panel.h"

namespace {

void Announce(int event) {
  g_ActionSituation[g_LocalPlayer].Announce(event, -1, -1, g_LocalPlayer);
}

void AddStrikes(int kind, int count) {
  for (int i = 0; i < count; ++i) g_Panels[g_LocalPlayer].AddStrike(kind);
}

// A countdown bonus: credits and research grow, within their caps.
void AddBonus(int credits, int research) {
  int32_t& c = g_Credits[g_LocalPlayer];
  int32_t& r = g_Research[g_LocalPlayer];
  c = std::min(c + credits, kMaxCredits);
  r = std::min(r + research, kMaxResearch);
}

bool HasHeadquarters(int side) {
  for (int i = 0; i < g_BuildingCount[side]; ++i)
    if (const CBuilding* b = g_Buildings[side][i]; b && b->m_Kind == kKindHeadquarters) return true;
  return false;
}

// A Headquarters of any side but the local one (the neutral side counts as another).
bool OtherSideHasHeadquarters() {
  for (int side = 0; side < kMaxSides; ++side)
    if (side != g_LocalPlayer && HasHeadquarters(side)) return true;
  return false;
}

// Slots below the count can be empty, so a count above zero does not yet prove that anything is
// left.
bool SideHasAnything(int side) {
  for (int i = 0; i < g_UnitCount[side]; ++i)
    if (g_Units[side][i]) return true;
  for (int i = 0; i < g_BuildingCount[side]; ++i)
    if (g_Buildings[side][i]) return true;
  return false;
}

bool IsLevel(std::initializer_list<int> levels) {
  return std::find(levels.begin(), levels.end(), g_LevelNumber) != levels.end();
}

// Every Rogon Bomb of the local side.
template <typename F>
void ForEachLocalRogonBomb(F f) {
  const int side = g_LocalPlayer;
  for (int i = 0; i < g_UnitCount[side]; ++i)
    if (CUnit* u = g_Units[side][i]; u && u->m_Type == kKindRogonBomb) f(*u);
}

void OrderScriptedMove(CUnit& u, int x, int y) {
  if (u.m_Chassis)
    u.m_Chassis->SetCommand(kCommandScripted, x, y, g_GameTime.seconds, g_GameTime.tick);
}

}  // namespace

void LaunchCarrier(int targetX, int targetY, int pack, int xOffset) {
  CUfo* ufo = new CUfo;
  ufo->Launch(kKindCarryAll, targetX, targetY, g_LocalPlayer);
  // Offset and cargo are set after the launch and before the registration, so the carrier enters
  // the table complete.
  ufo->m_X += xOffset;
  ufo->m_Pack = pack;
  RegisterAirUnit(ufo, g_GameTime, 0);
}

// The order of the tests matters, because some levels return early and thereby skip the
// Headquarters rules below. A network game knows only those rules.
void CGameFrame::CheckMissionEnd() {
  const int local = g_LocalPlayer;
  if (g_NetGame == 1) {
    if (!OtherSideHasHeadquarters()) SetGameState(kStateMissionComplete);
    // Tested second, so when no side has a Headquarters left, the failure is the last state
    // requested.
    if (!HasHeadquarters(local)) SetGameState(kStateMissionFailed);
    return;
  }
  // The fired flag alone is not enough, since level 1 also sets it for its reinforcements.
  if (g_CountdownActive && g_CountdownFired) {
    if (g_CountdownOutcome == kCountdownWins) SetGameState(kStateMissionComplete);
    if (g_CountdownOutcome == kCountdownLoses) SetGameState(kStateMissionFailed);
  }
  // Missions won only by wiping green out.
  if (IsLevel({4, 8, 13, 16, 21, 22}) && !SideHasAnything(1)) {
    SetGameState(kStateMissionComplete);
    return;
  }
  if (IsLevel({3, 8})) {
    bool anyBomb = false, bombHome = false;
    ForEachLocalRogonBomb([&](const CUnit& u) {
      anyBomb = true;
      // Home is the square of tiles 4..6 by 72..74. The level 3 script sends the bomb to 176,
      // 2352, which is the middle of tile 5, 73.
      const uint32_t tileX = u.m_X / 32, tileY = u.m_Y / 32;
      if (tileX >= 4 && tileX <= 6 && tileY >= 72 && tileY <= 74) bombHome = true;
    });
    if (!anyBomb) {
      SetGameState(kStateMissionFailed);
      return;
    }
    // Level 3 ends here either way, so Headquarters do not count on it; level 8 goes on to the
    // tests below.
    if (g_LevelNumber == 3) {
      if (bombHome) SetGameState(kStateMissionComplete);
      return;
    }
  }
  // On the listed levels a lost enemy Headquarters is not enough. Level 8 is not among them, so it
  // is won this way too.
  if (!OtherSideHasHeadquarters() && !IsLevel({4, 13, 16, 21, 22}))
    SetGameState(kStateMissionComplete);
  if (!HasHeadquarters(local)) SetGameState(kStateMissionFailed);
}

void CGameFrame::RunMissionScript() {
  if (g_NetGame) return;
  switch (g_LevelNumber) {
    case 1: {
      // The flag makes the event happen once; without it the strikes would be added again on each
      // call.
      if (g_CountdownFired) return;
      // Reinforcements once both first slots of a Medium Factory are fully upgraded.
      const int side = g_LocalPlayer;
      for (int i = 0; i < g_BuildingCount[side]; ++i) {
        const CBuilding* b = g_Buildings[side][i];
        if (!b || b->m_Kind != kKindMediumFactory) continue;
        const CBuildSlot* s = b->m_Slots;
        if (s[0].m_UpgradesDone < s[0].m_UpgradesAllowed ||
            s[1].m_UpgradesDone < s[1].m_UpgradesAllowed)
          continue;
        Announce(kEventReinforcementsArrived);
        AddStrikes(kKindFighterAssault, 8);
        AddStrikes(kKindCarryAll, 3);
        g_CountdownFired = 1;
        return;
      }
      return;
    }
    case 3:
      ForEachLocalRogonBomb([](CUnit& u) { OrderScriptedMove(u, 176, 2352); });
      return;
    case 8:
      ForEachLocalRogonBomb([](CUnit& u) {
        // The order is repeated until the bomb reaches tile column 90 or row 11. Its goal 2960,
        // 272 is the middle of tile 92, 8.
        if (u.m_X / 32 < 90 && u.m_Y / 32 > 11) OrderScriptedMove(u, 2960, 272);
      });
      return;
    default:
      return;
  }
}

void CGameFrame::RunMissionCountdown() {
  bool firing = false;
  // The test comes before the second is taken off, so the call that reaches 0:00 does not fire;
  // the next one does. The flag keeps firing true for that single call.
  if (!g_CountdownFired && g_CountdownMinutes <= 0 && g_CountdownSeconds <= 0) {
    g_CountdownFired = 1;
    firing = true;
  }
  const int minutes = g_CountdownMinutes, seconds = g_CountdownSeconds;
  switch (g_LevelNumber) {
    case 17:
      // Each notice comes at one second past the full minute, for example at 20:01, which the
      // clock passes only once.
      if (seconds == 1) {
        if (minutes == 20) Announce(kEvent20MinutesToReinforcement);
        if (minutes == 10) Announce(kEvent10MinutesToReinforcement);
        if (minutes == 5) Announce(kEvent5MinutesToReinforcement);
        if (minutes == 2) Announce(kEvent2MinutesToReinforcement);
      }
      if (firing) {
        AddBonus(5000, 5000);
        LaunchCarrier(2464, 1376, 10);
        LaunchCarrier(2880, 1632, 10);
        Announce(kEventReinforcementsArrived);
        Announce(kEventCreditsArrived);
        Announce(kEventResearchArrived);
      }
      break;
    case 12:
      if (firing) {
        AddBonus(10000, 2500);
        Announce(kEventReinforcementsArrived);
        AddStrikes(kKindMeteorStorm, 6);
        AddStrikes(kKindBomberAttack, 3);
        LaunchCarrier(1536, 1216, 16);
        LaunchCarrier(1600, 1056, 16);
        LaunchCarrier(1536, 736, 16);
      }
      break;
    case 7:
      if (firing) {
        AddBonus(5000, 0);
        LaunchCarrier(2240, 1536, 11);
        LaunchCarrier(2464, 1152, 11);
        Announce(kEventReinforcementsArrived);
        Announce(kEventCreditsArrived);
      }
      break;
    default:
      break;
  }
  // One second off; a countdown that has run out stays at 0:00.
  if (--g_CountdownSeconds < 0) {
    // From 5:00 the seconds drop to -1 and become 59 with 4 minutes left. At 0:00 both are set
    // back to 0.
    g_CountdownSeconds = 59;
    if (g_CountdownMinutes <= 0)
      g_CountdownMinutes = g_CountdownSeconds = 0;
    else
      --g_CountdownMinutes;
  }
}
