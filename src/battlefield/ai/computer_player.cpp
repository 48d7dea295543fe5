#include "battlefield/ai/computer_player.h"

#include <cstdlib>
#include <initializer_list>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "battlefield/world.h"
#include "ingame/panel.h"

namespace {

// A score that rules a building out, though the best of such still wins when nothing is better.
constexpr int kRuledOut = -10000;
// Tactic times are 900 + SyncRandom(600) ticks: 15 to 25 seconds.
constexpr int kTacticTicksBase = 900;
constexpr int kTacticTicksSpread = 600;
// More enemy sentries than this make the sentries the first targets.
constexpr int kManySentries = 4;
// Credits from which a sentry decision is taken.
constexpr int kSentryMinCredits = 200;
// Lost-Advancer places within this many tiles make a building less attractive.
constexpr int kLossRadius = 5;
// The computer's strikes, by SyncRandom(3).
constexpr int kAiStrikeKinds[3] = {kKindBomberAttack, kKindFighterAssault, kKindTriplerStrafe};

bool Idle(const CUnit& unit) {
  return unit.m_Chassis && unit.m_Chassis->m_CurrentCommand.m_Kind == kCommandIdle;
}

// The enemy Headquarters and Advancer: the last of their kind of another side, sides 0, 1, 2 and
// slots in order.
CBuilding* FindEnemyHeadquarters(int side) {
  CBuilding* found = nullptr;
  for (int s = 0; s < kMaxSides; ++s) {
    if (s == side) continue;
    for (int i = 0; i < g_BuildingCount[s]; ++i)
      if (CBuilding* b = g_Buildings[s][i]; b && b->m_Kind == kKindHeadquarters) found = b;
  }
  return found;
}

CUnit* FindEnemyAdvancer(int side) {
  CUnit* found = nullptr;
  for (int s = 0; s < kMaxSides; ++s) {
    if (s == side) continue;
    for (int i = 0; i < g_UnitCount[s]; ++i)
      if (CUnit* u = g_Units[s][i]; u && u->m_Type == kKindAdvancer) found = u;
  }
  return found;
}

int CountEnemySentries(int side) {
  int n = 0;
  for (int s = 0; s < kMaxSides; ++s) {
    if (s == side) continue;
    for (int i = 0; i < g_BuildingCount[s]; ++i)
      if (const CBuilding* b = g_Buildings[s][i]; b && IsSentryKind(b->m_Kind)) ++n;
  }
  return n;
}

// Research buys every slot upgrade it can, building by building. The price is paid before the
// chain is asked and stays paid when the chain has no further step.
void BuyUpgrades(int side) {
  int32_t& research = g_Research[side];
  if (research <= 0) return;
  for (int i = 0; i < g_BuildingCount[side]; ++i) {
    CBuilding* b = g_Buildings[side][i];
    if (!b) continue;
    for (int j = 0; j < kProductionSlots && j < b->m_Level; ++j) {
      CBuildSlot& slot = b->m_Slots[j];
      if (slot.m_UpgradesDone >= slot.m_UpgradesAllowed) continue;
      if (research < slot.m_UpgradePrice) continue;
      research -= slot.m_UpgradePrice;
      slot.Upgrade();
    }
  }
}

void UpdateTactic(int side, int enemySentries) {
  CPanel2& panel = g_Panels[side];
  const bool none = enemySentries == 0, many = enemySentries > kManySentries;
  if ((none && panel.m_AiTactic == kTacticSentriesFirst) ||
      (many && panel.m_AiTactic != kTacticSentriesFirst) || panel.m_AiTactic == kTacticNone)
    panel.m_AiTacticTime = 0;
  for (int k = 0; k < g_StepsThisFrame; ++k) {
    if (--panel.m_AiTacticTime > 0) continue;
    panel.m_AiTactic = 1 + SyncRandom(4);
    panel.m_AiTacticTime = kTacticTicksBase + SyncRandom(kTacticTicksSpread);
    if (panel.m_AiTactic == kTacticSentriesFirst && none) panel.m_AiTactic = kTacticBuildingsFirst;
    if (many) panel.m_AiTactic = kTacticSentriesFirst;
  }
}

// The first target met in the tactic's order; the Headquarters when the flood met none.
ObjectId ChooseAttackTarget(int tactic, ObjectId u, ObjectId b, ObjectId s, ObjectId hq) {
  auto first = [hq](std::initializer_list<ObjectId> ids) {
    for (ObjectId id : ids)
      if (id != 0) return id;
    return hq;
  };
  // In the two Rogon Bomb levels units go for what they meet, whatever the tactic.
  if (g_LevelNumber == 3 || g_LevelNumber == 8) return first({u});
  switch (tactic) {
    case kTacticSentriesFirst:
      return first({s, u, b});
    case kTacticUnitsFirst:
      return first({u, s, b});
    case kTacticBuildingsFirst:
      return first({b, s, u});
    default:
      return hq;
  }
}

void OrderAttacks(int side, const CBuilding* enemyHq) {
  if (!enemyHq) return;
  const int tactic = g_Panels[side].m_AiTactic;
  for (int i = 0; i < g_UnitCount[side]; ++i) {
    CUnit* u = g_Units[side][i];
    if (!u || u->m_Type == kKindAdvancer || u->m_AntiAir || u->m_AttackTarget != 0 || !Idle(*u))
      continue;
    ObjectId unitId, buildingId, sentryId;
    ScanReachableEnemies(static_cast<int>(u->m_X), static_cast<int>(u->m_Y), side, unitId,
                         buildingId, sentryId);
    u->Attack(ChooseAttackTarget(tactic, unitId, buildingId, sentryId, enemyHq->m_Id), false);
  }
}

void OrderAntiAir(int side, const CUnit* enemyAdvancer) {
  if (!enemyAdvancer) return;
  for (int i = 0; i < g_UnitCount[side]; ++i) {
    CUnit* u = g_Units[side][i];
    if (u && u->m_AntiAir && u->m_AttackTarget == 0 && Idle(*u))
      u->Attack(enemyAdvancer->m_Id, false);
  }
}

// Every 600 ticks: a strike of a random kind when it is in stock and a target is worth it, then
// up to two sentries.
void RunStrikesAndSentries(int side) {
  CGameTime time = g_PrevGameTime;
  for (int k = 0; k < g_StepsThisFrame; ++k) {
    const CGameTime tickTime = time;
    if (++time.tick >= 60) {
      time.tick = 0;
      ++time.seconds;
    }
    if (g_AiStrikeCountdown > kAiStrikeTicks) g_AiStrikeCountdown = kAiStrikeTicks;
    if (--g_AiStrikeCountdown > 0) continue;
    g_AiStrikeCountdown = kAiStrikeTicks;

    const int kind = kAiStrikeKinds[SyncRandom(3)];
    CPanel2& panel = g_Panels[side];
    int x = 0, y = 0;
    if (panel.GetStrikeCount(kind) > 0 && FindAirStrikeTarget(x, y, side)) {
      CUfo* ufo = new CUfo;
      ufo->Launch(kind, x, y, side);
      // A full table destroys the new air unit; the strike is spent all the same.
      RegisterAirUnit(ufo, tickTime, 0);
      panel.RemoveStrike(kind);
    }
    if (g_Credits[side] >= kSentryMinCredits) {
      BuildComputerDefence(side);
      if (g_Credits[side] >= kSentryMinCredits) BuildComputerDefence(side);
    }
  }
}

// The attraction of a building for an Advancer at the tile.
int ScoreForAdvancer(const CBuilding& b, int side, int advancerX, int advancerY) {
  int score = SyncRandom(3);
  if (b.m_Kind == kKindHeadquarters) score = kRuledOut;
  if (b.m_Side == side) {
    // An own sentry is only repaired; an own building with every slot unlocked has nothing left.
    if (IsSentryKind(b.m_Kind) || b.m_Level >= b.m_SlotsConfigured) score = kRuledOut;
  } else {
    if (b.m_SatelliteProtection) score = kRuledOut;
    if (IsSentryKind(b.m_Kind)) score += 2;
    if (b.m_Kind == kKindAADefence) score += 2;
    score += b.m_Level;
  }
  const int centreX = b.m_TileX + b.m_Width / 2, centreY = b.m_TileY + b.m_Height / 2;
  score -= ApproxDistance(advancerX, advancerY, centreX, centreY);
  const CArray<int32_t>& lossX = g_AdvancerLossX[side];
  const CArray<int32_t>& lossY = g_AdvancerLossY[side];
  for (int i = 0; i < lossX.GetSize() && i < lossY.GetSize(); ++i)
    if (std::abs(lossX[i] - centreX) <= kLossRadius && std::abs(lossY[i] - centreY) <= kLossRadius)
      score -= 2;
  return score;
}

}  // namespace

void RunComputerPlayer(int side) {
  if (side < 0 || side >= kMaxSides) return;
  BuyUpgrades(side);
  const CBuilding* enemyHq = FindEnemyHeadquarters(side);
  const CUnit* enemyAdvancer = FindEnemyAdvancer(side);
  OrderComputerAdvancers(side);
  UpdateTactic(side, CountEnemySentries(side));
  OrderAttacks(side, enemyHq);
  OrderAntiAir(side, enemyAdvancer);
  RunStrikesAndSentries(side);
}

void OrderComputerAdvancers(int side) {
  if (side < 0 || side >= kMaxSides) return;
  for (int i = 0; i < g_UnitCount[side]; ++i) {
    CUnit* advancer = g_Units[side][i];
    if (!advancer || advancer->m_Type != kKindAdvancer || !Idle(*advancer) ||
        advancer->m_Chassis->m_Action != kActionNone)
      continue;
    const int tileX = static_cast<int>(advancer->m_X / 32);
    const int tileY = static_cast<int>(advancer->m_Y / 32);
    CBuilding* best = nullptr;
    for (int s = 0; s < kMaxSides; ++s) {
      for (int j = 0; j < g_BuildingCount[s]; ++j) {
        CBuilding* b = g_Buildings[s][j];
        if (!b) continue;
        b->m_AiScore = ScoreForAdvancer(*b, side, tileX, tileY);
        if (!best || b->m_AiScore > best->m_AiScore) best = b;
      }
    }
    if (!best || best->m_Destroyed) continue;
    if (best->m_Side != side)
      advancer->OrderCapture(best->m_Id);
    else if (IsSentryKind(best->m_Kind))
      advancer->OrderRepair(best->m_Id);
    else
      advancer->OrderUpgrade(best->m_Id);
  }
}
