/*
 * Keeps the fixed data of each building kind and ties a standing building to the map. Init looks
 * the kind up in the table, copies its row and footprint mask into the object, then stamps the
 * building's id into the map layers through MarkOccupied. CheckBuildingPlacement reads those same
 * layers to judge a new site, and Remove takes the stamps out again. The mask is the shared key:
 * ring points, door row and stamped cells all follow from it, so it must be filled before they are
 * worked out.
 */
#include "battlefield/buildings/building.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/error_box.h"
#include "app/globals.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"

KORVANTH_IMPLEMENT_SERIAL(CBuilding, 1)

namespace {

// Marks a spawn or exit offset that the kind does not have, the same -1 that Init sets before it
// reads the row.
constexpr int kNo = -1;

}  // namespace

// Footprint strings run row by row, 'o' for an occupied cell, and their length must equal width
// times height. The 3 by 3 "---ooooo-" leaves the top row and the bottom right cell open. The
// largest here is 5 by 4, 20 cells, which fits the 25 of the mask. Rows are found by kind, not by
// position, so their order is free as long as no kind appears twice.
const BuildingKindRow kBuildingKindTable[kBuildingKinds] = {
    {kKindHeadquarters,
     0,
     4,
     4,
     "----oooooooooooo",
     0,
     64,
     48,
     6000,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     0,
     {0, 1, 2, 3, 4, 5, 6, 7},
     false},
    {kKindLightFactory,
     1,
     3,
     3,
     "---ooooo-",
     1,
     48,
     48,
     2,
     1,
     1,
     3,
     3,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindMediumFactory,
     2,
     5,
     4,
     "-----oooooooooooooo-",
     2,
     79,
     44,
     2,
     2,
     1,
     4,
     3,
     1,
     0,
     13536,
     144,
     0,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindHeavyFactory,
     3,
     5,
     4,
     "-----oooooooooooooo-",
     3,
     80,
     48,
     2,
     2,
     1,
     4,
     3,
     1,
     0,
     13536,
     144,
     0,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindAirNavigator,
     4,
     3,
     4,
     "---ooooooooo",
     5,
     48,
     51,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 25, 26, 27, 28},
     true},
    {kKindGoldMine,
     5,
     3,
     3,
     "---oooooo",
     6,
     48,
     37,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindResearchLab,
     6,
     3,
     3,
     "ooooooooo",
     7,
     48,
     39,
     4,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindWindTrap,
     7,
     3,
     4,
     "---ooooooooo",
     8,
     48,
     57,
     2,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindWalkerFactory,
     11,
     4,
     3,
     "oooooooooooo",
     4,
     64,
     43,
     4,
     2,
     1,
     4,
     3,
     1,
     0,
     13536,
     144,
     0,
     {0, 1, 2, 3, 11, 12, 13, 14},
     false},
    {kKindGuardCannon,
     8,
     1,
     1,
     "o",
     9,
     16,
     22,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     900,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindAADefence,
     9,
     1,
     1,
     "o",
     10,
     16,
     20,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     1250,
     72,
     6,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindPlasmaMob,
     9,
     1,
     1,
     "o",
     10,
     16,
     20,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     1540,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindLedStorm,
     10,
     1,
     2,
     "oo",
     11,
     16,
     53,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     2100,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindDefragmentator,
     10,
     1,
     2,
     "oo",
     11,
     16,
     53,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     2600,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
};

const BuildingKindRow* FindBuildingKind(int kind) {
  for (const BuildingKindRow& row : kBuildingKindTable)
    if (row.kind == kind) return &row;
  return nullptr;
}

// The output is reset first, so an unknown kind leaves an empty record behind instead of the
// caller's old values.
bool GetBuildingFootprint(int kind, BuildingFootprint* out) {
  *out = BuildingFootprint{};
  const BuildingKindRow* row = FindBuildingKind(kind);
  if (!row) return ErrorBox("Asking for the building that does not exist!");
  out->maskIndex = row->maskIndex;
  out->width = row->width;
  out->height = row->height;
  const size_t n = std::strlen(row->footprint);
  // Both limits matter: the string may be shorter than the mask, whose remaining cells keep their
  // reset value, and must not write past its end.
  for (size_t i = 0; i < n && i < kOccupancyMaskCells; ++i)
    out->mask[i] = row->footprint[i] == 'o' ? 1 : 0;
  return true;
}

// Both outputs are written for an unknown kind too, from the fallback constants, so Init can rely
// on them without a check.
void GetBuildingStrength(int kind, int* maxHitPoints, int* hitPointsPerBarPixel) {
  const BuildingKindRow* row = FindBuildingKind(kind);
  *maxHitPoints = row ? row->maxHitPoints : kUnknownBuildingHitPoints;
  *hitPointsPerBarPixel = row ? row->hitPointsPerBarPixel : kUnknownBuildingHitPointsPerPixel;
}

// The caller's mask is filled row by row with the given width, one verdict per cell, while ok sums
// them up. On a refusal at the map edge the mask is left untouched, so its contents mean nothing
// then.
void CheckBuildingPlacement(int tileX, int tileY, int width, int height, int side, int* mask,
                            bool* ok) {
  // The comparison with >= keeps the last column and row of the map free: on a map 64 wide a
  // building 3 wide may start at 60 (60 + 3 = 63) but not at 61.
  if (tileX < 0 || tileX + width >= g_MapWidth || tileY < 0 || tileY + height >= g_MapHeight) {
    *ok = false;
    return;
  }
  // A sentry goes only within two tiles of a building of its own side.
  bool near = false;
  // The window is the footprint widened by two tiles on each side, so one tile at x 10 searches 8
  // to 12. The search ends at the first hit.
  for (int x = tileX - 2; x < tileX + width + 2 && !near; ++x) {
    for (int y = tileY - 2; y < tileY + height + 2 && !near; ++y) {
      // Near an edge the window reaches off the map, down to -2 for a site at tile 0, and such
      // cells must be skipped before MapCell turns them into an index.
      if (x < 0 || x >= g_MapWidth - 1 || y < 0 || y >= g_MapHeight - 1) continue;
      const ObjectId id = static_cast<ObjectId>(g_Map.m_LayerF[MapCell(x, y)]);
      near = id != 0 && ObjectIdSide(id) == side;
    }
  }
  *ok = true;
  // The mask holds at most 25 cells; the rectangle lies inside the map, so every cell is too.
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      if (row * width + col >= kOccupancyMaskCells) continue;
      const int cell = MapCell(tileX + col, tileY + row);
      const ObjectId standing = static_cast<ObjectId>(g_GroundPosGrid.cells[cell]);
      // The neighbour test holds for the site as a whole: without a building of the side nearby,
      // each cell is marked blocked even where the ground is free.
      const bool blocked = ObjectIdCategory(standing) == kCategoryUnit ||
                           g_Map.m_LayerA[cell] != 0 || g_Map.m_LayerE[cell] != 0 || !near;
      mask[row * width + col] = blocked ? kPlacementBlocked : kPlacementFree;
      if (blocked) *ok = false;
    }
  }
}

bool IsSentryKind(int kind) {
  return kind >= kKindGuardCannon && kind <= kKindDefragmentator;
}

// The order of steps matters. The id must exist before AddObject and MarkOccupied use it, and size
// and mask must be copied before SetRingPoints and MarkOccupied read them.
void CBuilding::Init(int tileX, int tileY, int kind, int side, int slot, ObjectId id) {
  m_TileX = tileX;
  m_TileY = tileY;
  m_Kind = kind;
  m_Side = side;
  m_Constructing = 1;
  m_Destroyed = 0;
  m_BurstMode = kBurstNone;
  m_BurstCount = 5;
  m_SpawnDx = m_SpawnDy = m_Exit1Dx = m_Exit1Dy = m_Exit2Dx = m_Exit2Dy = -1;
  m_Level = IsSentryKind(kind) ? 0 : 1;
  m_UpgradeProgress = 0;
  m_SatelliteProtection = kind == kKindHeadquarters ? 1 : 0;
  m_Alarm = m_AlarmCooldown = 0;
  m_RallyX = m_RallyY = -1;
  m_Flashing = 0;
  m_AdvancerId = 0;
  std::fill(std::begin(m_DamagePoints), std::end(m_DamagePoints), 0);
  std::fill(std::begin(m_Selected), std::end(m_Selected), uint8_t{0});
  m_AnimState = -1;
  m_FrameShown = -1;
  m_FrameCountdown = m_FrameDelay = 6000;

  // An id handed in is kept as it is; 0 asks for a new one put together from kind, side and slot.
  m_Id = id != 0 ? id : MakeObjectId(kCategoryBuilding, BuildingKindBits(kind), side, slot);

  if (const BuildingKindRow* row = FindBuildingKind(kind)) {
    m_GraphicsSet = row->graphicsSet;
    m_DrawOffsetX = row->drawOffsetX;
    m_DrawOffsetY = row->drawOffsetY;
    m_FrameDelay = row->frameDelay;
    std::copy(std::begin(row->frameTable), std::end(row->frameTable), std::begin(m_FrameTable));
    m_SpawnDx = row->spawnDx;
    m_SpawnDy = row->spawnDy;
    m_Exit1Dx = row->exit1Dx;
    m_Exit1Dy = row->exit1Dy;
    m_Exit2Dx = row->exit2Dx;
    m_Exit2Dy = row->exit2Dy;
    if (IsSentryKind(kind)) m_BurstCount = 2;
  } else {
    ErrorBox("The building is not found");
  }
  GetBuildingStrength(kind, &m_MaxHitPoints, &m_HitPointsPerBarPixel);
  BuildingFootprint footprint;
  GetBuildingFootprint(kind, &footprint);
  m_Width = footprint.width;
  m_Height = footprint.height;
  // Right and bottom are exclusive, one past the last tile, hence the - 1 where the corners are
  // revealed below.
  m_Right = m_TileX + m_Width;
  m_Bottom = m_TileY + m_Height;
  std::copy(std::begin(footprint.mask), std::end(footprint.mask), std::begin(m_OccupancyMask));
  // The building starts with a single hit point and holds its strength back as pending until
  // FinishConstruction hands it over.
  m_PendingHitPoints = m_MaxHitPoints;
  m_HitPoints = 1;

  SetRingPoints();

  // Map objects are placed in pixels, 32 to a tile, and the offset shifts the sprite from the top
  // left tile: tile 10 with an x offset of 48 gives 368.
  g_Map.AddObject(m_TileX * 32 + m_DrawOffsetX, m_TileY * 32 + m_DrawOffsetY, m_Id, 0,
                  m_GraphicsSet);
  MarkOccupied();

  // Only the local player's own buildings lift the fog here. An empty size is left out because
  // right and bottom would then fall before the top left tile.
  if (m_Side == g_LocalPlayer && m_Width > 0 && m_Height > 0) {
    const int left = m_TileX, right = m_Right - 1, top = m_TileY, bottom = m_Bottom - 1;
    RevealArea(left, top, kBuildingRevealRadius);
    RevealArea(right, top, kBuildingRevealRadius);
    RevealArea(left, bottom, kBuildingRevealRadius);
    RevealArea(right, bottom, kBuildingRevealRadius);
    // Sides longer than three tiles get a further point two tiles in, so a width of 5 reveals from
    // columns 0, 2 and 4.
    if (m_Width > 3) {
      RevealArea(m_TileX + 2, top, kBuildingRevealRadius);
      RevealArea(m_TileX + 2, bottom, kBuildingRevealRadius);
    }
    if (m_Height > 3) {
      RevealArea(left, m_TileY + 2, kBuildingRevealRadius);
      RevealArea(right, m_TileY + 2, kBuildingRevealRadius);
    }
  }

  m_HealthBarY = m_TileY * 32;
  // Comes after MarkOccupied, so that the layers already hold the new building when the grids are
  // built.
  g_Map.BuildAllGrids();
  m_SmokePuffCount = 0;
}

// Eight points two tiles outside the occupied rectangle, clockwise from above the top right
// corner. Empty rows at the top of the mask do not count: a LightFactory at (10, 20) has its first
// occupied row at 21, so the list begins with (12, 19) and (14, 21). Points are not clipped and
// can lie off the map. Sentries get -1 throughout.
void CBuilding::SetRingPoints() {
  if (IsSentryKind(m_Kind)) {
    std::fill(std::begin(m_RingPointX), std::end(m_RingPointX), -1);
    std::fill(std::begin(m_RingPointY), std::end(m_RingPointY), -1);
    return;
  }
  int firstRow = 0;
  while (firstRow < m_Height && !RowOccupied(firstRow)) ++firstRow;
  const int left = m_TileX, right = m_TileX + m_Width - 1;
  const int top = m_TileY + firstRow, bottom = m_TileY + m_Height - 1;
  const int points[kBuildingRingPoints][2] = {
      {right, top - 2},   {right + 2, top},   {right + 2, bottom}, {right, bottom + 2},
      {left, bottom + 2}, {left - 2, bottom}, {left - 2, top},     {left, top - 2},
  };
  for (int i = 0; i < kBuildingRingPoints; ++i) {
    m_RingPointX[i] = points[i][0];
    m_RingPointY[i] = points[i][1];
  }
}

bool CBuilding::RowOccupied(int row) const {
  for (int col = 0; col < m_Width; ++col)
    if (CellOccupied(col, row)) return true;
  return false;
}

bool CBuilding::CellOccupied(int col, int row) const {
  // The column has to be tested by itself, since a column equal to the width would otherwise read
  // the first cell of the next row.
  if (col < 0 || row < 0 || col >= m_Width || row >= m_Height) return false;
  const int index = row * m_Width + col;
  return index < kOccupancyMaskCells && m_OccupancyMask[index] != 0;
}

// Pending points are cleared as they are added, so a second call changes nothing.
void CBuilding::FinishConstruction() {
  m_HitPoints += m_PendingHitPoints;
  m_PendingHitPoints = 0;
}

void CBuilding::AddWindTrapPower() {
  // Only intact WindTraps blow.
  if (m_Kind != kKindWindTrap || m_Constructing || m_Destroyed) return;
  if (m_Side < 0 || m_Side >= kMaxSides) return;
  // This adds to a running sum, so the side's total must be zeroed before the WindTraps are
  // counted anew. Outside the tutorial CBuildSlot::Tick moves 12 speed rows per point: one trap of
  // level 2 lifts row 30 to 54.
  g_WindTrapPower[m_Side] += m_Level;
}

void CBuilding::Flash() {
  m_Flashing = 1;
  m_FlashCountdown = kBuildingFlashTicks;
  m_FlashVisible = 1;
  m_FlashesLeft = kBuildingFlashes;
  // The building itself flashes whatever its side; the range check guards only the unit tables
  // indexed below.
  if (m_Side < 0 || m_Side >= kMaxSides) return;
  for (int i = 0; i < g_UnitCount[m_Side]; ++i)
    if (CUnit* unit = g_Units[m_Side][i]; unit && unit->m_OwningBuilding == m_Id) unit->Flash();
}

int CBuilding::CentreTileX() const {
  return m_TileX + m_Width / 2;
}

int CBuilding::DoorTileY() const {
  // These kinds are occupied from their top row, so the scan below would answer row 0; their door
  // is fixed one tile lower.
  if (m_Kind == kKindLedStorm || m_Kind == kKindDefragmentator || m_Kind == kKindWalkerFactory)
    return m_TileY + 1;
  // Takes the topmost occupied cell of the centre column, which is row 1 for a LightFactory, and
  // falls back to the middle row when that column is empty.
  for (int row = 0; row < m_Height; ++row)
    if (CellOccupied(m_Width / 2, row)) return m_TileY + row;
  return m_TileY + m_Height / 2;
}

// Overwrites whatever the cells held, without a check, so the site must have been judged
// beforehand. Cells off the map arrays are passed over.
void CBuilding::MarkOccupied() const {
  for (int row = 0; row < m_Height; ++row) {
    for (int col = 0; col < m_Width; ++col) {
      if (!m_OccupancyMask[row * m_Width + col]) continue;
      const int x = m_TileX + col, y = m_TileY + row;
      if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) continue;
      const int cell = MapCell(x, y);
      g_Map.m_LayerA[cell] = static_cast<int32_t>(m_Id);
      g_Map.m_LayerF[cell] = static_cast<int32_t>(m_Id);
      g_Map.m_LayerE[cell] = 1;
    }
  }
}

void CBuilding::ClearOccupied() const {
  for (int row = 0; row < m_Height; ++row) {
    for (int col = 0; col < m_Width; ++col) {
      if (!m_OccupancyMask[row * m_Width + col]) continue;
      const int x = m_TileX + col, y = m_TileY + row;
      if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) continue;
      const int cell = MapCell(x, y);
      // A cell is cleared only while it still carries this building's id, so a later stamp by
      // another object survives.
      if (g_Map.m_LayerA[cell] == static_cast<int32_t>(m_Id)) g_Map.m_LayerA[cell] = 0;
      // Layer E holds a bare 1 with no owner, so the id in layer F decides whether it may be reset
      // as well.
      if (g_Map.m_LayerF[cell] == static_cast<int32_t>(m_Id)) {
        g_Map.m_LayerF[cell] = 0;
        g_Map.m_LayerE[cell] = 0;
      }
    }
  }
}

// Works by m_Id, which must still be the one Init registered. The object itself is not deleted
// here, and this method does not call BuildAllGrids as Init does.
void CBuilding::Remove() {
  ClearOccupied();
  g_Map.RemoveObject(m_Id);
  g_Map.m_GroundRedraw = 1;
}
