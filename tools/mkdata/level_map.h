// Level map files: the ".map" block (tag "VER7", tiles row by row with x fastest, the scroll
// block and the map objects), the ".tmi" ground index grid and the ground occlusion shapes
// (".til") of the synthetic levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

struct MapTile {
  int16_t tileId = 0;
  int32_t ground = 0;  // layer A
  int32_t air = 0;     // layer B
  uint8_t shroud = 0xFF;
  uint8_t noScorch = 0;
  uint8_t buildingMask = 0;
  int32_t buildingId = 0;
};

struct MapPlayer {
  uint8_t scrollActive = 0;
  int32_t targetX = 0, targetY = 0;
  int32_t shakesLeft = 0, shakeTimer = 0;
  int32_t shakeX = 0, shakeY = 0;
};

struct MapObjectRecord {
  int32_t mode = 0;
  int32_t x = 0, y = 0, frame = 0, graphicsKind = 0, buildingId = 0;
  uint8_t hidePicture = 0, hideShadow = 0;
  uint16_t magic = 0xAB30;
};

struct MapFile {
  std::string version = "VER7";
  int32_t viewX = 0, viewY = 0;
  int32_t width = 0, height = 0;
  std::vector<MapTile> tiles;  // width x height, index y * width + x
  bool scrollBlock = true;
  int32_t playerCount = 3;
  std::vector<MapPlayer> players = std::vector<MapPlayer>(3);
  std::vector<MapObjectRecord> objects;

  MapTile& At(int x, int y) { return tiles[static_cast<size_t>(y) * width + x]; }
};

// A map of the size with every tile default.
MapFile PlainMap(int width, int height);
Bytes MapFileBytes(const MapFile& map);
// A ".tmi" file: int16 width, int16 height, then height rows of width int16 values.
Bytes TileIndexBytes(int width, int height, const std::vector<int16_t>& indexRowMajor);

// The ".til" sprite file of the synthetic levels: four shape frames of 32 x 32, hot spot 0.
Bytes GroundShapesBytes();

}  // namespace mkdata
