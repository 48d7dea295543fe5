// The battlefield's map: up to 128 x 128 tiles of 32 x 32 pixels with their layers, every
// player's view with its scroll target and screen shake, and the static pictures of the
// buildings (map objects) kept in ascending y.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "battlefield/registry/object_id.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

constexpr int kMapSize = 128;
constexpr int kMapCells = kMapSize * kMapSize;
constexpr int kMapPlayers = 3;
// Layers are stored column by column.
inline int MapCell(int x, int y) {
  return x * kMapSize + y;
}

constexpr int kBuildingGraphicsKinds = 12;
constexpr int kBuildingGraphicsFrames = 30;
constexpr uint16_t kMapObjectMagic = 0xAB30;
// The level's ground occlusion shapes, indexed by the ground index layer.
constexpr int kMaxTileSprites = 2000;

// Size of the loaded map in tiles.
extern int g_MapWidth;
extern int g_MapHeight;
// The local player's view origin in world pixels, mirrored from the map (defined with the
// blitters, which read it).
extern int g_ViewX;
extern int g_ViewY;
// The loaded level and its terrain set; -1 before the first level.
extern int g_LevelNumber;
extern int g_TerrainSet;
// "VER7", the tag of the map block.
extern CString g_MapVersion;

// What the map reads from subsystems above it: the screen-shake option of a player. Until the
// options install the link, shaking is on.
struct MapLinks {
  uint8_t (*screenShakeOption)(int player) = nullptr;
};
extern MapLinks g_MapLinks;

class CPlayMapObject : public CObject {
  KORVANTH_DECLARE_SERIAL(CPlayMapObject)
 public:
  void Serialize(CArchive& ar) override;

  int32_t m_X = 0, m_Y = 0;
  int32_t m_Mode = 0;  // 0 a building picture, 1 a record that is never drawn
  int32_t m_Frame = 0;
  int32_t m_GraphicsKind = 0;
  int32_t m_BuildingId = 0;
  uint8_t m_HidePicture = 0;
  uint8_t m_HideShadow = 0;
};

class CPlayMap : public CObject {
  KORVANTH_DECLARE_SERIAL(CPlayMap)
 public:
  CPlayMap();
  ~CPlayMap() override;

  // Reads a ".map" file; false after a box. A failed read leaves the map as it was.
  bool Load(const CString& path);
  // The map block in both directions; a load that fails throws and changes nothing.
  void Serialize(CArchive& ar) override;
  // Reads a ".tmi" ground index grid; false after a box.
  bool LoadTileIndex(const CString& path);

  void SetView(int x, int y, int player);
  void ScrollBy(int dx, int dy, int player);
  void CentreOn(int x, int y, int player);
  void UpdateScroll(int player);
  void StartShake(int strength, int x, int y);
  void UpdateShake(int player);
  // Recomputes the largest view origins from the map and the screen size.
  void UpdateScrollLimits();

  void DrawGround();
  void DrawObjects(int pitch, uint16_t* pixels);

  void AddObject(int x, int y, ObjectId buildingId, int frame, int graphicsKind);
  void SetObjectFrame(ObjectId buildingId, int frame, bool hidePicture, bool hideShadow);
  void RemoveObject(ObjectId buildingId);
  void DeleteObjects();
  void SortObjects();

  // The seven grids, rebuilt from the layers and the world's objects.
  void BuildGroundPathGrid();
  void BuildGroundPosGrid();
  void BuildGroundTileGrid();
  void BuildGroundNextTileGrid();
  void BuildAirPosGrid();
  void BuildAirTileGrid();
  void BuildAirNextTileGrid();
  void BuildAllGrids();

  uint8_t m_ScrollActive[kMapPlayers] = {};
  int m_ScrollTargetX[kMapPlayers] = {}, m_ScrollTargetY[kMapPlayers] = {};
  int m_ViewX[kMapPlayers] = {}, m_ViewY[kMapPlayers] = {};
  int m_MaxViewX = 0, m_MaxViewY = 0;
  int m_Width = 0, m_Height = 0;
  int m_ShakeTimer[kMapPlayers] = {}, m_ShakesLeft[kMapPlayers] = {};
  int m_ShakeX[kMapPlayers] = {}, m_ShakeY[kMapPlayers] = {};
  std::vector<std::pair<int, int>> m_ShakeOffsets[kMapPlayers];
  int m_GroundRedraw = 0;
  std::vector<CPlayMapObject*> m_Objects;

  uint16_t m_TileId[kMapCells] = {};
  int32_t m_LayerA[kMapCells] = {};  // ground occupancy
  int32_t m_LayerB[kMapCells] = {};  // air occupancy
  uint8_t m_LayerC[kMapCells] = {};  // shroud bits
  uint8_t m_LayerD[kMapCells] = {};  // no scorch
  uint8_t m_LayerE[kMapCells] = {};  // building mask
  int32_t m_LayerF[kMapCells] = {};  // building id
  uint16_t m_GroundIndex[kMapCells] = {};

 private:
  void Store(CArchive& ar);
  void Read(CArchive& ar);
  int ClampX(int x) const;
  int ClampY(int y) const;
};

extern CPlayMap g_Map;
