// Mouse commands: scrolling, panel clicks, the cursor type, selection, the command modes
// (placing a sentry, aiming an air strike, setting a rally point) and the orders of a click.
#include <algorithm>
#include <cstdlib>

#include "app/game_clock.h"
#include "app/globals.h"
#include "battlefield/air/ufo.h"
#include "battlefield/effects/anim_sprite.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/world.h"
#include "display/sprite_sets.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/control_world.h"
#include "ingame/panel.h"
#include "net/net_exchange.h"
#include "net/order_records.h"
#include "platform/input/dik.h"
#include "saves/options.h"
#include "sound/audio.h"

using namespace platform;

namespace {

constexpr int kSfxAttack = 59;
constexpr int kSfxTargetSet = 68;
constexpr int kSfxSentryPlaced = 72;
// A right click deselects while the right drag stays below this; a still right button moves
// no more than kStillLimit.
constexpr int kRightClickLimit = 16;
constexpr int kStillLimit = 4;
// A left drag opens the selection box beyond this, at once with the arrow cursor and after
// more than kBoxFrames frames with a scroll cursor.
constexpr int kBoxDragLimit = 16;
constexpr int kBoxFrames = 5;
// The left motion sums of a drag on the minimap: it never opens a box.
constexpr int kMinimapDragSums = -20000;
// Each band is 4 pixels deep: on a screen 640 wide, x below 4 or above 635 scrolls sideways.
constexpr int kEdgeWidth = 4;

// The static asks for the sprite set at the first marker and keeps the pointer for later calls, so
// the set must stay at that address.
void AddStrikeMarker(int x, int y) {
  static SpriteFrame* const* const set = SpriteSet("extras\\cross_as");
  control::AddMarker(set, 20, x, y);
}

void AddRallyMarker(int x, int y) {
  static SpriteFrame* const* const set = SpriteSet("extras\\cross_rp");
  control::AddMarker(set, 20, x, y);
}

// The scroll cursor of an edge direction (each -1, 0 or +1), or the arrow.
int EdgeCursor(int h, int v) {
  // The horizontal direction is tested first and the vertical one then picks the diagonal: h = -1
  // with v = 1 gives the left-down cursor.
  if (h < 0) return v < 0 ? kCursorScrollLeftUp : v > 0 ? kCursorScrollLeftDown : kCursorScrollLeft;
  if (h > 0)
    return v < 0 ? kCursorScrollRightUp : v > 0 ? kCursorScrollRightDown : kCursorScrollRight;
  return v < 0 ? kCursorScrollUp : v > 0 ? kCursorScrollDown : kCursorArrow;
}

bool AnySelectedUnit(int player) {
  bool any = false;
  control::ForEachOwnSelectedUnit(player, [&](const CUnit&) { any = true; });
  return any;
}

}  // namespace

// The marker is allocated here and handed to g_AnimSpritesB. No pointer is kept, so the caller
// can't move or remove it afterwards.
void control::AddMarker(SpriteFrame* const* set, int frames, int x, int y) {
  auto* marker = new AnimSprite;
  marker->Init(x, y, 3, set, 0, frames, 1, 0);
  marker->m_DrawMode = kDrawAdditive;
  g_AnimSpritesB.Add(marker);
}

// The handlers also run for a player who isn't the local one. This test keeps feedback such as
// markers, flashes and attack sounds off the wrong screen, while the orders themselves are given
// either way.
bool CControl::IsLocal() const {
  return m_Player == g_LocalPlayer;
}

// Placement, strike and rally exclude one another: whichever starts switches the other two off,
// with -1 standing for no placement. Reached from the number keys and from the panel, both of
// which test the credits first; HandlePlacement tests them again.
void CControl::StartPlacement(int kind) {
  m_StrikeMode = 0;
  SelectOnlyObject(0, m_Player);
  m_PlacementKind = kind;
  m_RallyMode = 0;
}

// Unlike StartPlacement this leaves the selection alone, so the units chosen before the strike are
// still selected after it.
void CControl::StartStrike(int kind) {
  m_StrikeKind = kind;
  m_StrikeMode = 1;
  m_PlacementKind = -1;
  m_RallyMode = 0;
}

// Without a selected factory nothing changes, and a running strike or placement goes on. With
// several selected, the last one visited gets the rally point.
void CControl::StartRallyMode() {
  control::ForEachBuildingOf(m_Player, [&](const CBuilding& b) {
    if (!b.m_Selected[m_Player] || !control::IsFactoryKind(b.m_Kind)) return;
    m_RallyMode = 1;
    m_RallyFactory = b.m_Id;
    m_StrikeMode = 0;
    m_PlacementKind = -1;
  });
}

// Must run before the other steps of HandleMouse, which read the press and release flags and the
// drag sums. The sums add absolute motion, so moving 5 right and 5 back counts as 10, not 0. They
// are cleared on the press rather than the release, so the release frame can still tell a click
// from a drag.
void CControl::TrackButtons(int dx, int dy, uint8_t left, uint8_t right) {
  UpdateButtons(left, right);
  if (m_LeftPressed) m_LeftFrames = m_LeftDragX = m_LeftDragY = 0;
  if (m_LeftDown) {
    ++m_LeftFrames;
    m_LeftDragX += std::abs(dx);
    m_LeftDragY += std::abs(dy);
  }
  // Stillness is assumed at the press and lost for good once either sum passes the limit;
  // returning to the start doesn't bring it back.
  if (m_RightPressed) {
    m_RightStill = 1;
    m_RightFrames = m_RightDragX = m_RightDragY = 0;
  }
  if (m_RightDown) {
    ++m_RightFrames;
    m_RightDragX += std::abs(dx);
    m_RightDragY += std::abs(dy);
    if (m_RightDragX > kStillLimit || m_RightDragY > kStillLimit) m_RightStill = 0;
  }
}

// Works on the cursor position of the previous frame, as HandleMouse moves the cursor only
// afterwards. The scroll cursor set here also matters later: it makes a left drag wait some frames
// before it opens a selection box.
void CControl::ScrollAtScreenEdges() {
  const int h = m_CursorX < kEdgeWidth ? -1 : m_CursorX > g_ScreenWidth - 1 - kEdgeWidth ? 1 : 0;
  const int v = m_CursorY < kEdgeWidth ? -1 : m_CursorY > g_ScreenHeight - 1 - kEdgeWidth ? 1 : 0;
  if (h == 0 && v == 0) return;
  SetCursorType(EdgeCursor(h, v));
  // Scaled by the steps of this frame, so a slow frame scrolls as far as several quick ones: speed
  // 8 with 2 steps moves 16 pixels.
  const int step = g_Options[m_Player].m_mouseScrollSpeed * g_StepsThisFrame;
  g_Map.ScrollBy(step * h, step * v, m_Player);
}

void CControl::HandlePanelButton() {
  SetCursorType(kCursorArrow);
  const int button = m_HoveredButton;
  // The support buttons share their numbers with the building kinds, so the button is passed on as
  // a kind unchanged. The strike buttons below need an offset instead: the second one becomes
  // kKindBomberAttack + 1.
  if (button >= kPanelButtonSupportFirst && button <= kPanelButtonSupportLast) {
    if (m_LeftReleased && g_Credits[m_Player] >= SupportItemPrice(button)) StartPlacement(button);
  } else if (button >= kPanelButtonBomber && button <= kPanelButtonMeteorStorm) {
    if (m_LeftReleased) StartStrike(button - kPanelButtonBomber + int{kKindBomberAttack});
  } else if (button == kPanelButtonMinimap) {
    if (m_LeftDown) {
      int originX = 0, originY = 0;
      g_Panels[m_Player].GetMinimapOrigin(&originX, &originY);
      // One minimap pixel is one tile of 32 map pixels, and half a screen is taken off to centre
      // the view. On a screen 640 wide, a cursor 30 pixels right of the origin gives 30 * 32 - 320
      // = 640. This runs while the button is held, so the view follows the drag.
      g_Map.SetView((m_CursorX - originX) * 32 - g_ScreenWidth / 2,
                    (m_CursorY - originY) * 32 - g_ScreenHeight / 2, m_Player);
      m_LeftDragX = m_LeftDragY = kMinimapDragSums;
    }
    if (m_RightReleased && IsLocal()) g_MinimapStyle = !g_MinimapStyle;
  } else if (button == kPanelButtonRallyMarker) {
    if (m_LeftReleased) StartRallyMode();
  }
  if (m_StrikeMode && m_StrikeKind >= kKindBomberAttack && m_StrikeKind <= kKindMeteorStorm)
    SetCursorType(kCursorStrikeTarget);
  if (m_PlacementKind != -1 && m_PlacementKind == button) SetCursorType(kCursorArrow);
  if (m_RallyMode) SetCursorType(kCursorRallyPoint);
  // HandleMouse returns straight after the panel, before its own call, so the placement cells are
  // refreshed here, including for a placement that a click above has just started.
  CheckPlacement();
}

// True ends the frame's mouse handling. A wreck in the cell under the cursor refuses the target
// and leaves the mode on.
bool CControl::HandleStrike() {
  if (m_StrikeMode) {
    const bool wreck = g_AirPosGrid.cells[MapCell(m_CursorTileX, m_CursorTileY)] == kWreckCell;
    if (m_LeftReleased && !wreck) {
      m_StrikeMode = 0;
      // A network client only queues the order; otherwise the air unit is created here, launched
      // first and then registered.
      if (IsNetClient(g_LocalPlayer)) {
        QueueStrikeOrder(m_CursorMapX, m_CursorMapY, m_StrikeKind);
      } else {
        auto* ufo = new CUfo;
        ufo->Launch(m_StrikeKind, m_CursorMapX, m_CursorMapY, m_Player);
        RegisterAirUnit(ufo, g_GameTime, 0);
      }
      g_Panels[m_Player].RemoveStrike(m_StrikeKind);
      if (IsLocal()) {
        AddStrikeMarker(m_CursorMapX, m_CursorMapY);
        g_Audio.PlaySfx(kSfxTargetSet, m_CursorMapX, m_CursorMapY, false, false);
      }
      SetCursorType(kCursorStrikeTarget);
    } else {
      SetCursorType(wreck ? kCursorForbidden : kCursorStrikeTarget);
    }
  }
  // After a launch the mode is already 0, but the cursor type still gives true. That keeps the
  // same release from also selecting or ordering something in the world. The next frame starts
  // with the arrow again, so the effect lasts one frame.
  return m_CursorType == kCursorStrikeTarget || m_StrikeMode;
}

// Relies on m_PlacementAllowed being fresh for the present tile, which the CheckPlacement call
// just before it in HandleMouse ensures. True means the placement is still pending.
bool CControl::HandlePlacement() {
  if (m_PlacementKind == -1) return false;
  const int kind = m_PlacementKind;
  const int price = SupportItemPrice(kind);
  // The credits are tested again when the sentry is paid: they may have gone since the item
  // was chosen, and they never go below 0.
  if (m_LeftReleased && m_PlacementAllowed && g_Credits[m_Player] >= price) {
    // Paid before the branch, so a network client lowers its own credits as well as queuing the
    // order.
    g_Credits[m_Player] -= price;
    if (IsNetClient(g_LocalPlayer))
      QueuePlacementOrder(m_CursorTileX, m_CursorTileY, kind, m_Player);
    else
      CreateBuilding(m_CursorTileX, m_CursorTileY, m_Player, kind, false, 0);
    g_Audio.PlayExplosion(kSfxSentryPlaced, m_CursorTileX * 32, m_CursorTileY * 32, false, false);
    g_Map.m_GroundRedraw = 1;
    m_PlacementKind = -1;
  }
  if (m_PlacementKind == -1) return false;
  SetCursorType(kCursorArrow);
  return true;
}

bool CControl::HandleRally() {
  const bool free = g_Map.m_LayerA[MapCell(m_CursorTileX, m_CursorTileY)] == 0;
  if (m_RallyMode && m_LeftReleased && free) {
    m_RallyMode = 0;
    SetCursorType(kCursorStrikeTarget);
    // The factory is looked up by id because it may have gone since the mode began; the mode then
    // ends without setting anything.
    if (CBuilding* factory = FindBuildingById(m_RallyFactory)) {
      // The middle of the tile in map pixels: tile 3 gives 3 * 32 + 16 = 112.
      const int x = m_CursorTileX * 32 + 16, y = m_CursorTileY * 32 + 16;
      // A client queues the order and still sets its own copy of the factory below.
      if (IsNetClient(g_LocalPlayer)) QueueRallyOrder(x, y, m_RallyFactory);
      factory->m_RallyX = x;
      factory->m_RallyY = y;
      if (IsLocal()) {
        AddRallyMarker(x, y);
        g_Audio.PlaySfx(kSfxTargetSet, -1, -1, false, false);
      }
    }
  }
  if (!m_RallyMode) return false;
  SetCursorType(free ? kCursorRallyPoint : kCursorForbidden);
  return true;
}

void CControl::HandleSelectionBox() {
  if (!m_LeftReleased) return;
  const bool shift = m_Keys[DIK_LSHIFT] != kKeyUp || m_Keys[DIK_RSHIFT] != kKeyUp;
  SelectOnlyBuilding(0, m_Player);
  // With the flag cleared, HandleMouse could take this same release for a move order. The cursor
  // type prevents it: HandleWorldCursor, which sets kCursorMove, is skipped in this frame.
  m_SelectionBoxActive = 0;
  bool any = false;
  // A box doesn't pick up the Advancer but deselects it, wherever it stands. The sound comes once
  // after the walk, however many units were taken.
  control::ForEachUnit([&](CUnit& u) {
    if (u.m_Type == kKindAdvancer)
      u.m_Selected[m_Player] = 0;
    else if (u.IsInRect(m_BoxAnchorX, m_BoxAnchorY, m_CursorMapX, m_CursorMapY, m_Player, shift))
      any = true;
  });
  if (any) g_Audio.PlaySfx(kSfxSelectUnit, -1, -1, false, false);
}

// Picks the cursor from what lies under it and, on a left release, gives the matching order. A
// unit takes precedence over a building. Moving isn't ordered here: leaving the type at
// kCursorMove is the signal on which HandleMouse calls MoveSelection.
void CControl::HandleWorldCursor() {
  const int p = m_Player;
  CUnit* advancer = nullptr;
  control::ForEachOwnSelectedUnit(p, [&](CUnit& u) {
    if (!advancer && u.m_Type == kKindAdvancer) advancer = &u;
  });
  // The Advancer is tested against another map layer than the other units. The forbidden cursor
  // set here lasts only over empty ground, where it blocks the move; most targets below replace
  // it.
  const int cell = MapCell(m_CursorTileX, m_CursorTileY);
  if ((advancer ? g_Map.m_LayerB[cell] : g_Map.m_LayerA[cell]) != 0)
    SetCursorType(kCursorForbidden);

  CBuilding* building = BuildingUnderCursor();
  CUnit* unit = nullptr;
  control::ForEachUnit([&](CUnit& u) {
    if (!unit &&
        u.HitTest(static_cast<uint32_t>(m_CursorMapX), static_cast<uint32_t>(m_CursorMapY)))
      unit = &u;
  });

  // With the Advancer selected, a right click on an own building swaps the order of repair and
  // upgrade instead of deselecting.
  if (m_RightReleased && m_RightDragX < kRightClickLimit && m_RightDragY < kRightClickLimit) {
    if (advancer && building && building->m_Side == p)
      m_RepairFirst = !m_RepairFirst;
    else
      SelectOnlyObject(0, p);
  }
  // Asked only now, because the right click above may just have emptied the selection.
  const bool anySelected = AnySelectedUnit(p);
  auto down = [&](uint8_t key) { return m_Keys[key] != kKeyUp; };
  const bool force = down(DIK_LCONTROL) || down(DIK_RCONTROL) || down(DIK_LMENU) || down(DIK_RMENU);
  const bool shift = down(DIK_LSHIFT) || down(DIK_RSHIFT);

  if (!unit && !building) {
    if (m_CursorType != kCursorForbidden && anySelected) SetCursorType(kCursorMove);
  } else if (!unit && building->m_Side == p && !force) {
    if (!advancer) {
      SetCursorType(kCursorSelect);
      // A building is selected on the press, not on the release.
      if (m_LeftPressed) SelectOnlyObject(building->m_Id, p);
      return;
    }
    SetCursorType(kCursorMove);
    // The move cursor stays, so a release sends the Advancer there. The same happens at a building
    // with nothing to repair or upgrade.
    if (building->m_Kind == kKindHeadquarters) return;
    const bool damaged = building->m_HitPoints < building->m_MaxHitPoints;
    const bool upgradable = building->m_Level < building->m_SlotsConfigured;
    auto repair = [&] {
      SetCursorType(kCursorRepair);
      if (m_LeftReleased) advancer->OrderRepair(building->m_Id);
    };
    auto upgrade = [&] {
      SetCursorType(kCursorUpgrade);
      if (m_LeftReleased) advancer->OrderUpgrade(building->m_Id);
    };
    // Decides only which comes first when both are possible. A factory at level 1 of 3 with 50 of
    // 100 hit points is upgraded, or repaired if m_RepairFirst is set; a sentry is repaired in
    // either case.
    if (IsSentryKind(building->m_Kind) || m_RepairFirst) {
      if (damaged)
        repair();
      else if (upgradable)
        upgrade();
    } else if (upgradable) {
      upgrade();
    } else if (damaged) {
      repair();
    }
  } else if (!unit) {
    // A foreign building, or an own one with Ctrl or Alt.
    SetCursorType(kCursorArrow);
    if (advancer) {
      SetCursorType(kCursorCapture);
      if (m_LeftReleased) advancer->OrderCapture(building->m_Id);
    } else if (anySelected) {
      SetCursorType(force ? kCursorForcedAttack : kCursorAttack);
      if (m_LeftReleased) {
        control::ForEachOwnSelectedUnit(p, [&](CUnit& u) { u.Attack(building->m_Id, force); });
        if (IsLocal()) {
          building->Flash();
          g_Audio.PlaySfx(kSfxAttack, -1, -1, false, false);
        }
      }
    }
  } else if (unit->m_Side == p && !force) {
    SetCursorType(kCursorSelect);
    if (m_LeftReleased) {
      if (!shift) {
        SelectOnlyObject(unit->m_Id, p);
      } else if (unit->m_Type != kKindAdvancer) {
        // Shift toggles this unit and leaves the rest of the selection as it was.
        unit->m_Selected[p] = !unit->m_Selected[p];
        if (unit->m_Selected[p]) g_Audio.PlaySfx(kSfxSelectUnit, -1, -1, false, false);
      }
    }
  } else if (!advancer || unit->m_Type == kKindAdvancer || unit->m_AntiAir) {
    if (anySelected) {
      SetCursorType(force ? kCursorForcedAttack : kCursorAttack);
      if (m_LeftReleased) {
        // With Ctrl or Alt the target may itself be among the selected units, and it must not be
        // told to attack itself.
        control::ForEachOwnSelectedUnit(p, [&](CUnit& u) {
          if (&u != unit) u.Attack(unit->m_Id, true);
        });
        if (IsLocal()) {
          unit->Flash();
          g_Audio.PlaySfx(kSfxAttack, -1, -1, false, false);
        }
      }
    }
  } else {
    // With the Advancer selected an ordinary enemy unit is only a place to go.
    SetCursorType(kCursorMove);
  }
}

// Runs once per frame in a fixed order: buttons, scrolling, cursor and map position, panel,
// command modes, then box or world. The cursor type starts as the arrow and carries results
// between the steps, so moving a step changes what later ones see.
bool CControl::HandleMouse(int dx, int dy, uint8_t left, uint8_t right) {
  TrackButtons(dx, dy, left, right);
  g_ActionSituation[m_Player].Update();
  g_Map.UpdateScroll(m_Player);
  g_Map.UpdateShake(m_Player);
  m_HoveredButton = kPanelButtonNone;
  SetCursorType(kCursorArrow);

  // Cancelling the modes doesn't end the frame: off the panel, the same click goes on to
  // HandleWorldCursor and deselects there too.
  if (m_RightReleased && m_RightStill) {
    m_StrikeMode = 0;
    m_PlacementKind = -1;
    m_RallyMode = 0;
  }
  ScrollAtScreenEdges();
  if (m_RightDown)
    g_Map.ScrollBy(dx, dy, m_Player);
  else
    MoveCursor(dx, dy);
  // Computed after the scrolling, so it fits the view of this frame: view 100 plus cursor 50 is
  // map pixel 150, tile 4. The inner max keeps the upper bound from falling below 0 on an empty
  // map, which std::clamp does not permit.
  m_CursorMapX =
      std::clamp(g_Map.m_ViewX[m_Player] + m_CursorX, 0, std::max(0, g_MapWidth * 32 - 1));
  m_CursorMapY =
      std::clamp(g_Map.m_ViewY[m_Player] + m_CursorY, 0, std::max(0, g_MapHeight * 32 - 1));
  // A map wider than the grids keeps the tile inside them.
  m_CursorTileX = std::min(m_CursorMapX / 32, kMapSize - 1);
  m_CursorTileY = std::min(m_CursorMapY / 32, kMapSize - 1);

  // The panel comes before the world: a click on a button never selects or orders.
  if (!m_SelectionBoxActive) {
    m_HoveredButton = g_Panels[m_Player].HitTest(m_CursorX, m_CursorY, m_LeftReleased);
    if (m_HoveredButton != kPanelButtonNone) {
      HandlePanelButton();
      return true;
    }
  }
  CheckPlacement();
  if (HandleStrike()) return true;
  if (HandlePlacement()) return true;
  if (!HandleRally()) {
    // The anchor is in map pixels, so it stays on its spot of ground when the view scrolls during
    // the drag.
    if (m_LeftPressed) {
      m_SelectionBoxActive = 0;
      m_BoxAnchorX = m_CursorMapX;
      m_BoxAnchorY = m_CursorMapY;
    }
    if (m_LeftDown && (m_LeftDragX > kBoxDragLimit || m_LeftDragY > kBoxDragLimit) &&
        (m_CursorType == kCursorArrow || m_LeftFrames > kBoxFrames))
      m_SelectionBoxActive = 1;
    // The frame that ends the box only selects; the cursor over the world waits for the next.
    if (m_SelectionBoxActive)
      HandleSelectionBox();
    else
      HandleWorldCursor();
  }
  if (m_CursorType == kCursorMove && m_LeftReleased && !m_SelectionBoxActive)
    MoveSelection(m_CursorMapX, m_CursorMapY);
  return true;
}

// Returns -1 without a placement, otherwise 1 or 0 for allowed or not. The picture, size and cells
// are left in the members.
int CControl::CheckPlacement() {
  if (m_PlacementKind == -1) return -1;
  BuildingFootprint footprint;
  GetBuildingFootprint(m_PlacementKind, &footprint);
  m_PlacementPicture = footprint.maskIndex;
  m_PlacementWidth = footprint.width;
  m_PlacementHeight = footprint.height;
  // Off the map the test writes no cells: they then all show as blocked.
  std::fill(std::begin(m_PlacementCells), std::end(m_PlacementCells), kPlacementBlocked);
  // Starts as false, so a test that returns without writing it counts as a refusal.
  bool ok = false;
  CheckBuildingPlacement(m_CursorTileX, m_CursorTileY, m_PlacementWidth, m_PlacementHeight,
                         m_Player, m_PlacementCells, &ok);
  m_PlacementAllowed = ok ? 1 : 0;
  return m_PlacementAllowed;
}
