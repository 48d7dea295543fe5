// A building in the scene: its animated frames, the overlays (rally flag, flash, health bar,
// satellite icon), the lens flare of a burning building and their save-under rectangles.
#include <algorithm>
#include <cstdlib>

#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/map_sprites.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/save_under.h"
#include "display/screen_prims.h"
#include "display/sprite_sets.h"

namespace {

constexpr int kFlareMargin = 25;
constexpr int kFlarePercent[kLensFlarePoints] = {0, 15, 25, 33, 37, 50, 65, 73, 84, 100};
constexpr int kSatelliteIconRise = 9;
constexpr int kBarSaveExtra = 4;

SpriteFrame* const* FlareSet() {
  // Looked up on the first call and kept, a null result included, so the callers test for null
  // before indexing.
  static SpriteFrame* const* const set = SpriteSet("extras\\flare");
  return set;
}

SpriteFrame* const* RallyFlagSet() {
  static SpriteFrame* const* const set = SpriteSet("extras\\rallypoint");
  return set;
}

const SpriteFrame* SatelliteIcon() {
  static SpriteFrame* const* const set = SpriteSet("extras\\satelite_protection");
  return set ? set[0] : nullptr;
}

bool SelectedLocally(const CBuilding& b) {
  return g_LocalPlayer >= 0 && g_LocalPlayer < kMaxSides && b.m_Selected[g_LocalPlayer];
}

// The rectangle a frame covers on screen with its hot spot at world point (x, y).
RECT FrameRect(const SpriteFrame* f, int x, int y) {
  // The hot spot lies at the world point, so its offset inside the frame is subtracted, and the
  // view origin turns the result into screen coordinates.
  const int left = x - FrameHotX(f) - g_ViewX, top = y - FrameHotY(f) - g_ViewY;
  return RECT{left, top, left + FrameWidth(f), top + FrameHeight(f)};
}

}  // namespace

// The flag is cleared first and set only at the end, so each early return leaves the flare hidden
// and SaveLensFlareBackground and DrawLensFlare skip it together.
void CBuilding::UpdateLensFlare() {
  m_LensFlareVisible = 0;
  if (m_BurstMode == kBurstNone) return;
  const int sx = m_TileX * 32 + m_Width * 16 + 16, sy = m_TileY * 32 + m_Height * 16 + 16;
  if (sx < g_ViewX - kFlareMargin || sx > g_ViewX + g_ScreenWidth + kFlareMargin ||
      sy < g_ViewY - kFlareMargin || sy > g_ViewY + g_ScreenHeight + kFlareMargin)
    return;
  // The flare runs from the fire through the screen centre to its mirror image.
  const int mx = 2 * (g_ViewX + g_ScreenWidth / 2) - sx;
  // Mirroring doubles the screen centre and subtracts the fire. With the view at 0 and a screen
  // 640 wide, a fire at x = 100 has its image at 640 - 100 = 540.
  const int my = 2 * (g_ViewY + g_ScreenHeight / 2) - sy;
  const int major = std::max(std::abs(mx - sx), std::abs(my - sy));
  for (int i = 0; i < kLensFlarePoints; ++i) {
    // Each point starts again from the fire, so the percentages are shares of the whole line and
    // do not add up. With a longer axis of 440, the 50 percent point is 220 steps along.
    int x = sx, y = sy;
    StepToward(x, y, mx, my, major * kFlarePercent[i] / 100);
    m_LensFlareX[i] = x;
    m_LensFlareY[i] = y;
  }
  m_LensFlareVisible = 1;
}

// These conditions have to cover what DrawOverlay and the shadowed part of DrawAnimation paint in
// the same frame; pixels drawn outside a saved rectangle would not be restored. Saving more than
// is drawn does no harm, as with the bar of a destroyed building, which DrawOverlay leaves out.
void CBuilding::SaveBackground(bool hovered) {
  const bool selected = SelectedLocally(*this);
  if (selected && m_RallyX >= 0 && m_RallyY >= 0 && RallyFlagSet())
    SaveUnderSprite(m_RallyX - g_ViewX, m_RallyY - g_ViewY, RallyFlagSet()[m_RallyFlagFrame]);
  if (selected || hovered) {
    const int barX = m_TileX * 32 + m_Width * 16;
    RECT bar;
    GetStatusBarRect(&bar, m_MaxHitPoints, m_HitPoints, m_HitPointsPerBarPixel, barX, m_HealthBarY);
    bar.bottom += kBarSaveExtra;
    SaveRectLTRB(bar);
    if (m_SatelliteProtection)
      SaveUnderSprite(barX - g_ViewX, m_HealthBarY - kSatelliteIconRise - g_ViewY, SatelliteIcon());
  }
  const BuildingKindRow* row = FindBuildingKind(m_Kind);
  const bool shadow = row && row->shadowFlag;
  const int frame = CurrentFrame();
  if (frame < 0 || m_GraphicsSet < 0 || m_GraphicsSet >= kBuildingGraphicsKinds) return;
  // Two cases need the body's area: an animated kind with a shadow, and the visible half of a
  // flash, which is blended over a static picture as well.
  if (!((StateAnimated(m_AnimState) && shadow) || (m_Flashing && m_FlashVisible))) return;
  const int x = m_TileX * 32 + m_DrawOffsetX, y = m_TileY * 32 + m_DrawOffsetY;
  // The blue frame gives the area for all sides, although DrawAnimation takes the green set for
  // sides other than 0. Both sets must therefore agree in size and hot spot.
  const SpriteFrame* body = g_BuildingSprites.blue[m_GraphicsSet][frame];
  const SpriteFrame* shade = g_BuildingSprites.shadow[m_GraphicsSet][frame];
  if (!body && !shade) return;
  RECT area = body ? FrameRect(body, x, y) : FrameRect(shade, x, y);
  // The shadow may reach past the body, so the saved area is the union of both rectangles.
  if (body && shade) {
    const RECT s = FrameRect(shade, x, y);
    area = RECT{std::min(area.left, s.left), std::min(area.top, s.top),
                std::max(area.right, s.right), std::max(area.bottom, s.bottom)};
  }
  SaveRectLTRB(area);
}

void CBuilding::SaveLensFlareBackground() {
  if (!m_LensFlareVisible || !FlareSet()) return;
  for (int i = 0; i < kLensFlarePoints; ++i)
    SaveUnderSprite(m_LensFlareX[i] - g_ViewX, m_LensFlareY[i] - g_ViewY, FlareSet()[i]);
}

void CBuilding::SaveSmokeBackground() {
  // The stored smoke puffs are never drawn: nothing in play adds one.
}

// States of exactly one frame return at once, because the map object shows their picture;
// ShowState tells it which of the two does the drawing.
void CBuilding::DrawAnimation(int pitch, uint16_t* pixels) {
  if (!StateAnimated(m_AnimState)) return;
  const int frame = CurrentFrame();
  if (frame < 0 || m_GraphicsSet < 0 || m_GraphicsSet >= kBuildingGraphicsKinds) return;
  const BuildingKindRow* row = FindBuildingKind(m_Kind);
  const bool shadow = row && row->shadowFlag;
  const int x = m_TileX * 32 + m_DrawOffsetX, y = m_TileY * 32 + m_DrawOffsetY;
  const int set = m_GraphicsSet;
  // The shadow goes down before the body, which then covers it. RunConstructionTick erases the
  // masks stamped here at the same position and frame, so a change to either place must be made in
  // both.
  if (shadow) {
    DrawShadow(x, y, g_BuildingSprites.shadow[set][frame], pitch, pixels, 0);
    StampShadeMask(x, y, g_BuildingSprites.shadow[set][frame]);
  }
  // Side 0 is blue and every other side green, the neutral one included.
  const SpriteFrame* body =
      m_Side == 0 ? g_BuildingSprites.blue[set][frame] : g_BuildingSprites.green[set][frame];
  if (DrawSpriteOpaque(x, y, body, pitch, pixels) && shadow)
    StampOcclusionMask(x, y, g_BuildingSprites.mask[set][frame]);
}

void CBuilding::DrawOverlay(bool hovered, int pitch, uint16_t* pixels) {
  const bool selected = SelectedLocally(*this);
  if (selected && m_RallyX >= 0 && m_RallyY >= 0 && RallyFlagSet())
    DrawSpriteAdditive(m_RallyX, m_RallyY, 1, RallyFlagSet()[m_RallyFlagFrame], pitch, pixels);
  const int frame = CurrentFrame();
  if (m_Flashing && m_FlashVisible && frame >= 0 && m_GraphicsSet >= 0 &&
      m_GraphicsSet < kBuildingGraphicsKinds)
    DrawSpriteHalfAdd(m_TileX * 32 + m_DrawOffsetX, m_TileY * 32 + m_DrawOffsetY, 0,
                      g_BuildingSprites.blue[m_GraphicsSet][frame], pitch, pixels);
  // Burning buildings show no bar or icon, even under the cursor. The flash above is not held back
  // by this.
  if (m_Destroyed) return;
  const int barX = m_TileX * 32 + m_Width * 16;
  // Selection wins over hovering: a building that is both gets the full bar, not the thin one.
  if (selected)
    DrawStatusBar(m_MaxHitPoints, m_HitPoints, m_HitPointsPerBarPixel, barX, m_HealthBarY, pitch,
                  pixels, 0);
  else if (hovered)
    DrawThinStatusBar(m_MaxHitPoints, m_HitPoints, m_HitPointsPerBarPixel, barX, m_HealthBarY,
                      pitch, pixels, 1);
  if ((selected || hovered) && m_SatelliteProtection)
    DrawSprite(barX, m_HealthBarY - kSatelliteIconRise, 0, SatelliteIcon(), pitch, pixels);
  // The smoke puffs would follow here when neither constructing nor neutral; none is ever added.
}

void CBuilding::DrawLensFlare(int pitch, uint16_t* pixels) {
  if (!m_LensFlareVisible || !FlareSet()) return;
  // Point 0 lies at 0 percent, on the fire itself, and is drawn fully additive; the other nine are
  // blended at half strength. The point's index is also its frame number, so the set needs ten
  // frames.
  DrawSpriteAdditive(m_LensFlareX[0], m_LensFlareY[0], 0, FlareSet()[0], pitch, pixels);
  for (int i = 1; i < kLensFlarePoints; ++i)
    DrawSpriteHalfAdd(m_LensFlareX[i], m_LensFlareY[i], 0, FlareSet()[i], pitch, pixels);
}
