/*
 * Serialises level maps, ground index grids and ground shapes into byte buffers. A map starts as a
 * plain grid, which the caller may edit before it is written field by field. The writers take
 * sizes and counts as given and do not compare them with the vectors, so the caller must keep them
 * in step.
 */
#include "mkdata/level_map.h"

#include "mkdata/sprite_writer.h"

namespace mkdata {

MapFile PlainMap(int width, int height) {
  MapFile map;
  map.width = width;
  map.height = height;
  // A negative size counts as zero here, so the grid is empty, though the map keeps the size it
  // was given.
  map.tiles.resize(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0));
  return map;
}

Bytes MapFileBytes(const MapFile& map) {
  ByteWriter w;
  w.U8(static_cast<uint8_t>(map.version.size())).Text(map.version);
  w.I32(map.viewX).I32(map.viewY).I32(map.width).I32(map.height);
  for (const MapTile& t : map.tiles) {
    w.I16(t.tileId).I32(t.ground).I32(t.air).U8(t.shroud).U8(t.noScorch).U8(t.buildingMask);
    w.I32(t.buildingId);
  }
  w.U8(map.scrollBlock ? 1 : 0);
  if (map.scrollBlock) {
    // The count is a field of its own; the loop follows the vector, so changing one means changing
    // the other.
    w.I32(map.playerCount);
    for (const MapPlayer& p : map.players) {
      w.U8(p.scrollActive).I32(p.targetX).I32(p.targetY).I32(p.shakesLeft).I32(p.shakeTimer);
      w.I32(p.shakeX).I32(p.shakeY);
    }
  }
  w.I32(static_cast<int32_t>(map.objects.size()));
  for (const MapObjectRecord& o : map.objects) {
    // Every object has this 8-byte head; modes other than 0 and 1 end after it.
    w.U16(1).U16(o.magic).I32(o.mode);
    if (o.mode == 0) {
      w.I32(o.x).I32(o.y).I32(o.frame).I32(o.graphicsKind).I32(o.buildingId);
      w.U8(o.hidePicture).U8(o.hideShadow);
    } else if (o.mode == 1) {
      w.I32(o.x).I32(o.y).I32(o.frame);
    }
  }
  return w.Take();
}

Bytes TileIndexBytes(int width, int height, const std::vector<int16_t>& indexRowMajor) {
  ByteWriter w;
  w.I16(static_cast<int16_t>(width)).I16(static_cast<int16_t>(height));
  for (int16_t v : indexRowMajor) w.I16(v);
  return w.Take();
}

Bytes GroundShapesBytes() {
  // Shape 0 covers nothing; shapes 1..3 are round rocks of growing size in the tile's lower
  // right, so that a unit passing there is partly hidden.
  std::vector<SpriteFrameDesc> shapes;
  for (int i = 0; i < 4; ++i) {
    // Gives 0, 7, 10 and 13; the strict comparison below leaves radius 0 without a single pixel.
    const int radius = i == 0 ? 0 : 4 + 3 * i;
    shapes.push_back(FrameFromPicture(32, 32, 0, 0, false, [&](int x, int y) {
      const int dx = x - 20, dy = y - 20;
      return dx * dx + dy * dy < radius * radius ? 0 : kTransparent;
    }));
  }
  return SpriteFileBytes(shapes);
}

}  // namespace mkdata
