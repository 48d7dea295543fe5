/*
 * Turns input packages into a player's key states, button edges and cursor position, and keeps the
 * state that commands and cursor drawing share. Both input paths age the old key states before
 * applying new key records and then reading the mouse. ReadInput moves the cursor itself, while
 * Update hands over to HandleKeys and then HandleMouse. The constructor ties the display's present
 * step to the local control, and Serialize replaces the saved fields once a whole record is read.
 */
#include "ingame/control.h"

#include <algorithm>
#include <cstring>

#include "app/game_app.h"
#include "app/globals.h"
#include "battlefield/map/play_map.h"
#include "display/display.h"
#include "display/display_links.h"
#include "display/input/direct_input.h"
#include "display/input/input_package.h"
#include "display/input/mouse_thread.h"
#include "ingame/control_world.h"
#include "ingame/messages.h"
#include "platform/classlib/exceptions.h"
#include "platform/input/dik.h"

KORVANTH_IMPLEMENT_SERIAL(CControl, 1)

namespace {

// The cursor animation: 8 frames, a new one every 4 ticks.
constexpr int kCursorFrames = 8;
constexpr int kCursorFrameTicks = 4;

struct HotSpot {
  int x, y;
};
// Indexed by cursor type, so rows must keep the order of the type numbers; a missing last row
// would become (0, 0).
constexpr HotSpot kCursorHotSpots[kCursorTypeCount] = {
    {-12, -8}, {-12, -8}, {0, 0},  {0, 0}, {0, 0},   {0, 0}, {0, 0},   {0, 0}, {0, 0},  {-1, 0},
    {0, 0},    {-8, -6},  {8, -6}, {8, 7}, {-10, 7}, {0, 8}, {-11, 0}, {9, 0}, {1, -8},
};

// View centres of the keypad keys 1..9, laid out like the keypad.
constexpr int32_t kDefaultBookmarks[kBookmarkCount][2] = {
    {448, 1600},  {1024, 1600}, {1728, 1600}, {448, 1088}, {1024, 1088},
    {1728, 1088}, {448, 576},   {1024, 576},  {1728, 576},
};
// Far beyond any map (128 tiles of 32 pixels) and small enough for the view arithmetic.
constexpr int32_t kBookmarkLimit = 1 << 20;

// Evaluated at each call, so the display links keep following g_LocalPlayer without being
// installed again.
CControl& Local() {
  return g_Controls[g_LocalPlayer];
}

}  // namespace

CControl::CControl() {
  // The present step of the display draws the local player's cursor through these links.
  g_DisplayLinks.saveCursorBackground = [] { Local().SaveCursorBackground(); };
  g_DisplayLinks.drawCursor = [] { Local().DrawCursor(); };
  g_DisplayLinks.clearPrimaryCursorRect = [] { Local().ClearPrimaryCursorRect(); };
  g_DisplayLinks.restoreCursorToPrimary = [] { Local().RestoreCursorToPrimary(); };
  g_DisplayLinks.savePrimaryBackground = [] {
    Local().SavePrimaryBackground(g_MouseCursorDX, g_MouseCursorDY);
  };
  g_DisplayLinks.drawCursorOnPrimary = [] {
    Local().DrawCursorOnPrimary(g_MouseCursorDX, g_MouseCursorDY);
  };
  g_DisplayLinks.restoreCursorBackground = [] { Local().RestoreCursorBackground(); };
  // A held F9 lasts one frame only: the present step lets it go.
  g_DisplayLinks.clearHeldF9 = [] {
    // A fresh press is left alone here: AgeKeys turns it into held at the next input pass, and the
    // present step after that lets it go.
    if (Local().m_Keys[platform::DIK_F9] == kKeyHeld) Local().m_Keys[platform::DIK_F9] = kKeyUp;
  };
  Reset();
}

void CControl::Reset() {
  m_LeftDown = m_LeftWasDown = m_LeftPressed = m_LeftReleased = 0;
  m_LeftFrames = m_LeftDragX = m_LeftDragY = 0;
  m_RightDown = m_RightWasDown = m_RightPressed = m_RightReleased = m_RightStill = 0;
  m_RightFrames = m_RightDragX = m_RightDragY = 0;
  m_SelectionBoxActive = 0;
  m_BoxAnchorX = m_BoxAnchorY = 0;
  m_CursorMapX = m_CursorMapY = m_CursorTileX = m_CursorTileY = 0;
  std::memset(m_Keys, 0, sizeof m_Keys);
  m_StrikeMode = m_RallyMode = 0;
  m_RallyFactory = 0;
  m_PlacementAllowed = 0;
  SetCursorType(kCursorArrow);
  m_CursorAnimCountdown = 2;
  m_CursorFrame = 0;
  m_PlacementKind = -1;
  m_HoveredButton = kPanelButtonNone;
  for (CDWordArray& group : m_UnitGroups) group.RemoveAll();
  m_TabCycle = m_AdvancerCycle = 0;
  std::memcpy(m_Bookmarks, kDefaultBookmarks, sizeof m_Bookmarks);
  std::fill(std::begin(m_BackRect), std::end(m_BackRect), 0);
  std::fill(std::begin(m_PrimaryRect), std::end(m_PrimaryRect), 0);
  m_Reserved[0] = m_Reserved[1] = -1;
  m_KeyClearRequest = 0;
}

void CControl::SetCursorType(int type) {
  m_CursorType = type;
  if (type >= 0 && type < static_cast<int>(std::size(kCursorHotSpots))) {
    m_CursorOffsetX = kCursorHotSpots[type].x;
    m_CursorOffsetY = kCursorHotSpots[type].y;
  } else {
    m_CursorOffsetX = m_CursorOffsetY = 0;
  }
}

// Clearing now is not enough: the next package may still carry key records, so the request makes
// Update clear once more after applying them and before HandleKeys.
void CControl::RequestKeyClear() {
  m_KeyClearRequest = 1;
  std::memset(m_Keys, 0, sizeof m_Keys);
}

// Runs before a package's records are applied, so a press or release shows for one input pass and
// an untouched key stays held.
void CControl::AgeKeys() {
  for (uint8_t& k : m_Keys)
    if (k == kKeyReleased) k = kKeyUp;
  for (uint8_t& k : m_Keys)
    if (k == kKeyPressed) k = kKeyHeld;
}

// A later record for the same key overwrites an earlier one, so a press and release in one package
// leave the release. The mask keeps the index within m_Keys.
void CControl::ApplyKeyRecords(CInputPackage* package) {
  int code = 0, kind = 0;
  while (package->ReadKey(&code, &kind)) m_Keys[code & 0xFF] = static_cast<uint8_t>(kind);
}

// Edges compare with the previous call: 0 then 1 sets pressed, 1 then 1 sets neither, 1 then 0
// sets released. A second call with the same values would wipe the edge.
void CControl::UpdateButtons(uint8_t left, uint8_t right) {
  m_LeftWasDown = m_LeftDown;
  m_LeftDown = left;
  m_LeftPressed = m_LeftDown && !m_LeftWasDown;
  m_LeftReleased = !m_LeftDown && m_LeftWasDown;
  m_RightWasDown = m_RightDown;
  m_RightDown = right;
  m_RightPressed = m_RightDown && !m_RightWasDown;
  m_RightReleased = !m_RightDown && m_RightWasDown;
}

// Keeps the cursor a pixel inside the screen: at width 800, x stays in 1..798. The inner max keeps
// the upper bound at 1 or more, since std::clamp needs ordered bounds.
void CControl::MoveCursor(int dx, int dy) {
  m_CursorX = std::clamp(m_CursorX + dx, 1, std::max(1, g_ScreenWidth - 2));
  m_CursorY = std::clamp(m_CursorY + dy, 1, std::max(1, g_ScreenHeight - 2));
}

void CControl::ReadInput(CInputPackage* package) {
  AgeKeys();
  package->m_ReadPos = CInputPackage::kHeaderBits;
  ApplyKeyRecords(package);
  int dx = 0, dy = 0;
  uint8_t left = 0, right = 0;
  package->ReadMouse(&dx, &dy, &left, &right);
  UpdateButtons(left, right);
  MoveCursor(dx, dy);
  // Released counts too, so F12 tapped within one package still quits.
  if (m_Keys[platform::DIK_F12] != kKeyUp) QuitGame();
}

// Does not rewind the package as ReadInput does, so its read position must already be at the key
// records.
bool CControl::Update() {
  AgeKeys();
  CInputPackage* package = &g_InputPackages[m_Player];
  // While the chat line is open the keys go to it as characters: no record is applied, and
  // the mouse record behind them is not reached either.
  if (!g_ChatLineOpen) ApplyKeyRecords(package);
  int dx = 0, dy = 0;
  uint8_t left = 0, right = 0;
  package->ReadMouse(&dx, &dy, &left, &right);
  if (m_KeyClearRequest) {
    m_KeyClearRequest = 0;
    std::memset(m_Keys, 0, sizeof m_Keys);
  }
  HandleKeys();
  return HandleMouse(dx, dy, left, right);
}

// Counts tick by tick, so a slow frame can advance several pictures: with countdown 2 and 7 ticks,
// the picture changes at ticks 2 and 6 and the countdown ends at 3.
void CControl::AnimateCursor() {
  for (int i = 0; i < g_StepsThisFrame; ++i) {
    if (--m_CursorAnimCountdown > 0) continue;
    m_CursorAnimCountdown = kCursorFrameTicks;
    m_CursorFrame = (m_CursorFrame + 1) % kCursorFrames;
  }
}

CBuilding* CControl::BuildingUnderCursor() {
  if (m_CursorTileX < 0 || m_CursorTileX >= kMapSize || m_CursorTileY < 0 ||
      m_CursorTileY >= kMapSize)
    return nullptr;
  const int32_t id = g_Map.m_LayerF[MapCell(m_CursorTileX, m_CursorTileY)];
  return id ? FindBuildingById(static_cast<ObjectId>(id)) : nullptr;
}

// The first unit sets all four bounds, the others widen them. The centre is the middle of the box,
// not the average: units at x 320, 352 and 960 give 640, not 544.
void CControl::CenterOnSelection() {
  bool any = false;
  uint32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  control::ForEachOwnSelectedUnit(m_Player, [&](const CUnit& u) {
    minX = any ? std::min(minX, u.m_X) : u.m_X;
    maxX = any ? std::max(maxX, u.m_X) : u.m_X;
    minY = any ? std::min(minY, u.m_Y) : u.m_Y;
    maxY = any ? std::max(maxY, u.m_Y) : u.m_Y;
    any = true;
  });
  if (any)
    g_Map.CentreOn(static_cast<int>((minX + maxX) / 2), static_cast<int>((minY + maxY) / 2),
                   m_Player);
}

void CControl::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.ClassHeader(kControlMagic);
    // Loading reads the fields in exactly this order, so a change here needs the same change there
    // and breaks existing records.
    ar << m_TabCycle << m_Reserved[0] << m_Reserved[1] << m_AdvancerCycle;
    for (const int32_t(&bookmark)[2] : m_Bookmarks) ar << bookmark[0] << bookmark[1];
    for (CDWordArray& group : m_UnitGroups) {
      ar << static_cast<int32_t>(group.GetSize());
      for (uint32_t id : group) ar << id;
    }
    return;
  }
  ar.ClassHeader(kControlMagic);
  // Read whole before anything changes: a short record leaves the control as it was.
  int32_t tab = 0, reserved[2] = {}, advancer = 0;
  int32_t bookmarks[kBookmarkCount][2] = {};
  ar >> tab >> reserved[0] >> reserved[1] >> advancer;
  for (int32_t(&bookmark)[2] : bookmarks) {
    ar >> bookmark[0] >> bookmark[1];
    // A bookmark is a point of the map that the view is centred on: far off is a damaged record.
    for (const int32_t v : bookmark)
      if (v < -kBookmarkLimit || v > kBookmarkLimit)
        throw CArchiveException(CArchiveException::badIndex);
  }
  CDWordArray groups[kUnitGroupCount];
  for (CDWordArray& group : groups) {
    int32_t count = 0;
    ar >> count;
    // A negative count cannot come from a saved group; a large one ends at the file's end.
    if (count < 0) throw CArchiveException(CArchiveException::badIndex);
    for (int32_t i = 0; i < count; ++i) {
      uint32_t id = 0;
      ar >> id;
      group.Add(id);
    }
  }
  // Nothing is read from here on, so the members receive the values of one complete record.
  m_TabCycle = tab;
  m_Reserved[0] = reserved[0];
  m_Reserved[1] = reserved[1];
  m_AdvancerCycle = advancer;
  std::memcpy(m_Bookmarks, bookmarks, sizeof m_Bookmarks);
  for (int g = 0; g < kUnitGroupCount; ++g) m_UnitGroups[g] = groups[g];
}
