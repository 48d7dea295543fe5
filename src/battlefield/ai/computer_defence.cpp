#include <algorithm>
#include <vector>

#include "app/globals.h"
#include "app/random.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "ingame/panel.h"

namespace {

// Tiles round a building in which units count toward its threat score.
constexpr int kThreatMargin = 4;
// The danger of an enemy Advancer on a building's work cell, less 2 for each A.A. Defence on
// one of its ring points.
constexpr int kAdvancerThreat = 6;
constexpr int kThreatPerAADefence = 2;
constexpr int kAdvancerThreatMinCredits = 400;
constexpr int kPlacementTries = 8;

bool HeavyAttacker(int type) {
  return (type >= kKindKodiak && type <= kKindAchilles) ||
         (type >= kKindTopSentryG30 && type <= kKindTopSentryG50);
}

bool InBox(const CBuilding& b, int x, int y) {
  return x >= b.m_TileX - kThreatMargin && x <= b.m_TileX + b.m_Width + kThreatMargin - 1 &&
         y >= b.m_TileY - kThreatMargin && y <= b.m_TileY + b.m_Height + kThreatMargin - 1;
}

// Own units lower a building's score, enemy units raise it, walkers and the heavier gun tops
// twice.
void ScoreUnits(int side, const std::vector<CBuilding*>& candidates) {
  for (int s = 0; s < kMaxSides; ++s) {
    for (int i = 0; i < g_UnitCount[s]; ++i) {
      const CUnit* u = g_Units[s][i];
      if (!u) continue;
      const int x = static_cast<int>(u->m_X / 32), y = static_cast<int>(u->m_Y / 32);
      const int weight = s == side ? -1 : HeavyAttacker(u->m_Type) ? 2 : 1;
      for (CBuilding* b : candidates)
        if (InBox(*b, x, y)) b->m_AiScore += weight;
    }
  }
}

bool AADefenceAt(int x, int y) {
  if (x < 0 || x >= g_MapWidth || y < 0 || y >= g_MapHeight || x >= kMapSize || y >= kMapSize)
    return false;
  const int32_t cell = g_GroundPathGrid.cells[MapCell(x, y)];
  return HoldsObjectId(cell) &&
         ObjectIdCategory(static_cast<ObjectId>(cell)) == kCategoryBuilding &&
         ObjectIdKind(static_cast<ObjectId>(cell)) == BuildingKindBits(kKindAADefence);
}

// An enemy Advancer on a building's work cell threatens to capture it.
void ScoreAdvancerThreats(int side, const std::vector<CBuilding*>& candidates) {
  for (CBuilding* b : candidates) {
    const int workX = b->CentreTileX(), workY = b->DoorTileY();
    for (int s = 0; s < kMaxSides; ++s) {
      if (s == side) continue;
      for (int i = 0; i < g_UnitCount[s]; ++i) {
        const CUnit* u = g_Units[s][i];
        if (!u || u->m_Type != kKindAdvancer) continue;
        if (static_cast<int>(u->m_X / 32) != workX || static_cast<int>(u->m_Y / 32) != workY)
          continue;
        b->m_AiThreat = kAdvancerThreat;
        for (int r = 0; r < kBuildingRingPoints; ++r)
          if (AADefenceAt(b->m_RingPointX[r], b->m_RingPointY[r]))
            b->m_AiThreat -= kThreatPerAADefence;
      }
    }
  }
}

// The sentry wanted at a building with threat score t and Advancer threat a, for the credits.
int WantedSentry(int t, int a, int credits) {
  if (credits <= 1000) {
    if (t <= a) return a >= 4 ? kKindAADefence : 0;
    if (t >= 7) return kKindDefragmentator;
    if (t == 6) return kKindLedStorm;
    if (t == 5) return kKindPlasmaMob;
    return t >= 3 ? kKindGuardCannon : 0;
  }
  if (credits <= 1500) {
    if (t <= a) return a >= 3 ? kKindAADefence : 0;
    if (t >= 6) return kKindDefragmentator;
    if (t == 5) return kKindLedStorm;
    if (t == 4) return kKindPlasmaMob;
    return t >= 2 ? kKindGuardCannon : 0;
  }
  if (t <= a) return a >= 2 ? kKindAADefence : 0;
  if (t >= 4) return kKindDefragmentator;
  return t >= 2 ? kKindPlasmaMob : 0;
}

// The wish stepped down to what the credits pay for and the level allows; 0 for nothing. An
// A.A. Defence never steps down.
int AffordableSentry(int kind, int side, int credits) {
  const uint8_t* enabled = g_Panels[side].m_SupportEnabled;
  auto allowed = [&](int k) {
    return credits >= SupportItemPrice(k) && enabled[k - kKindGuardCannon] != 0;
  };
  if (kind == kKindAADefence) return allowed(kind) ? kind : 0;
  if (kind == kKindDefragmentator && !allowed(kind)) kind = kKindLedStorm;
  if (kind == kKindLedStorm && !allowed(kind)) kind = kKindPlasmaMob;
  if (kind == kKindPlasmaMob && !allowed(kind)) kind = kKindGuardCannon;
  if (kind == kKindGuardCannon && !allowed(kind)) kind = 0;
  return kind;
}

}  // namespace

void BuildComputerDefence(int side) {
  if (side < 0 || side >= kMaxSides) return;
  std::vector<CBuilding*> candidates;
  for (int i = 0; i < g_BuildingCount[side]; ++i) {
    CBuilding* b = g_Buildings[side][i];
    if (!b || IsSentryKind(b->m_Kind)) continue;
    b->m_AiScore = b->m_AiThreat = 0;
    candidates.push_back(b);
  }
  if (candidates.empty()) return;

  const int credits = g_Credits[side];
  ScoreUnits(side, candidates);
  if (credits >= kAdvancerThreatMinCredits) ScoreAdvancerThreats(side, candidates);

  int most = 0;
  for (const CBuilding* b : candidates) most = std::max({most, b->m_AiScore, b->m_AiThreat});
  CBuilding* chosen = candidates.back();
  for (CBuilding* b : candidates) {
    if (b->m_AiScore >= most || b->m_AiThreat >= most) {
      chosen = b;
      break;
    }
  }

  const int kind =
      AffordableSentry(WantedSentry(chosen->m_AiScore, chosen->m_AiThreat, credits), side, credits);
  if (kind == 0) return;
  BuildingFootprint footprint;
  if (!GetBuildingFootprint(kind, &footprint)) return;
  for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
    const int r = SyncRandom(kBuildingRingPoints);
    const int x = chosen->m_RingPointX[r];
    // The two-tile-high sentries stand one tile higher.
    const int y = chosen->m_RingPointY[r] - (kind == kKindLedStorm || kind == kKindDefragmentator);
    int mask[kOccupancyMaskCells];
    bool ok = false;
    CheckBuildingPlacement(x, y, footprint.width, footprint.height, side, mask, &ok);
    if (!ok) continue;
    g_Credits[side] -= SupportItemPrice(kind);
    CreateBuilding(x, y, side, kind, false, 0);
    return;
  }
}
