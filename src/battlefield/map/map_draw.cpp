// The ground of the current view: the level picture, the occlusion shapes of the ground and the
// buildings' pictures, redrawn only when something asked for it.
#include <algorithm>

#include "app/error_box.h"
#include "app/globals.h"
#include "app/launcher_dlg.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_sprites.h"
#include "battlefield/map/play_map.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/sprite_sets.h"

SpriteFrame* g_TileSprites[kMaxTileSprites];
void* g_TileSpriteBuffer = nullptr;
BuildingSprites g_BuildingSprites;

namespace {

// Copies the part of the level picture under the view to the back buffer. With low detail the
// picture has half size and is stretched. Where the view reaches past the picture (a map
// smaller than the screen) the screen is black, since a copy from outside the picture fails.
void CopyGroundPicture(int viewX, int viewY) {
  platform::Surface* picture = g_LevelPicture;
  const int scale = g_HighDetail ? 1 : 2;
  const int width = picture ? picture->Width() : 0, height = picture ? picture->Height() : 0;
  const int left = viewX / scale, top = viewY / scale;
  const RECT wanted{left, top, left + g_ScreenWidth / scale, top + g_ScreenHeight / scale};
  const RECT source{std::max(wanted.left, 0), std::max(wanted.top, 0),
                    std::min(wanted.right, width), std::min(wanted.bottom, height)};
  const bool whole = source.left == wanted.left && source.top == wanted.top &&
                     source.right == wanted.right && source.bottom == wanted.bottom;
  HRESULT hr = g_BackBuffer ? platform::DD_OK : platform::DDERR_INVALIDOBJECT;
  if (hr == platform::DD_OK && !whole) hr = g_BackBuffer->ColorFill(nullptr, 0);
  if (hr == platform::DD_OK && source.right > source.left && source.bottom > source.top) {
    const int x = (source.left - left) * scale, y = (source.top - top) * scale;
    if (g_HighDetail) {
      hr = g_BackBuffer->BltFast(x, y, picture, &source, platform::DDBLTFAST_WAIT);
    } else {
      const RECT target = whole ? RECT{0, 0, g_ScreenWidth, g_ScreenHeight}
                                : RECT{x, y, std::min(g_ScreenWidth, (source.right - left) * 2),
                                       std::min(g_ScreenHeight, (source.bottom - top) * 2)};
      hr = g_BackBuffer->Blt(&target, picture, &source, platform::DDBLT_WAIT);
    }
  }
  if (hr != platform::DD_OK) DDErrorBox("Ground copy", hr);
}

// Stamps the occlusion shape of every tile under the view, so that units pass behind the
// level's scenery.
void StampGroundShapes(const CPlayMap& map, int viewX, int viewY) {
  const int firstX = std::clamp(viewX / 32, 0, map.m_Width);
  const int endX =
      std::clamp((viewX + g_ViewWidth) / 32 + (viewX % 32 != 0 ? 1 : 0), 0, map.m_Width);
  const int firstY = std::clamp(viewY / 32, 0, map.m_Height);
  const int endY = std::clamp((viewY + g_ScreenHeight) / 32 + (g_ScreenHeight % 32 != 0 ? 1 : 0) +
                                  (viewY % 32 != 0 ? 1 : 0),
                              0, map.m_Height);
  for (int x = firstX; x < endX; ++x) {
    for (int y = firstY; y < endY; ++y) {
      const int index = map.m_GroundIndex[MapCell(x, y)];
      // A shape the level's file does not hold leaves the tile uncovered.
      if (index >= kMaxTileSprites || !g_TileSprites[index]) continue;
      StampOcclusionMask(x * 32, y * 32, g_TileSprites[index]);
    }
  }
}

}  // namespace

namespace {

// Draws the craters; with `freshOnly` only those not drawn yet, each counting down its redraw
// mark, else all of them, clearing it. A crater that a building now covers is destroyed.
void DrawCraters(bool freshOnly, int pitch, uint16_t* pixels) {
  for (int i = 0; i < g_Craters.GetSize();) {
    Crater* crater = g_Craters[i];
    if (freshOnly && crater->m_RedrawCountdown == 0) {
      ++i;
      continue;
    }
    crater->m_RedrawCountdown = freshOnly ? crater->m_RedrawCountdown - 1 : 0;
    if (crater->Draw(pitch, pixels)) {
      ++i;
      continue;
    }
    delete crater;
    g_Craters.RemoveAt(i);
  }
}

}  // namespace

void CPlayMap::DrawGround() {
  if (m_GroundRedraw <= 0) {
    int pitch = 0;
    uint16_t* pixels = nullptr;
    if (!LockBackBuffer(&pitch, &pixels)) return;
    DrawCraters(true, pitch, pixels);
    UnlockBackBuffer();
    return;
  }
  --m_GroundRedraw;
  // A new level makes every older stamp stale; the masks are cleared only when it runs out.
  if (++g_OcclusionLevel > 250) ClearOcclusionMask();
  if (++g_ShadeLevel > 250) ClearShadeMask();
  CopyGroundPicture(g_ViewX, g_ViewY);
  StampGroundShapes(*this, g_ViewX, g_ViewY);
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  DrawObjects(pitch, pixels);
  DrawCraters(false, pitch, pixels);
  UnlockBackBuffer();
}

void CPlayMap::DrawObjects(int pitch, uint16_t* pixels) {
  static SpriteFrame* const* const baseShadows = SpriteSet("units\\turrets_shadow");
  for (const CPlayMapObject* object : m_Objects) {
    if (object->m_Mode != 0) continue;
    const int x = object->m_X, y = object->m_Y;
    const int kind = object->m_GraphicsKind, frame = object->m_Frame;
    const ObjectId id = static_cast<ObjectId>(object->m_BuildingId);

    if (baseShadows) {
      const int kindBits = ObjectIdKind(id);
      const int shadowFrame = kindBits == 0 ? 2 : kindBits == 7 ? 1 : 0;
      const int shadowY = kindBits == 0 || kindBits == 7 ? y + 16 : y;
      if (g_TerrainSet == 2)
        DrawSpriteSubtractHalf(x, shadowY, 0, baseShadows[shadowFrame], pitch, pixels);
      else
        DrawSpriteSubtractQuarter(x, shadowY, 0, baseShadows[shadowFrame], pitch, pixels);
    }
    if (!object->m_HideShadow) {
      const SpriteFrame* shadow = g_BuildingSprites.shadow[kind][frame];
      DrawShadow(x, y, shadow, pitch, pixels, 0);
      StampShadeMask(x, y, shadow);
    }
    if (!object->m_HidePicture) {
      const SpriteFrame* picture = ObjectIdSide(id) == 1 ? g_BuildingSprites.green[kind][frame]
                                                         : g_BuildingSprites.blue[kind][frame];
      // Nothing of the picture on screen: nothing of the object needs stamping either.
      if (!DrawSpriteOpaque(x, y, picture, pitch, pixels)) continue;
    }
    if (!object->m_HideShadow) StampOcclusionMask(x, y, g_BuildingSprites.mask[kind][frame]);
  }
}
