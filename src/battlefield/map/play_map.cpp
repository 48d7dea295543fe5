/*
 * Loads and saves the battlefield map, moves each player's view over it and keeps the list of
 * building pictures. Load opens a file and hands an archive to Serialize; Read fills a temporary
 * MapBlock, checks it, and only then copies it into the map and rebuilds the scroll limits and
 * grids. CentreOn and StartShake only set up a movement, which UpdateScroll and UpdateShake then
 * carry out step by step. The local player's view is mirrored in g_ViewX and g_ViewY, and a raised
 * m_GroundRedraw asks for the ground to be painted again.
 */
#include "battlefield/map/play_map.h"

#include <algorithm>
#include <memory>

#include "app/error_box.h"
#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "app/random.h"
#include "datafiles/file_helpers.h"
#include "display/display.h"
#include "display/display_links.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/system/system.h"
#include "platform/system/winapi.h"

KORVANTH_IMPLEMENT_SERIAL(CPlayMapObject, 1)
KORVANTH_IMPLEMENT_SERIAL(CPlayMap, 1)

CPlayMap g_Map;
int g_MapWidth = 0;
int g_MapHeight = 0;
int g_LevelNumber = -1;
int g_TerrainSet = -1;
CString g_MapVersion = "VER7";
MapLinks g_MapLinks;

namespace {

// A reason for refusing a map block, shown after "Can't load a map.\nCause: ".
class MapFormatException : public CException {
 public:
  explicit MapFormatException(const char* text) : text_(text) {}
  CString GetErrorMessage() const override { return text_; }

 private:
  CString text_;
};

// Thrown after the wrong-version box, as the class library's user exception is; it carries
// no text of its own.
class MapVersionException : public CException {
 public:
  // Load catches this like any other CException, so its own box still follows, with nothing after
  // "Cause: ".
  CString GetErrorMessage() const override { return CString(); }
};

uint8_t ScreenShakeOn(int player) {
  return g_MapLinks.screenShakeOption ? g_MapLinks.screenShakeOption(player) : 1;
}

}  // namespace

// The mode decides the layout: mode 0 carries seven fields after it, mode 1 only the place and the
// frame, and another mode nothing more. Both directions must keep the same order and operand
// types, since the stream holds no field names.
void CPlayMapObject::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<uint16_t>(1) << kMapObjectMagic << m_Mode;
    if (m_Mode == 0) {
      ar << m_X << m_Y << m_Frame << m_GraphicsKind << m_BuildingId
         << static_cast<uint8_t>(m_HidePicture ? 1 : 0) << m_HideShadow;
    } else if (m_Mode == 1) {
      // Mode 1 does not store these four, so they are cleared here too; the object in memory then
      // matches what a load of the same record gives.
      m_GraphicsKind = m_BuildingId = 0;
      m_HidePicture = m_HideShadow = 0;
      ar << m_X << m_Y << m_Frame;
    }
    return;
  }
  uint16_t schema = 0, magic = 0;
  ar >> schema >> magic;
  // The magic is tested before the mode is used, so a stream that is out of step stops here
  // instead of filling the fields with unrelated bytes. The schema number is read but not
  // compared.
  if (magic != kMapObjectMagic) throw CArchiveException(CArchiveException::badIndex);
  ar >> m_Mode;
  if (m_Mode == 0) {
    ar >> m_X >> m_Y >> m_Frame >> m_GraphicsKind >> m_BuildingId >> m_HidePicture >> m_HideShadow;
    // The frame and kind index the building graphics when the object is drawn.
    if (m_GraphicsKind < 0 || m_GraphicsKind >= kBuildingGraphicsKinds)
      throw MapFormatException("A map object has an unknown graphics kind.");
    // With 30 frames the valid range is 0..29. A throw leaves this object half filled, which does
    // no harm in Read because the object is still held by a unique_ptr there and is freed.
    if (m_Frame < 0 || m_Frame >= kBuildingGraphicsFrames)
      throw MapFormatException("A map object has a frame outside its graphics.");
  } else if (m_Mode == 1) {
    ar >> m_X >> m_Y >> m_Frame;
    m_GraphicsKind = m_BuildingId = 0;
    m_HidePicture = m_HideShadow = 0;
  }
}

// The three links capture nothing and act on g_Map, whichever map object is being constructed.
// They let the display ask for a redraw or new limits without knowing the map class.
CPlayMap::CPlayMap() {
  g_DisplayLinks.requestMapRedraw = [] { g_Map.m_GroundRedraw = 1; };
  g_DisplayLinks.mapRedrawPending = [] { return g_Map.m_GroundRedraw > 0; };
  g_DisplayLinks.updateScrollLimits = [] { g_Map.UpdateScrollLimits(); };
}

// The map owns its objects.
CPlayMap::~CPlayMap() {
  DeleteObjects();
}

// The largest origin is the map's size in pixels less the visible part: 128 tiles are 4096 pixels,
// so a view 640 wide can start at 3456 at most. This must run again whenever the map or the view
// changes size. The views themselves are not touched; they are clamped at their next move.
void CPlayMap::UpdateScrollLimits() {
  // A map smaller than the screen has no room to scroll.
  m_MaxViewX = std::max(0, m_Width * 32 - g_ViewWidth);
  m_MaxViewY = std::max(0, m_Height * 32 - g_ScreenHeight);
}

void CPlayMap::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    Store(ar);
  else
    Read(ar);
}

// Read takes the values back in exactly this order and with these operand types, so a change here
// needs the same change there and a new version tag.
void CPlayMap::Store(CArchive& ar) {
  ar << g_MapVersion;
  // Only the view of player 0 is saved; Read puts the other players' views at 0, 0.
  ar << static_cast<int32_t>(m_ViewX[0]) << static_cast<int32_t>(m_ViewY[0]);
  ar << static_cast<int32_t>(m_Width) << static_cast<int32_t>(m_Height);
  for (int y = 0; y < m_Height; ++y) {
    for (int x = 0; x < m_Width; ++x) {
      // The file runs row by row while the layers lie column by column, so the index must go
      // through MapCell: tile 3, 5 is cell 3 * 128 + 5 = 389.
      const int c = MapCell(x, y);
      ar << m_TileId[c] << m_LayerA[c] << m_LayerB[c] << m_LayerC[c] << m_LayerD[c] << m_LayerE[c]
         << m_LayerF[c];
    }
  }
  // The leading 1 says that a scroll block follows, and the player count gives its length; Read
  // can skip the block or take a shorter one.
  ar << static_cast<uint8_t>(1) << static_cast<int32_t>(kMapPlayers);
  for (int p = 0; p < kMapPlayers; ++p) {
    // The pending shake offsets are not written, and Read starts with empty lists.
    ar << m_ScrollActive[p] << static_cast<int32_t>(m_ScrollTargetX[p])
       << static_cast<int32_t>(m_ScrollTargetY[p]) << static_cast<int32_t>(m_ShakesLeft[p])
       << static_cast<int32_t>(m_ShakeTimer[p]) << static_cast<int32_t>(m_ShakeX[p])
       << static_cast<int32_t>(m_ShakeY[p]);
  }
  ar << static_cast<int32_t>(m_Objects.size());
  for (CPlayMapObject* object : m_Objects) object->Serialize(ar);
  g_MapWidth = m_Width;
  g_MapHeight = m_Height;
}

namespace {

// Everything the map block holds, read completely before any of it reaches the map.
struct MapBlock {
  int viewX = 0, viewY = 0, width = 0, height = 0;
  // Zero initialisation matters: cells outside the block's width and height, and players it does
  // not mention, reach the map as 0.
  uint16_t tileId[kMapCells] = {};
  int32_t a[kMapCells] = {}, b[kMapCells] = {}, f[kMapCells] = {};
  uint8_t c[kMapCells] = {}, d[kMapCells] = {}, e[kMapCells] = {};
  uint8_t scrollActive[kMapPlayers] = {};
  int32_t targetX[kMapPlayers] = {}, targetY[kMapPlayers] = {};
  int32_t shakesLeft[kMapPlayers] = {}, shakeTimer[kMapPlayers] = {};
  int32_t shakeX[kMapPlayers] = {}, shakeY[kMapPlayers] = {};
  // The unique_ptrs free the objects already read if a later one is refused.
  std::vector<std::unique_ptr<CPlayMapObject>> objects;
};

}  // namespace

// Works in two phases: everything up to the object loop may throw and writes only to the block,
// and the map's members change after that. New checks belong in the first phase, or a refused file
// would leave the map half replaced.
void CPlayMap::Read(CArchive& ar) {
  // The layers alone take 278,528 bytes, so the block lives on the heap and not on the stack.
  auto block = std::make_unique<MapBlock>();
  CString version;
  ar >> version;
  if (version != g_MapVersion) {
    FlipToGDI();
    platform::System().MessageBox(MainWindowHandle(), "Wrong map version!!!", "Korvanth",
                                  platform::MB_OK | platform::MB_ICONEXCLAMATION);
    throw MapVersionException();
  }
  int32_t v[4];
  ar >> v[0] >> v[1] >> v[2] >> v[3];
  block->viewX = v[0];
  block->viewY = v[1];
  block->width = v[2];
  block->height = v[3];
  // The layers hold 128 x 128 tiles.
  if (block->width < 1 || block->width > kMapSize || block->height < 1 || block->height > kMapSize)
    throw MapFormatException("The map's width or height is outside 1..128.");
  for (int y = 0; y < block->height; ++y) {
    for (int x = 0; x < block->width; ++x) {
      const int c = MapCell(x, y);
      ar >> block->tileId[c] >> block->a[c] >> block->b[c] >> block->c[c] >> block->d[c] >>
          block->e[c] >> block->f[c];
    }
  }
  uint8_t present = 0;
  ar >> present;
  if (present) {
    int32_t players = 0;
    ar >> players;
    // Three players have a view; more would write past them.
    if (players < 0 || players > kMapPlayers)
      throw MapFormatException("The map's player count is above 3.");
    // With a count below three the remaining players keep zeros: no scroll, no shake.
    for (int p = 0; p < players; ++p) {
      uint8_t active = 0;
      ar >> active >> block->targetX[p] >> block->targetY[p] >> block->shakesLeft[p] >>
          block->shakeTimer[p] >> block->shakeX[p] >> block->shakeY[p];
      block->scrollActive[p] = active ? 1 : 0;
    }
  }
  // The objects follow whether or not the scroll block is there.
  int32_t count = 0;
  ar >> count;
  if (count < 0) throw MapFormatException("The map's object count is negative.");
  for (int32_t i = 0; i < count; ++i) {
    auto object = std::make_unique<CPlayMapObject>();
    // The object checks its own magic, kind and frame first; its place is tested afterwards
    // against the block's size, not the old map's. The far edge itself is accepted: on a map 50
    // tiles wide x may be 0..1600.
    object->Serialize(ar);
    // The objects stand on the map; a place far outside would overflow the drawing's clipping.
    if (object->m_X < 0 || object->m_X > block->width * 32 || object->m_Y < 0 ||
        object->m_Y > block->height * 32)
      throw MapFormatException("A map object lies outside the map.");
    block->objects.push_back(std::move(object));
  }

  // The whole block was read: it takes effect now.
  for (int p = 0; p < kMapPlayers; ++p) {
    m_ViewX[p] = m_ViewY[p] = 0;
    m_ScrollActive[p] = block->scrollActive[p];
    m_ScrollTargetX[p] = block->targetX[p];
    m_ScrollTargetY[p] = block->targetY[p];
    m_ShakesLeft[p] = block->shakesLeft[p];
    m_ShakeTimer[p] = block->shakeTimer[p];
    m_ShakeX[p] = block->shakeX[p];
    m_ShakeY[p] = block->shakeY[p];
    // The offsets recorded for an earlier shake belong to the old view and must not be played back
    // on the new one.
    m_ShakeOffsets[p].clear();
  }
  m_ViewX[0] = block->viewX;
  m_ViewY[0] = block->viewY;
  // The local player's view is mirrored for the drawing.
  g_ViewX = m_ViewX[g_LocalPlayer];
  g_ViewY = m_ViewY[g_LocalPlayer];
  m_Width = block->width;
  m_Height = block->height;
  // Whole arrays are copied, not just the used part, so no tile of a larger earlier map stays
  // behind a smaller one.
  std::copy(std::begin(block->tileId), std::end(block->tileId), m_TileId);
  std::copy(std::begin(block->a), std::end(block->a), m_LayerA);
  std::copy(std::begin(block->b), std::end(block->b), m_LayerB);
  std::copy(std::begin(block->c), std::end(block->c), m_LayerC);
  std::copy(std::begin(block->d), std::end(block->d), m_LayerD);
  std::copy(std::begin(block->e), std::end(block->e), m_LayerE);
  std::copy(std::begin(block->f), std::end(block->f), m_LayerF);
  // Ownership passes from the block to the map here; the objects are added behind those the map
  // already holds.
  for (auto& object : block->objects) m_Objects.push_back(object.release());
  g_MapWidth = m_Width;
  g_MapHeight = m_Height;
  // The limits need the new width and height, and the grids need the new layers, so both come
  // after the copies.
  UpdateScrollLimits();
  BuildAllGrids();
}

bool CPlayMap::Load(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
    ErrorBox("UnableToOpenFile '" + path + "'");
    return false;
  }
  try {
    // The archive lives inside the try block, so on a throw it is destroyed before the handler
    // aborts the file it reads from.
    CArchive ar(&file, CArchive::load, 4096);
    Serialize(ar);
    ar.Close();
    file.Close();
  } catch (const CException& e) {
    file.Abort();
    ErrorBox("Can't load a map.\nCause: " + e.GetErrorMessage());
    return false;
  }
  // Reached only after a complete read; a refused file asks for no redraw.
  m_GroundRedraw = 1;
  return true;
}

// The file holds a width and a height, then the rows, all as 16-bit values with the low byte
// first. The values are gathered in a copy of the layer and written back at the end, so a damaged
// file changes nothing.
bool CPlayMap::LoadTileIndex(const CString& path) {
  std::unique_ptr<CFile> file = OpenFileOrBox(path, "rb");
  if (!file) return false;
  auto fail = [&] {
    ErrorBox("The ground index file '" + path + "' is damaged.");
    return false;
  };
  try {
    auto readI16 = [&](int16_t* v) {
      uint8_t b[2];
      if (file->Read(b, 2) != 2) return false;
      *v = static_cast<int16_t>(b[0] | b[1] << 8);
      return true;
    };
    int16_t width = 0, height = 0;
    if (!readI16(&width) || !readI16(&height)) return fail();
    // A height of zero or less counts as a grid without rows: the load succeeds, the layer stays
    // as it is and the width is not looked at.
    if (height <= 0) return true;
    // The layer holds 128 x 128 tiles.
    if (width < 1 || width > kMapSize || height > kMapSize) return fail();
    // Tiles outside the file's rows keep what they hold.
    std::vector<uint16_t> index(std::begin(m_GroundIndex), std::end(m_GroundIndex));
    std::vector<uint8_t> row(static_cast<size_t>(width) * 2);
    for (int y = 0; y < height; ++y) {
      if (file->Read(row.data(), static_cast<unsigned>(row.size())) != row.size()) return fail();
      for (int x = 0; x < width; ++x) {
        // The cast to 16 signed bits comes before the widening, so the bytes FF FF become -1 and
        // are refused; 2C 01 gives 300.
        const int value = static_cast<int16_t>(row[2 * x] | row[2 * x + 1] << 8);
        // An index names one of the level's occlusion shapes.
        if (value < 0 || value >= kMaxTileSprites) return fail();
        index[MapCell(x, y)] = static_cast<uint16_t>(value);
      }
    }
    std::copy(index.begin(), index.end(), m_GroundIndex);
  } catch (const CException&) {
    return fail();
  }
  return true;
}

// The inner max keeps the upper bound from falling below 0, because std::clamp is undefined when
// its bounds are crossed.
int CPlayMap::ClampX(int x) const {
  return std::clamp(x, 0, std::max(0, m_MaxViewX));
}
int CPlayMap::ClampY(int y) const {
  return std::clamp(y, 0, std::max(0, m_MaxViewY));
}

// Jumps at once to the clamped place. A scroll started by CentreOn stays active, so the next
// UpdateScroll moves the view on towards its target.
void CPlayMap::SetView(int x, int y, int player) {
  if (player < 0 || player >= kMapPlayers) return;
  x = ClampX(x);
  y = ClampY(y);
  // This has to be worked out before the old origin is overwritten.
  const bool changed = x != m_ViewX[player] || y != m_ViewY[player];
  m_ViewX[player] = x;
  m_ViewY[player] = y;
  if (player == g_LocalPlayer) {
    g_ViewX = x;
    g_ViewY = y;
    if (changed) m_GroundRedraw = 1;
  }
}

void CPlayMap::ScrollBy(int dx, int dy, int player) {
  if (player < 0 || player >= kMapPlayers) return;
  // kept on purpose: the view moves twice the delta
  m_ViewX[player] = ClampX(m_ViewX[player] + 2 * dx);
  // From 100 a delta of 5 leads to 110, unless the limit cuts it short.
  m_ViewY[player] = ClampY(m_ViewY[player] + 2 * dy);
  if (player == g_LocalPlayer) {
    g_ViewX = m_ViewX[player];
    g_ViewY = m_ViewY[player];
    // The request depends on the delta, not on the view really moving; a call with 0, 0 only
    // clamps and mirrors.
    if (dx != 0 || dy != 0) m_GroundRedraw = 1;
  }
}

// Takes the map pixel that should be in the middle and stores the matching origin: x 1000 on a
// screen 640 wide gives 680. Near the map's edge the clamp leaves the point off centre.
void CPlayMap::CentreOn(int x, int y, int player) {
  if (player < 0 || player >= kMapPlayers) return;
  m_ScrollTargetX[player] = ClampX(x - g_ScreenWidth / 2);
  m_ScrollTargetY[player] = ClampY(y - g_ScreenHeight / 2);
  m_ScrollActive[player] = 1;
}

void CPlayMap::UpdateScroll(int player) {
  if (player < 0 || player >= kMapPlayers || !m_ScrollActive[player]) return;
  // The limits may have changed since CentreOn. A target outside them could not be reached, so it
  // is clamped again before each move.
  m_ScrollTargetX[player] = ClampX(m_ScrollTargetX[player]);
  m_ScrollTargetY[player] = ClampY(m_ScrollTargetY[player]);
  const int oldX = m_ViewX[player], oldY = m_ViewY[player];
  StepToward(m_ViewX[player], m_ViewY[player], m_ScrollTargetX[player], m_ScrollTargetY[player],
             60 * g_StepsThisFrame);
  // No movement although steps were due means that the target is reached. In a frame without steps
  // the view stands still anyway, so the scroll must stay active.
  if (g_StepsThisFrame > 0 && m_ViewX[player] == oldX && m_ViewY[player] == oldY)
    m_ScrollActive[player] = 0;
  // The view was moved directly, so this call brings g_ViewX and g_ViewY up to date; with a zero
  // delta it asks for no redraw, hence the next line.
  ScrollBy(0, 0, player);
  m_GroundRedraw = 1;
}

// A new shake replaces a running one. Half the strength is the number of kicks, so 9 gives 4, and
// the timer of 0 lets the first kick come with the next step.
void CPlayMap::StartShake(int strength, int x, int y) {
  for (int p = 0; p < (g_NetGame ? 2 : 1); ++p) {
    m_ShakeOffsets[p].clear();
    m_ShakesLeft[p] = strength / 2;
    m_ShakeTimer[p] = 0;
    m_ShakeX[p] = x;
    m_ShakeY[p] = y;
  }
}

// Runs in two halves: each kick moves the view and is recorded, and when the kicks are used up the
// recorded ones are taken back in random order. Four kicks thus last eight steps.
void CPlayMap::UpdateShake(int player) {
  if (player < 0 || player >= kMapPlayers) return;
  std::vector<std::pair<int, int>>& offsets = m_ShakeOffsets[player];
  if (!ScreenShakeOn(player)) {
    m_ShakeTimer[player] = m_ShakesLeft[player] = 0;
    offsets.clear();
    return;
  }
  // The shake decorates the local view only, so it draws from the local stream: the shared
  // one must advance the same on both machines of a network game.
  for (int t = 0; t < g_StepsThisFrame; ++t) {
    if (m_ShakesLeft[player] <= 0 && offsets.empty()) break;
    if (--m_ShakeTimer[player] > 0) continue;
    // A timer of 1 drops to 0 at the next step, so from here on every step acts.
    m_ShakeTimer[player] = 1;
    // The count goes on below zero while the kicks are taken back; the shake ends when the list is
    // empty as well.
    if (--m_ShakesLeft[player] >= 0) {
      const int d = Distance(m_ShakeX[player], m_ShakeY[player], g_ViewX + g_ScreenWidth / 2,
                             g_ViewY + g_ScreenHeight / 2);
      // The random part shrinks with the distance from the shake to the middle of the local view:
      // 4 at distance 0, 2 at 1024 pixels and 0 from 2048 on.
      const uint16_t m = static_cast<uint16_t>(std::max(0, 9 - d / 256) / 2);
      // The first draw picks the direction, and the fixed 2 keeps a kick from being zero.
      const int dx = LocalRandom(2) == 1 ? LocalRandom(m) + 2 : -LocalRandom(m) - 2;
      const int dy = LocalRandom(2) == 1 ? LocalRandom(m) + 2 : -LocalRandom(m) - 2;
      offsets.emplace_back(dx, dy);
      ScrollBy(dx, dy, player);
    } else if (!offsets.empty()) {
      const size_t i = LocalRandom(static_cast<uint16_t>(offsets.size()));
      const auto [dx, dy] = offsets[i];
      offsets.erase(offsets.begin() + static_cast<std::ptrdiff_t>(i));
      // ScrollBy doubles this delta just as it doubled the kick, so the recorded value is passed
      // back unscaled.
      ScrollBy(-dx, -dy, player);
    }
  }
}

// The new object goes to the front, and the sort swaps only on a strictly smaller y, so it ends up
// ahead of older objects with the same y. The map deletes it later.
void CPlayMap::AddObject(int x, int y, ObjectId buildingId, int frame, int graphicsKind) {
  auto* object = new CPlayMapObject;
  object->m_X = x;
  object->m_Y = y;
  object->m_Mode = 0;
  object->m_Frame = frame;
  object->m_GraphicsKind = graphicsKind;
  object->m_BuildingId = static_cast<int32_t>(buildingId);
  m_Objects.insert(m_Objects.begin(), object);
  SortObjects();
}

// Changes the first object with this building id and does nothing when there is none. The frame is
// taken as given, without the range check a load makes.
void CPlayMap::SetObjectFrame(ObjectId buildingId, int frame, bool hidePicture, bool hideShadow) {
  for (CPlayMapObject* object : m_Objects) {
    if (object->m_BuildingId != static_cast<int32_t>(buildingId)) continue;
    object->m_Frame = frame;
    object->m_HidePicture = hidePicture ? 1 : 0;
    object->m_HideShadow = hideShadow ? 1 : 0;
    return;
  }
}

void CPlayMap::RemoveObject(ObjectId buildingId) {
  for (auto it = m_Objects.begin(); it != m_Objects.end(); ++it) {
    if ((*it)->m_BuildingId != static_cast<int32_t>(buildingId)) continue;
    delete *it;
    // Erasing invalidates the iterator, so the loop must not go on after it.
    m_Objects.erase(it);
    return;
  }
}

void CPlayMap::DeleteObjects() {
  for (CPlayMapObject* object : m_Objects) delete object;
  m_Objects.clear();
  m_Objects.shrink_to_fit();
}

// A bubble sort that stops after the first pass without a swap. One object placed in front of a
// sorted list reaches its place in a single pass. Writing i + 1 < count keeps an empty list from
// wrapping the unsigned count.
void CPlayMap::SortObjects() {
  const size_t count = m_Objects.size();
  for (size_t pass = 0; pass <= count; ++pass) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < count; ++i) {
      if (m_Objects[i + 1]->m_Y < m_Objects[i]->m_Y) {
        std::swap(m_Objects[i], m_Objects[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}
