// The player's control: key states, mouse buttons with their edges and drag sums, the cursor on
// screen, on the map and in tiles with its type, hot spot and animation, the command modes
// (placing a sentry, aiming an air strike, setting a rally point), the hotkeys' cycling indexes,
// the view bookmarks, and the cursor drawing on the back buffer and on the visible surface.
// One control per player in g_Controls; the local one is g_Controls[g_LocalPlayer].
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "ingame/ingame_types.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/object.h"

class CBuilding;
class CInputPackage;
class CUnitChassis;
struct SpriteFrame;

constexpr int kUnitGroupCount = 10;
constexpr int kBookmarkCount = 9;
constexpr int kPlacementCells = 25;
// Magic word of the control's savegame record.
constexpr uint16_t kControlMagic = 0x7B33;

class CControl : public CObject {
  KORVANTH_DECLARE_SERIAL(CControl)

 public:
  // Empty unit groups, cursor at (100, 100), then Reset.
  CControl();
  ~CControl() override = default;

  // Clears buttons, edges, drag sums, the selection box, the cursor's map position, key states,
  // the three command modes, unit groups and cycle indexes; cursor type 0 (arrow), animation
  // countdown 2, bookmarks to their defaults, both cursor rectangles 0, the reserved ints -1.
  // Keeps the player index and the cursor's screen position.
  void Reset();
  // Front-end input: key states, button edges and the cursor from the package; F12 quits.
  void ReadInput(CInputPackage* package);
  // In-play input of the local player from its entry in g_InputPackages: the hotkeys, then the
  // mouse; returns the result of HandleMouse.
  bool Update();
  // The hotkeys of play; returns true.
  bool HandleKeys();
  // Mouse motion and buttons of the frame: scrolling, panel clicks, cursor type, selection and
  // orders; returns true.
  bool HandleMouse(int dx, int dy, uint8_t left, uint8_t right);
  // Sets the request and zeroes the key states now.
  void RequestKeyClear();
  // The cursor animation, once per frame for the frame's ticks: a new frame every 4 ticks.
  void AnimateCursor();
  // Stores the type and its hot-spot offset; a type outside the table gets (0, 0).
  void SetCursorType(int type);
  // The building in the map's building-id layer at the cursor tile, or null.
  CBuilding* BuildingUnderCursor();
  // Centres the view on the bounding box of the player's own selected units; nothing without
  // any.
  void CenterOnSelection();
  // The savegame record: cycle indexes, reserved ints, bookmarks and unit groups. A magic word
  // other than kControlMagic raises CArchiveException::badIndex.
  void Serialize(CArchive& ar) override;

  // Orders of the selection. MoveSelection moves the player's own selected units in formation
  // to the tile holding (x, y) (map pixels); on a network client it queues a move order.
  void MoveSelection(int x, int y);
  // Spreads the player's own selected units out from their centre; on a client it queues a
  // scatter order.
  void ScatterSelection();
  // -1 when no sentry is being placed; otherwise fills the footprint, its cells and the
  // placement-allowed flag for the cursor tile and returns that flag (0 or 1).
  int CheckPlacement();

  // Overlays of the local control, each registered for restoring, then drawn into the back
  // buffer (each locks it or draws through its device context itself).
  void MarkSelectionBoxDirty();
  void DrawSelectionBox();
  void MarkTooltipDirty();
  void DrawTooltip();
  void MarkPlacementDirty();
  void DrawPlacement();

  // Software cursor on the back buffer.
  void SaveCursorBackground();
  bool DrawCursor();
  void RestoreCursorBackground();
  void RestoreCursorToPrimary();
  // Thread-drawn cursor on the primary surface, at the cursor moved by the pending motion.
  void SavePrimaryBackground(int dx, int dy);
  bool DrawCursorOnPrimary(int dx, int dy);
  void RestorePrimaryBackground();
  void ClearPrimaryCursorRect();

  // Fields, in their order.
  int32_t m_Player = 0;  // 0, 1 or 2; set at start-up
  uint8_t m_LeftDown = 0, m_LeftWasDown = 0, m_LeftPressed = 0, m_LeftReleased = 0;
  // Frames held since the press and the sums of |dx| and |dy| since then (-20000 after a
  // drag on the minimap).
  int32_t m_LeftFrames = 0, m_LeftDragX = 0, m_LeftDragY = 0;
  uint8_t m_RightDown = 0, m_RightWasDown = 0, m_RightPressed = 0, m_RightReleased = 0;
  uint8_t m_RightStill = 0;  // set at the press, cleared once a motion sum exceeds 4
  int32_t m_RightFrames = 0, m_RightDragX = 0, m_RightDragY = 0;
  uint8_t m_SelectionBoxActive = 0;
  int32_t m_BoxAnchorX = 0, m_BoxAnchorY = 0;  // map pixels
  int32_t m_CursorX = 100, m_CursorY = 100;    // screen pixels
  int32_t m_CursorMapX = 0, m_CursorMapY = 0;  // map pixels, clamped to the map
  int32_t m_CursorTileX = 0, m_CursorTileY = 0;
  int32_t m_CursorType = kCursorArrow;
  int32_t m_CursorOffsetX = 0, m_CursorOffsetY = 0;
  int32_t m_CursorAnimCountdown = 2;
  int32_t m_CursorFrame = 0;  // 0..7
  uint8_t m_Keys[256] = {};   // KeyState per key code
  int32_t m_HoveredButton = kPanelButtonNone;
  int32_t m_PlacementKind = -1;  // sentry kind 25..29 being placed, or -1
  // The placed kind's footprint row by row: kPlacementBlocked (1) or kPlacementFree (2).
  int32_t m_PlacementCells[kPlacementCells] = {};
  int32_t m_PlacementWidth = 0, m_PlacementHeight = 0;
  int32_t m_PlacementPicture = 0;
  uint8_t m_PlacementAllowed = 0;
  int32_t m_StrikeKind = 0;  // 30..34
  uint8_t m_StrikeMode = 0;
  uint8_t m_RallyMode = 0;
  ObjectId m_RallyFactory = 0;
  uint8_t m_RepairFirst = 0;                    // the Advancer's repair-first toggle
  int32_t m_BackRect[4] = {0, 0, 0, 0};         // left, top, right, bottom on the back buffer
  int32_t m_PrimaryRect[4] = {0, 0, 0, 0};      // left, top, right, bottom on the primary
  CDWordArray m_UnitGroups[kUnitGroupCount];    // unit ids; only Reset and the savegame touch them
  int32_t m_TabCycle = 0;                       // unit-under-fire cycle index of Tab
  int32_t m_AdvancerCycle = 0;                  // Advancer cycle index of H
  int32_t m_Bookmarks[kBookmarkCount][2] = {};  // map pixels of a view centre, keypad 1..9
  int32_t m_Reserved[2] = {-1, -1};
  uint8_t m_KeyClearRequest = 0;

 private:
  // Ages the key states: released becomes up, then pressed becomes held.
  void AgeKeys();
  void ApplyKeyRecords(CInputPackage* package);
  void UpdateButtons(uint8_t left, uint8_t right);
  void MoveCursor(int dx, int dy);
  const SpriteFrame* CurrentCursorFrame() const;
  // This control is the player's at this machine: markers, flashes and its sounds.
  bool IsLocal() const;
  // The command modes: each one turned on turns the other two off.
  void StartPlacement(int kind);
  void StartStrike(int kind);
  // Rally mode for the last of the player's selected factories in slot order, if any.
  void StartRallyMode();
  // The chat line's last line becomes a message of this player; the line closes.
  void SendChatLine();
  // Parts of HandleMouse: the buttons' edges and drag sums, the edge scrolling, a panel button
  // under the cursor, the three command modes (true when the frame's handling ends there), the
  // selection box and the cursor over the world with its clicks.
  void TrackButtons(int dx, int dy, uint8_t left, uint8_t right);
  void ScrollAtScreenEdges();
  void HandlePanelButton();
  bool HandleStrike();
  bool HandlePlacement();
  bool HandleRally();
  void HandleSelectionBox();
  void HandleWorldCursor();
};

extern CControl g_Controls[3];

// Work list of MoveSelection: the chassis of the moved units.
extern CArray<CUnitChassis*> g_ControlTempList;
// Destination reservations of a group move, index tile x x 128 + tile y; empty between calls
// of MoveSelection, cleared by NewGame.
extern CUnitChassis* g_MoveReserveGrid[128 * 128];
