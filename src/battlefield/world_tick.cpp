// The play screen's frame: the once-per-second work, each side's input and objects, the effects,
// the mission-end test, the Advancer replacement and the drawing; and the resets of the world.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_script.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "display/blitters.h"
#include "display/input/input_package.h"
#include "display/save_under.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/ingame_types.h"
#include "ingame/messages.h"
#include "ingame/panel.h"
#include "ingame/tutorial.h"
#include "net/net_exchange.h"
#include "net/order_records.h"
#include "sound/audio.h"

namespace {

constexpr const char* kLevelMusic[] = {"level01.wav", "level02.wav", "level03.wav", "level04.wav"};
// Research points from which the next tech level is announced.
constexpr int kTechLevelResearch = 500;

bool TutorialRuns() {
  return g_TutorialStep != -1;
}

// A Gold Mine or Research Lab of level 1..5 earns level + 1 per second.
int IncomeOf(const CBuilding& b) {
  return b.m_Level >= 1 && b.m_Level <= 5 ? b.m_Level + 1 : 0;
}

void CollectIncome() {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < g_BuildingCount[side]; ++i) {
      const CBuilding* b = g_Buildings[side][i];
      if (!b || b->m_Constructing || b->m_Destroyed) continue;
      if (b->m_Kind == kKindResearchLab) {
        const int before = g_Research[side];
        g_Research[side] = std::min(before + IncomeOf(*b), kMaxResearch);
        if (before < kTechLevelResearch && g_Research[side] >= kTechLevelResearch)
          g_ActionSituation[side].Announce(kEventNewTechLevel, -1, -1, side);
      } else if (b->m_Kind == kKindGoldMine) {
        const int before = g_Credits[side];
        g_Credits[side] = std::min(before + IncomeOf(*b), kMaxCredits);
        // Crossing a support item's price tells that a sentry can be bought.
        for (int item = 0; item < kSupportItems; ++item) {
          const int price = SupportItemPrice(kKindGuardCannon + item);
          if (before < price && g_Credits[side] >= price && g_Panels[side].m_SupportEnabled[item]) {
            g_ActionSituation[side].Announce(kEventNewTurretAvailable, -1, -1, side);
            break;
          }
        }
      }
    }
  }
}

// Input of the side: the local player's devices, the network peer's messages or the computer.
void RunSideInput(CGameFrame& frame, int side) {
  if (side == g_LocalPlayer) {
    frame.ReadDeviceInput(&g_LocalInputPackage);
    frame.StoreLocalInput();
    frame.ApplyLocalInput();
  } else if (g_NetGame) {
    NetDispatchMessages();
  } else if (!TutorialRuns() && side != 2) {
    RunComputerPlayer(side);
  }
}

// The updates and removals of one side's objects. Each loop re-reads the count, so objects
// created during the pass above the current slot are updated in the same pass.
void UpdateSideObjects(int side) {
  g_WindTrapPower[side] = 0;
  for (int i = 0; i < g_BuildingCount[side]; ++i)
    if (CBuilding* b = g_Buildings[side][i]) b->AddWindTrapPower();

  for (int i = 0; i < g_BuildingCount[side]; ++i) {
    CBuilding* b = g_Buildings[side][i];
    if (!b) continue;
    if (b->Update()) {
      b->UpdateLensFlare();
      continue;
    }
    // Its burning is over: a sentry or a Headquarters is gone, anything else changes hands.
    const int kind = b->m_Kind;
    if ((kind >= kKindGuardCannon && kind <= kKindDefragmentator) || kind == kKindHeadquarters) {
      RemoveBuilding(side, i);
    } else if (CBuilding* taken = TransferBuilding(side, i, 0)) {
      taken->UpdateLensFlare();
    }
  }
  for (int i = 0; i < g_AirUnitCount[side]; ++i)
    if (CUfo* u = g_AirUnits[side][i]; u && !u->Update()) RemoveAirUnit(side, i);
  for (int i = 0; i < g_UnitCount[side]; ++i) {
    if (CUnit* u = g_Units[side][i]; u && !u->Update()) {
      RaiseStatistic(side, kCounterUnitsLost);
      RemoveUnit(side, i);
    }
  }
  for (int i = 0; i < g_BulletCount[side]; ++i)
    if (CBullet* b = g_Bullets[side][i]; b && !b->Update()) RemoveBullet(side, i);
}

void NetSend() {
  if (!g_NetGame) return;
  if (IsNetClient(g_LocalPlayer)) {
    NetSendTick();
    return;
  }
  for (int i = 0; i < g_StepsThisFrame; ++i)
    if (g_StepTicks[i] % 15 == 0) NetSendTick();
}

// An entry whose update returns false is destroyed and taken out, the later ones moving down.
template <typename T>
void UpdateEffectList(CArray<T*>& list) {
  for (int i = 0; i < list.GetSize();) {
    T* entry = list[i];
    if (entry && entry->Update()) {
      ++i;
      continue;
    }
    delete entry;
    list.RemoveAt(i);
  }
}

void UpdateEffects() {
  UpdateEffectList(g_SmokeList);
  UpdateEffectList(g_AnimSpritesB);
  UpdateEffectList(g_AnimSpritesA);
  UpdateEffectList(g_AnimSpritesD);
  UpdateEffectList(g_AnimSpritesC);
  UpdateEffectList(g_TrackMarks);
  // A cloud that has crossed the map starts again.
  for (CCloud* cloud : g_Clouds)
    if (cloud && !cloud->Move()) cloud->Respawn();
}

// Whether the side's Headquarters get a new Advancer this frame.
bool ReplacesAdvancers(int side) {
  if (g_NoAdvancer[side] || IsNetClient(g_LocalPlayer)) return false;
  if (side == 1) return !TutorialRuns();
  if (TutorialRuns() && g_TutorialStep != 24 && g_TutorialStep != 25) return false;
  return !(g_LevelNumber == 7 && !g_CountdownFired);
}

void ReplaceAdvancers() {
  for (int side = 0; side < 2; ++side) {
    if (!ReplacesAdvancers(side)) continue;
    for (int i = 0; i < g_BuildingCount[side]; ++i) {
      CBuilding* hq = g_Buildings[side][i];
      if (!hq || hq->m_Kind != kKindHeadquarters || FindUnitById(hq->m_AdvancerId)) continue;
      const int x = hq->m_TileX + 1, y = hq->m_TileY + 1;
      CUnit* advancer = CreateUnit(x, y, side, kKindAdvancer, 0);
      hq->m_AdvancerId = advancer ? advancer->m_Id : 0;
      // With the unit table full no Advancer comes, and the loss is not told again each frame.
      if (!advancer) continue;
      g_ActionSituation[side].Announce(kEventAdvancerDestroyed, x * 32, y * 32, side);
      g_AdvancerReplaced = 1;
    }
  }
}

// The fog list of the next frame starts empty, its storage released.
void ToggleFogList() {
  g_FogListIndex ^= 1;
  std::vector<FogCell>().swap(g_FogChangedCells[g_FogListIndex]);
}

template <typename T>
void DestroyEffectList(CArray<T*>& list) {
  for (T* entry : list) delete entry;
  list = CArray<T*>();
}

bool AnyObjectLeft() {
  for (int side = 0; side < kMaxSides; ++side)
    if (g_UnitCount[side] || g_BuildingCount[side] || g_BulletCount[side] || g_AirUnitCount[side])
      return true;
  return false;
}

void RemoveAllObjects() {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < g_UnitCount[side]; ++i) RemoveUnit(side, i);
    g_UnitCount[side] = 0;
    for (int i = 0; i < g_BuildingCount[side]; ++i) RemoveBuilding(side, i);
    // Each bullet's impact runs; its blast may still reach the sides not yet cleared.
    for (int i = 0; i < g_BulletCount[side]; ++i) RemoveBullet(side, i);
    for (int i = 0; i < g_AirUnitCount[side]; ++i) RemoveAirUnit(side, i);
  }
}

}  // namespace

bool CGameFrame::GameTick() {
  if (g_StateChanged == 1) {
    g_StateChanged = 0;
    g_Audio.PlayMusic(kLevelMusic[LocalRandom(4)]);
  }
  for (int i = 0; i < g_StepsThisFrame; ++i) {
    if (g_StepTicks[i] != 0) continue;
    if (g_CountdownActive) RunMissionCountdown();
    RunMissionScript();
    g_Map.BuildAllGrids();
    CollectIncome();
  }
  g_Controls[g_LocalPlayer].AnimateCursor();
  AgeMessages();
  if (TutorialRuns()) UpdateTutorial();

  for (int side = 0; side < kMaxSides; ++side) {
    RunSideInput(*this, side);
    UpdateSideObjects(side);
  }
  NetSend();
  UpdateEffects();
  g_Panels[0].Update();
  if (g_NetGame) g_Panels[1].Update();
  // Not once a handler of this frame has left play: the tutorial's last step, which ends it
  // for the main menu, would otherwise be judged a won mission in the same frame.
  if (!TutorialRuns() && g_GameState == kStatePlay) CheckMissionEnd();
  ReplaceAdvancers();

  bool result = true;
  if (g_SceneDrawing) {
    g_Map.DrawGround();
    result = DrawGameScene();
  }
  ToggleFogList();
  if (g_GameState != kStatePlay) {
    // A handler of this frame left play.
    g_Map.m_GroundRedraw = 0;
    g_Controls[g_LocalPlayer].SetCursorType(kCursorArrow);
  }
  return result;
}

void NewGame() {
  ClearWorld();
  FillLocalRandomTable();
  for (int side = 0; side < kMaxSides; ++side)
    g_NoAdvancer[side] = g_Research[side] = g_Credits[side] = g_WindTrapPower[side] = 0;
  g_SyncRandom = 0;
  g_NetGame = 0;
  g_LocalPlayer = 0;
  g_TutorialStep = -1;
  g_ShowShortcutHelp = 0;
  g_StateChanged = 1;
  g_MinimapStyle = 0;
  g_MinimapBlink = 0;
  g_NewGameMark = 1;
  BuildDebrisPaths();
  std::memset(g_CraterGrid, 0, sizeof g_CraterGrid);
  std::memset(g_MoveReserveGrid, 0, sizeof g_MoveReserveGrid);
  g_SavedRects.RemoveAll();
  g_FogListIndex = 0;
  for (std::vector<FogCell>& list : g_FogChangedCells) std::vector<FogCell>().swap(list);
  // The masks' rows are as long as the screen is wide.
  if (!g_OcclusionMask || g_MaskRowLength != g_ScreenWidth || g_MaskRows != g_ScreenHeight)
    AllocateMasks(g_ScreenWidth, g_ScreenHeight);
  ClearOcclusionMask();
  ClearShadeMask();
  for (int player = 0; player < 3; ++player) {
    g_Controls[player].Reset();
    g_Panels[player].Reset(player);
    g_ActionSituation[player].Reset();
  }
  std::memset(&g_ObjectSerials, 0, sizeof g_ObjectSerials);
  for (int side = 0; side < kMaxSides; ++side)
    g_UnitCount[side] = g_BuildingCount[side] = g_AirUnitCount[side] = g_BulletCount[side] = 0;
  g_MessageTexts.RemoveAll();
  g_MessageTimes.RemoveAll();
  g_TextEntryActive = 0;
  // A chat line left open would keep every key of the next game from being read.
  g_ChatLineOpen = 0;
  // The places of lost Advancers belong to the game they were lost in.
  for (int side = 0; side < kMaxSides; ++side) {
    g_AdvancerLossX[side].RemoveAll();
    g_AdvancerLossY[side].RemoveAll();
  }
}

void ClearWorld() {
  g_Audio.CloseSoundGate();
  // An impact may leave a new object in a side already cleared; a few passes take those too.
  for (int pass = 0; pass < 3 && AnyObjectLeft(); ++pass) RemoveAllObjects();
  ClearOrderQueues();
  DestroyEffectList(g_AnimSpritesB);
  DestroyEffectList(g_AnimSpritesA);
  DestroyEffectList(g_AnimSpritesC);
  DestroyEffectList(g_AnimSpritesD);
  DestroyEffectList(g_TrackMarks);
  DestroyEffectList(g_Craters);
  DestroyEffectList(g_Clouds);
  DestroyEffectList(g_SmokeList);
  g_Map.DeleteObjects();
  g_Audio.OpenSoundGate();
}
