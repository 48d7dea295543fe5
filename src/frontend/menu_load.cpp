/*
 * Runs the screen that loads and saves games, one class for both modes. Enter loads the picture
 * and sprites, reads the slot texts from disk and lays out the list; then each frame Run finds the
 * hovered row, handles buttons and keys, selects a slot, applies typed text, moves the missiles
 * and draws. Whatever leads out of the screen's four states ends in Release after the last draw.
 * The preview buffer is shared: GrabPreview fills it from the game picture, and selecting a slot
 * in load mode overwrites it from the file.
 */
#include "frontend/menu_load.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "datafiles/file_helpers.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/sprite_font.h"
#include "frontend/menu_missiles.h"
#include "ingame/control.h"
#include "ingame/messages.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/input/dik.h"
#include "sound/audio.h"

CMenuLoad g_MenuLoad;
// Screen positions of the list's columns and its top, set by Enter. The missile grid is built on
// them, so they must be set before a missile starts. At 640 x 480 the columns are 20, 50, 275 and
// 424 and the top is 80.
int g_LoadColumnX[4] = {};
int g_LoadListTop = 0;

namespace {

constexpr int kFrameBack = 0, kFrameLoad = 1, kFrameSaveMode = 2, kFrameSave = 3,
              kFrameSaveHover = 4, kFrameSelection = 5;
constexpr int kSfxHover = 30, kSfxAction = 38, kSfxBack = 39, kSfxPreview = 40;
constexpr int kRowHeight = 32;
// Slot 0 is the quick-save slot: its name is fixed.
constexpr int kQuickSlot = 0;
constexpr const char* kQuickSaveName = "Quick Save";
constexpr int kMaxNameWidth = 200;

// The missiles hop along the grid of the four columns and the rows 0..10 of the list.
constexpr int kMaxMissiles = 10;
constexpr int kGridColumns = 4;
constexpr int kGridRows = 11;
constexpr int kMissileKind = kBulletMenuLaser;
constexpr int kHopDamage = 80;

// The hops left of each missile of g_MenuMissiles, at the same index.
std::vector<int> g_MissileHops;

// The cast is unchecked: whatever is in g_MenuMissiles while this screen runs must be a CBullet.
CBullet* MissileAt(int i) {
  return static_cast<CBullet*>(g_MenuMissiles[i]);
}

// Both lists are emptied together, since they are matched by index.
void DeleteMissiles() {
  ClearMenuMissiles();
  g_MissileHops.clear();
}

// The states this screen serves. Run tests the state again after the input to see whether the
// screen is being left.
bool ScreenMode(int state) {
  return state == kStateLoadInGame || state == kStateSaveInGame || state == kStateLoadFromMenu ||
         state == kStateSaveFromMenu;
}

struct GridPoint {
  int column, row;
};

int GridX(int column) {
  return g_LoadColumnX[column];
}
int GridY(int row) {
  return g_LoadListTop + kRowHeight * row;
}

// The grid point at a screen point, or false.
bool FindGridPoint(int x, int y, GridPoint* point) {
  // Only exact grid positions count. With the list top at 80, y = 176 gives dy = 96 and row 3,
  // while y = 177 gives no point. A negative dy is refused first, because -32 would pass the
  // remainder test.
  const int dy = y - g_LoadListTop;
  if (dy < 0 || dy % kRowHeight != 0 || dy / kRowHeight >= kGridRows) return false;
  for (int c = 0; c < kGridColumns; ++c)
    if (GridX(c) == x) {
      *point = {c, dy / kRowHeight};
      return true;
    }
  return false;
}

// The next grid point of a missile at `at` that came from `from` (the same for a new one):
// up, right, down, left in that order, never back where it came from.
GridPoint NextGridPoint(GridPoint at, GridPoint from, bool fresh) {
  GridPoint options[4];
  int n = 0;
  if (at.row > 0 && at.row - 1 != from.row) options[n++] = {at.column, at.row - 1};
  if (at.column < kGridColumns - 1 && at.column + 1 != from.column)
    options[n++] = {at.column + 1, at.row};
  if (at.row < kGridRows - 1 && at.row + 1 != from.row) options[n++] = {at.column, at.row + 1};
  if (at.column > 0 && at.column - 1 != from.column) options[n++] = {at.column - 1, at.row};
  // The count is worked out apart from the options but agrees with them: an inner point has four
  // neighbours, less the one it came from, an outer column or an edge row has one fewer, and a
  // fresh missile has no way back to exclude. The corner (0, 0) reached from (1, 0) gives 2 - 1 =
  // 1, the way down.
  const bool outer = at.column == 0 || at.column == kGridColumns - 1;
  const bool edgeRow = at.row == 0 || at.row == kGridRows - 1;
  const int count = (outer ? 2 : 3) - (edgeRow ? 1 : 0) + (fresh ? 1 : 0);
  const int r = LocalRandom(static_cast<uint16_t>(count));
  return r < n ? options[r] : at;
}

// The next point of a missile whose segment ended at (x, y) after starting at (fromX, fromY);
// off the grid it stays where it is.
void NextMissilePoint(int x, int y, int fromX, int fromY, int* nextX, int* nextY) {
  GridPoint at, from;
  *nextX = x;
  *nextY = y;
  if (!FindGridPoint(x, y, &at)) return;
  if (!FindGridPoint(fromX, fromY, &from)) from = at;
  const GridPoint next = NextGridPoint(at, from, false);
  *nextX = GridX(next.column);
  *nextY = GridY(next.row);
}

void ClearTypedText() {
  g_TextInputChars.RemoveAll();
}

}  // namespace

// Converts between the two 16-bit layouts, taking the source to be the one that is not toFormat.
// To 565, red and green move up one bit and the lowest green bit becomes 0, so white 0x7FFF turns
// into 0xFFDF. To 555, the lowest green bit is dropped, so 0xFFFF turns into 0x7FFF.
uint16_t ConvertPreviewPixel(uint16_t p, int toFormat) {
  if (toFormat == kPixelFormat565) return static_cast<uint16_t>(((p >> 5) << 6) | (p & 0x1F));
  return static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x1F));
}

// Turns a column-by-column picture into rows. The two buffers must not overlap, because pixels are
// written in a different order than they are read.
void ThumbnailColumnsToRows(const uint16_t* columns, uint16_t* rows) {
  for (int x = 0; x < kThumbnailWidth; ++x)
    for (int y = 0; y < kThumbnailHeight; ++y)
      rows[y * kThumbnailWidth + x] = columns[x * kThumbnailHeight + y];
}

bool CMenuLoad::Enter(bool load) {
  m_LoadMode = load ? 1 : 0;
  DeleteMissiles();
  // Picture and sprites that are still loaded are kept. A missing picture quits the program;
  // missing sprites only return false, and the caller goes back to the main menu.
  if (!m_Picture && !LoadMenuPicture(&m_Picture, "data\\pictures\\load.srf")) {
    QuitGame();
    return false;
  }
  if (!m_Sprites.Loaded() && !m_Sprites.Load("sprites2\\menu\\loadsave_b")) return false;
  m_Hovered = m_PrevHovered = m_Selected = -1;
  for (int i = 0; i < kSlots; ++i) {
    m_SlotValid[i] = ReadSlotInfo(i, &m_SlotNames[i], &m_SlotTimes[i], &m_SlotDates[i]) ? 1 : 0;
    // The label is a single character, so it is a digit for slots 0 to 9 only.
    m_SlotLabels[i] = CString(static_cast<char>('0' + i));
  }
  // The screen plays the buttons' sounds itself.
  const SpriteFrame* back = m_Sprites.Frame(kFrameBack);
  SetUpCentredButton(m_Back, back, nullptr, back, 0, -1, -1);
  const SpriteFrame* action = m_Sprites.Frame(load ? kFrameLoad : kFrameSave);
  SetUpCentredButton(m_Action, action, load ? nullptr : m_Sprites.Frame(kFrameSaveHover), action, 0,
                     -1, -1);

  // Typing is collected from here until Release switches it off. The lists are emptied so that
  // earlier keys do not end up in a slot name.
  g_TextEntryActive = 1;
  g_TextInputLines.RemoveAll();
  g_TextInputLines.Add(CString());
  ClearTypedText();
  const int w = g_ScreenWidth;
  g_LoadColumnX[0] = w / 2 - 300;
  g_LoadColumnX[1] = w / 2 - 270;
  g_LoadColumnX[2] = w / 2 - 45;
  g_LoadColumnX[3] = w / 2 + 104;
  g_LoadListTop = g_ScreenHeight / 2 - 160;
  return true;
}

// Also called after a failed Enter, when the picture may be loaded and the sprites not.
void CMenuLoad::Release() {
  ReleaseMenuPicture(&m_Picture);
  m_Sprites.Free();
  DeleteMissiles();
  g_TextEntryActive = 0;
}

// Fills the texts in every case and returns true only for a slot whose data file still has the
// byte sum stored in its info file. A slot without an info file keeps the placeholder texts. With
// a wrong sum the stored time and date remain and only the name is replaced by the damage text.
bool CMenuLoad::ReadSlotInfo(int slot, CString* name, CString* time, CString* date) {
  *name = "Empty Savegame...";
  *time = "No Time";
  *date = "No Date";
  const uint32_t sum = FileByteSum(SaveDataPath(slot));
  CFile file;
  if (!file.Open(SaveInfoPath(slot), CFile::modeRead | CFile::typeBinary)) return false;
  uint32_t stored = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    uint16_t version = 0, magic = 0;
    // Read into locals first, so that a file that breaks off halfway leaves the placeholder time
    // and date in place.
    CString readName, readTime, readDate;
    ar >> version >> magic >> stored >> readName >> readTime >> readDate;
    *name = readName;
    *time = readTime;
    *date = readDate;
  } catch (const CException&) {
    file.Abort();
    *name = "savegame is damaged!!!";
    return false;
  }
  if (stored == sum) return true;
  *name = "savegame is damaged!!!";
  return false;
}

// Reads past the header to the thumbnail. The pixels go into a local buffer, so m_Preview keeps
// its old picture when the file is missing or too short.
bool CMenuLoad::ReadSlotPreview(int slot) {
  CFile file;
  if (!file.Open(SaveInfoPath(slot), CFile::modeRead | CFile::typeBinary)) return false;
  std::vector<uint16_t> stored(kThumbnailPixels);
  uint16_t version = 0;
  uint32_t format = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    uint16_t magic = 0;
    uint32_t sum = 0;
    CString text;
    ar >> version >> magic >> sum;
    // These are the name, time and date that ReadSlotInfo reads, and one more text; they are read
    // only to reach the pixel format behind them.
    for (int i = 0; i < 4; ++i) ar >> text;
    ar >> format;
    for (uint16_t& pixel : stored) ar >> pixel;
  } catch (const CException&) {
    file.Abort();
    return false;
  }
  if (static_cast<int>(format) != g_PixelFormat)
    for (uint16_t& pixel : stored) pixel = ConvertPreviewPixel(pixel, g_PixelFormat);
  // Version 1 files hold the thumbnail column by column, others row by row as m_Preview does.
  if (version == 1)
    ThumbnailColumnsToRows(stored.data(), m_Preview);
  else
    std::copy(stored.begin(), stored.end(), m_Preview);
  g_Audio.PlaySfx(kSfxPreview, -1, -1, false, false);
  return true;
}

// Takes every fourth pixel of every fourth line, without averaging. The pitch counts pixels here,
// not bytes. The preview stays as it was when the back buffer cannot be locked.
void CMenuLoad::GrabPreview() {
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  // A screen is never smaller than 640 x 480; a smaller buffer keeps the rest of the preview.
  const int columns = std::min(kThumbnailWidth, (g_ScreenWidth + 3) / 4);
  const int rows = std::min(kThumbnailHeight, (g_ScreenHeight + 3) / 4);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      m_Preview[y * kThumbnailWidth + x] = pixels[static_cast<ptrdiff_t>(4 * y) * pitch + 4 * x];
  UnlockBackBuffer();
}

void CMenuLoad::SelectSlot(int slot) {
  const int previous = m_Selected;
  m_Selected = slot;
  if (m_LoadMode) {
    ReadSlotPreview(slot);
    return;
  }
  // Switching slots drops what was typed.
  if (previous >= 0)
    ReadSlotInfo(previous, &m_SlotNames[previous], &m_SlotTimes[previous], &m_SlotDates[previous]);
  // The placeholder or damage text of an unusable slot must not become the start of the new name.
  // A valid slot keeps its name for editing.
  if (!m_SlotValid[slot]) m_SlotNames[slot] = slot == kQuickSlot ? kQuickSaveName : "";
}

// Applies the characters typed since the last frame to the selected name. They are cleared even
// when no name can be edited, so that they do not pile up and appear in a slot selected later.
void CMenuLoad::ApplyTypedText() {
  if (!m_LoadMode && m_Selected > kQuickSlot) {
    CString& name = m_SlotNames[m_Selected];
    for (const int32_t code : g_TextInputChars) {
      // Backspace removes from the start of the last character, so a two-byte character goes as a
      // whole.
      if (code == 8) {
        if (!name.IsEmpty()) name = name.Left(LastCharStart(name));
      } else if (code > 31 && code < 256) {
        // The second byte of a two-byte character always follows its first.
        const int last = LastCharStart(name);
        const bool pendingTrail = last >= 0 && last == name.GetLength() - 1 &&
                                  platform::IsLeadByte(static_cast<uint8_t>(name[last]));
        // The width is tested before the character is added, so a name 199 pixels wide still takes
        // one more. A second byte is let through whatever the width, since refusing it would leave
        // half a character.
        if (pendingTrail ||
            MeasureText(g_FontSimFang18, name.c_str(), name.GetLength()) < kMaxNameWidth)
          name += static_cast<char>(code);
      }
    }
  }
  ClearTypedText();
}

// Starts a missile at a random grid point towards one of its neighbours. The hops are counted
// after this first segment: with a draw of 1 it has 3 hops left and flies 4 segments. The first
// segment carries no damage, the later ones kHopDamage.
void CMenuLoad::StartMissile() {
  const int column = LocalRandom(kGridColumns);
  const int row = LocalRandom(kGridRows);
  const GridPoint at{column, row};
  const GridPoint next = NextGridPoint(at, at, true);
  auto* missile = new CBullet;
  missile->Init(kMissileKind, 0, GridX(column), GridY(row), GridX(next.column), GridY(next.row), 0);
  missile->Launch();
  const int hops = LocalRandom(2) + 2;
  g_MenuMissiles.Add(missile);
  g_MissileHops.push_back(hops);
}

void CMenuLoad::UpdateMissiles() {
  if (g_MenuMissiles.GetSize() < kMaxMissiles && LocalRandom(10) == 5) StartMissile();
  // The hops are kept beside the list; a list filled elsewhere has none left.
  g_MissileHops.resize(static_cast<size_t>(g_MenuMissiles.GetSize()), 0);
  // Runs backwards, so that removing an entry does not shift one that is still to be visited.
  for (int i = g_MenuMissiles.GetSize() - 1; i >= 0; --i) {
    CBullet* missile = MissileAt(i);
    // False means that the missile has reached the end of its segment and needs a new one or is
    // used up.
    if (missile->Update()) continue;
    int& hops = g_MissileHops[static_cast<size_t>(i)];
    if (hops <= 0) {
      delete missile;
      g_MenuMissiles.RemoveAt(i);
      g_MissileHops.erase(g_MissileHops.begin() + i);
      continue;
    }
    --hops;
    // The end of the old segment is the start of the next. The points are read before Init sets
    // new ones, and the old start tells which way not to turn back.
    const int x = missile->m_EndX, y = missile->m_EndY;
    int nextX = x, nextY = y;
    NextMissilePoint(x, y, missile->m_StartX, missile->m_StartY, &nextX, &nextY);
    missile->Init(kMissileKind, kHopDamage, x, y, nextX, nextY, 0);
    missile->Launch();
  }
}

bool CMenuLoad::Run() {
  const CControl& control = MenuControl();
  const int w = g_ScreenWidth;
  const int cx = control.m_CursorX, cy = control.m_CursorY;
  m_Hovered = -1;
  // A row is hit in its middle part only, leaving a gap between rows where nothing is hovered. At
  // 640 x 480 slot 2 takes 148 < y < 172.
  for (int i = 0; i < kSlots && m_Hovered < 0; ++i)
    if (w / 2 - 300 < cx && cx < w / 2 + 104 && g_LoadListTop + 4 + kRowHeight * i < cy &&
        cy < g_LoadListTop + 28 + kRowHeight * i)
      m_Hovered = i;
  if (m_Hovered != m_PrevHovered) {
    if (m_Hovered != -1) g_Audio.PlaySfx(kSfxHover, -1, -1, false, false);
    m_PrevHovered = m_Hovered;
  }

  m_Back.Tick();
  m_Action.Tick();
  // Read before the clicks are handled, because the way back depends on where the screen was
  // opened: the main menu, or the game itself.
  const int state = GetGameState();
  const bool fromMenu = state == kStateLoadFromMenu || state == kStateSaveFromMenu;
  if (ButtonClicked(m_Back) || EscapePressed()) {
    g_Audio.PlaySfx(kSfxBack, -1, -1, false, false);
    SetGameState(fromMenu ? kStateMainMenu : kStatePlay);
  } else if (KeyPressed(platform::DIK_RETURN) || KeyPressed(platform::DIK_NUMPADENTER) ||
             ButtonClicked(m_Action)) {
    // Without a valid slot the load key and button do nothing and the screen stays open.
    if (m_LoadMode && m_Selected >= 0 && m_SlotValid[m_Selected]) {
      g_Audio.PlaySfx(kSfxAction, -1, -1, false, false);
      CControl& local = g_Controls[g_LocalPlayer];
      // The cursor is carried across the load so that it does not jump. The control is looked up
      // again afterwards, with g_LocalPlayer as the load has left it.
      const int keptX = local.m_CursorX, keptY = local.m_CursorY;
      const bool loaded = LoadGame(m_Selected);
      CControl& after = g_Controls[g_LocalPlayer];
      after.m_CursorX = keptX;
      after.m_CursorY = keptY;
      SetGameState(loaded ? kStatePlay : kStateMainMenu);
    } else if (!m_LoadMode && m_Selected >= 0) {
      g_Audio.PlaySfx(kSfxAction, -1, -1, false, false);
      SaveGame(m_SlotNames[m_Selected], m_Selected);
      SetGameState(kStatePlay);
    }
  }
  // The state is tested again so that no slot is selected in the frame that leaves the screen.
  // Selecting comes before ApplyTypedText, so this frame's characters go to the new slot.
  if (ScreenMode(GetGameState()) && control.m_LeftPressed && m_Hovered >= 0 &&
      m_Hovered != m_Selected)
    SelectSlot(m_Hovered);
  ApplyTypedText();
  UpdateMissiles();
  // The last frame is drawn too, and before Release, which frees the picture and the sprites that
  // the buttons point to.
  Draw();
  if (!ScreenMode(GetGameState())) {
    Release();
    RequestMapRedraw();
  }
  return true;
}

void CMenuLoad::Draw() {
  const int w = g_ScreenWidth, h = g_ScreenHeight;
  BlitPictureCentred(m_Picture);
  g_Map.m_GroundRedraw = 0;
  const bool typing = !m_LoadMode && m_Selected > kQuickSlot;
  // Sprites and text take turns in separate steps, because DrawBackText locks the back buffer
  // itself and must not be called inside DrawLocked.
  DrawLocked([&](int pitch, uint16_t* pixels) {
    if (m_Selected >= 0)
      DrawSpriteHalfAdd(w / 2 - 299 + g_ViewX, h / 2 - 156 + kRowHeight * m_Selected + g_ViewY, 0,
                        m_Sprites.Frame(kFrameSelection), pitch, pixels);
    if (!m_LoadMode) DrawScreenSprite(w / 2, h / 2, m_Sprites.Frame(kFrameSaveMode), pitch, pixels);
  });
  const CString typed = typing ? m_SlotNames[m_Selected] : CString();
  // The caret blinks twice as often as the 30-tick cycle has halves in view: shown for ticks 0 to
  // 14, hidden for 15 to 29.
  if (typing && g_TickInSecond % 30 < 15) m_SlotNames[m_Selected] += "|";
  for (int i = 0; i < kSlots; ++i) {
    const CString& name = m_SlotNames[i];
    const int y = h / 2 - 154 + kRowHeight * i;
    // A black copy one pixel to the right and below gives the hovered and the selected name a
    // shadow; it has to be drawn first.
    if (i == m_Hovered || i == m_Selected)
      DrawBackText(g_FontSimFang18, w / 2 - 261, y + 1, name.c_str(), name.GetLength(),
                   platform::RGB(0, 0, 0));
    DrawBackText(g_FontSimFang18, w / 2 - 262, y, name.c_str(), name.GetLength(),
                 i == m_Hovered ? platform::RGB(255, 255, 255) : platform::RGB(0, 255, 0));
  }
  DrawLocked([&](int pitch, uint16_t* pixels) {
    for (int i = 0; i < kSlots; ++i) {
      const int y = h / 2 - 143 + kRowHeight * i;
      const bool hovered = i == m_Hovered;
      const int font = hovered ? 9 : 8, spacing = hovered ? -4 : -2;
      DrawSpriteText(w / 2 - 291, y, m_SlotLabels[i], spacing, pitch, pixels, font, 255, 255, 255,
                     kTextAdditive, 0);
      DrawSpriteText(w / 2 - 36, y, m_SlotDates[i], spacing, pitch, pixels, font, 255, 255, 255,
                     kTextAdditive, 0);
    }
    if (typing) m_SlotNames[m_Selected] = typed;
    m_Action.m_Inactive = m_Selected < 0 ? 1 : 0;
    if (m_Back.m_Outside == 0 || m_Back.m_PressCountdown > 0) m_Back.Draw(pixels, pitch);
    // In save mode the action button is always visible; in load mode it appears under the cursor
    // or while pressed, as the back button does in both modes.
    if (!m_LoadMode || m_Action.m_Outside == 0 || m_Action.m_PressCountdown > 0)
      m_Action.Draw(pixels, pitch);
    // In save mode the preview is the game picture grabbed earlier, so it needs no selection. In
    // load mode it belongs to the selected slot and is hidden for an unusable one.
    if (!m_LoadMode || (m_Selected >= 0 && m_SlotValid[m_Selected])) {
      const int left = w / 2 + 130, top = h / 2 + 18;
      for (int y = 0; y < kThumbnailHeight; ++y) {
        // The pixels are written directly, so rows and columns outside the screen have to be left
        // out here.
        if (top + y < 0 || top + y >= h) continue;
        for (int x = 0; x < kThumbnailWidth; ++x)
          if (left + x >= 0 && left + x < w)
            pixels[static_cast<ptrdiff_t>(top + y) * pitch + left + x] =
                m_Preview[y * kThumbnailWidth + x];
      }
    }
    // Drawn last, so that the missiles fly over the list, the buttons and the preview.
    for (int i = 0; i < g_MenuMissiles.GetSize(); ++i) MissileAt(i)->Draw(pitch, pixels);
  });
}

namespace {

// The handler of both modes. The screen draws with the view origin at 0; leaving for play, the
// view is the map's again, which after a load is the loaded game's view.
bool RunLoadSaveScreen(CGameFrame& frame, bool load) {
  if (TakeStateChange() && !g_MenuLoad.Enter(load)) {
    g_MenuLoad.Release();
    SetGameState(kStateMainMenu);
    return true;
  }
  ReadMenuInput(frame);
  const int viewX = g_ViewX, viewY = g_ViewY;
  // The missiles' grid points are screen positions, so the view origin has to be 0 while Run moves
  // and draws them.
  g_ViewX = g_ViewY = 0;
  const bool result = g_MenuLoad.Run();
  g_ViewX = viewX;
  g_ViewY = viewY;
  if (GetGameState() == kStatePlay) g_Map.ScrollBy(0, 0, g_LocalPlayer);
  return result;
}

}  // namespace

bool CGameFrame::RunLoadMenu() {
  return RunLoadSaveScreen(*this, true);
}

bool CGameFrame::RunSaveMenu() {
  return RunLoadSaveScreen(*this, false);
}
