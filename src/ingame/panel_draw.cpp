// Drawing of the side panel: its rectangles, buttons, minimap, stock counts and counters.
#include <algorithm>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/save_under.h"
#include "display/screen_prims.h"
#include "display/sprite_sets.h"
#include "ingame/panel.h"
#include "saves/options.h"

namespace {

constexpr int kPanelBarLength = 33;
constexpr int kPanelBarRows = 4;
constexpr int kSupportStripWidth = 57, kSupportStripHeight = 42;
constexpr int kBlinkPeriod = 600;

RECT ScreenRect() {
  return RECT{0, 0, g_ScreenWidth, g_ScreenHeight};
}

// A sprite by its hot spot at a screen point: the world blitters take the view origin off.
void DrawScreenFrame(int x, int y, const SpriteFrame* frame, bool additive, int pitch,
                     uint16_t* pixels) {
  if (additive)
    DrawSpriteAdditive(x + g_ViewX, y + g_ViewY, 0, frame, pitch, pixels);
  else
    DrawSprite(x + g_ViewX, y + g_ViewY, 0, frame, pitch, pixels);
}

void PutPixel(int x, int y, uint16_t colour, int pitch, uint16_t* pixels) {
  if (x < 0 || y < 0 || x >= g_ScreenWidth || y >= g_ScreenHeight) return;
  pixels[static_cast<ptrdiff_t>(y) * pitch + x] = colour;
}

// The shown building is kept from the last UpdateProduction; it is used only while the
// registry still holds it, so a building removed since is never touched.
bool StillRegistered(const CBuilding* building) {
  if (!building) return false;
  for (int side = 0; side < kMaxSides; ++side)
    for (int slot = 0; slot < g_BuildingCount[side]; ++slot)
      if (g_Buildings[side][slot] == building) return true;
  return false;
}

bool AnySideOwns(int kind) {
  for (int side = 0; side < kMaxSides; ++side)
    for (int slot = 0; slot < g_BuildingCount[side]; ++slot)
      if (g_Buildings[side][slot] && g_Buildings[side][slot]->m_Kind == kind) return true;
  return false;
}

bool AnySideAbove0(const int32_t* values) {
  return std::any_of(values, values + kMaxSides, [](int32_t v) { return v > 0; });
}

// Progress of `value` out of `cost` in bar pixels; a cost of 0 or a value past the cost (from a
// damaged savegame) would divide by zero or draw beyond the bar.
int BarLength(int32_t value, int32_t cost) {
  if (cost <= 0) return 0;
  const int64_t length = static_cast<int64_t>(value) * kPanelBarLength / cost;
  return static_cast<int>(std::clamp<int64_t>(length, 0, kPanelBarLength));
}

void DrawBar(int x, int y, int length, uint8_t style, int pitch, uint16_t* pixels) {
  // The bar is drawn unclipped: it must lie on the screen whole.
  if (x < 0 || y < 0 || x + kPanelBarLength > g_ScreenWidth || y + kPanelBarRows > g_ScreenHeight)
    return;
  DrawPanelBar(x, y, length, pitch, pixels, style);
}

uint16_t SideColour(int side) {
  const bool is565 = g_PixelFormat == kPixelFormat565;
  switch (side) {
    case 0:
      return is565 ? 0x64BF : 0x325F;
    case 1:
      return is565 ? 0x07E0 : 0x03E0;
    default:
      return is565 ? 0xFFFF : 0x7FFF;
  }
}

// Digits by their top-left corner from `first` (digit 0) of the set, clipped to the screen.
void DrawDigit(const char* set, int first, int digit, int x, int y, int pitch, uint16_t* pixels) {
  DrawSpriteInRect(x, y, ScreenRect(), SpriteSetFrame(set, first + digit), pitch, pixels);
}

}  // namespace

void CPanel2::AddDirtyRects() {
  m_InfoFrame.AddDirtyRect();
  m_RallyMarker.AddDirtyRect();
  if (g_Options[m_Player].m_minimap) m_MinimapButton.AddDirtyRect();
  for (int r = 0; r < m_RowCount; ++r) {
    m_UpgradeIcons[r].AddDirtyRect();
    m_UnitIcons[r].AddDirtyRect();
  }
  for (int i = 0; i < m_StrikeButtonCount; ++i) m_StrikeButtons[i].AddDirtyRect();
  m_InfoBox.AddDirtyRect(m_InfoFrame.ScreenX(), m_InfoFrame.ScreenY());
  if (m_SupportButtonCount > 0) {
    const int width = kSupportStripWidth * m_SupportButtonCount;
    SaveRect(g_ScreenWidth - width, g_ScreenHeight - kSupportStripHeight, width,
             kSupportStripHeight);
  }
  if (g_TutorialStep != -1 && m_TutorialArrowShown) m_TutorialArrow.AddDirtyRect();
}

void CPanel2::Draw() {
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  if (g_LevelNumber != 0 && g_Options[m_Player].m_minimap) {
    m_MinimapButton.Draw(pixels, pitch);
    DrawMinimap(pitch, pixels);
  }
  const CBuilding* shown = StillRegistered(m_ShownBuilding) ? m_ShownBuilding : nullptr;
  if (m_RowCount > 0 && !shown) m_RowCount = 0;
  m_InfoFrame.Draw(pixels, pitch);
  UnlockBackBuffer();
  // The box writes its texts through the device context, so it locks for itself.
  m_InfoBox.Draw(m_InfoFrame.ScreenX(), m_InfoFrame.ScreenY());
  if (!LockBackBuffer(&pitch, &pixels)) return;

  for (int i = m_SupportButtonCount - 1; i >= 0; --i) m_SupportButtons[i].Draw(pixels, pitch);
  bool lockedRowDrawn = false;
  for (int r = 0; r < m_RowCount; ++r) {
    CPanel2Button& unit = m_UnitIcons[r];
    unit.Draw(pixels, pitch);
    m_UpgradeIcons[r].Draw(pixels, pitch);
    const int index = ProductionRowSlot(*shown, r);
    if (index < 0) continue;
    const CBuildSlot& slot = shown->m_Slots[index];
    const int x = unit.m_X - 8, y = unit.m_Y + 21;
    if (index < shown->m_Level) {
      // Income buildings and neutral ones show no production.
      const bool producing = (shown->m_Side == 0 || shown->m_Side == 1) &&
                             shown->m_Kind != kKindGoldMine && shown->m_Kind != kKindResearchLab &&
                             shown->m_Kind != kKindWindTrap;
      if (producing) DrawBar(x, y, BarLength(slot.m_Progress, slot.m_Cost), 1, pitch, pixels);
    } else if (!lockedRowDrawn) {
      // The first locked row fills with the building's progress toward its next level.
      lockedRowDrawn = true;
      DrawBar(x, y, BarLength(shown->m_UpgradeProgress, slot.m_Cost), 0, pitch, pixels);
    }
  }
  for (int i = 0; i < m_StrikeButtonCount; ++i) {
    CPanel2Button& b = m_StrikeButtons[i];
    b.Draw(pixels, pitch);
    DrawNumber(b.m_X, b.m_Y, b.m_Number, pitch, pixels);
  }
  m_RallyMarker.Draw(pixels, pitch);
  if (g_TutorialStep != -1 && m_TutorialArrowShown) m_TutorialArrow.Draw(pixels, pitch);

  // The counters appear once any side has the resource or the building that brings it.
  const bool credits = AnySideAbove0(g_Credits) || AnySideOwns(kKindGoldMine);
  const bool research = AnySideAbove0(g_Research) || AnySideOwns(kKindResearchLab);
  if (credits) DrawCreditsCounter(3, 3, pitch, pixels);
  if (research) DrawResearchCounter(credits ? 153 : 3, 3, pitch, pixels);
  UnlockBackBuffer();
}

void CPanel2::DrawMinimap(int pitch, uint16_t* pixels) {
  int ox = 0, oy = 0;
  GetMinimapOrigin(&ox, &oy);
  // The level's number picks its picture: a level past the set has none.
  if (g_MinimapStyle == 0)
    DrawScreenFrame(ox, oy, SpriteSetFrame("extras\\radar", 5 + g_LevelNumber), g_TerrainSet != 2,
                    pitch, pixels);
  else
    DrawScreenFrame(ox - 1, oy - 1,
                    SpriteSetFrame("extras\\radar", IsMinimapGroupLevel(g_LevelNumber) ? 4 : 5),
                    false, pitch, pixels);

  // The view rectangle, one pixel per tile.
  const int vx = ox + g_ViewX / 32, vy = oy + g_ViewY / 32;
  const int w = g_ScreenWidth / 32 - 1 + (g_ScreenWidth % 32 != 0 ? 1 : 0);
  const int h = g_ScreenHeight / 32 + (g_ScreenHeight % 32 != 0 ? 1 : 0);
  DrawVLineHighlight(vx, vy, h, pitch, pixels);
  DrawVLineHighlight(vx + w, vy, h, pitch, pixels);
  DrawHLineHighlight(vx + 1, vy, w - 1, pitch, pixels);
  DrawHLineHighlight(vx + 1, vy + h - 1, w - 1, pitch, pixels);

  // Units of the two players (neutral ones are not shown) as a plus.
  for (int side = 0; side < 2; ++side) {
    const uint16_t colour = SideColour(side);
    for (int slot = 0; slot < g_UnitCount[side]; ++slot) {
      const CUnit* unit = g_Units[side][slot];
      if (!unit) continue;
      const int cx = ox + static_cast<int>(unit->m_X / 32),
                cy = oy + static_cast<int>(unit->m_Y / 32);
      PutPixel(cx, cy, colour, pitch, pixels);
      PutPixel(cx - 1, cy, colour, pitch, pixels);
      PutPixel(cx + 1, cy, colour, pitch, pixels);
      PutPixel(cx, cy - 1, colour, pitch, pixels);
      PutPixel(cx, cy + 1, colour, pitch, pixels);
    }
  }

  // Buildings blink: shown for 45 of every 60 ticks.
  g_MinimapBlink += g_StepsThisFrame;
  if (g_MinimapBlink > kBlinkPeriod) g_MinimapBlink -= kBlinkPeriod;
  if (g_MinimapBlink % 60 >= 45) return;
  for (int side = 0; side < kMaxSides; ++side) {
    const uint16_t colour = SideColour(side);
    for (int slot = 0; slot < g_BuildingCount[side]; ++slot) {
      const CBuilding* b = g_Buildings[side][slot];
      // The footprint's size comes with a savegame: a mask larger than its table is not read.
      if (!b || b->m_Width <= 0 || b->m_Height <= 0 ||
          b->m_Width * b->m_Height > kOccupancyMaskCells)
        continue;
      for (int row = 0; row < b->m_Height; ++row)
        for (int col = 0; col < b->m_Width; ++col)
          if (b->m_OccupancyMask[row * b->m_Width + col])
            PutPixel(ox + b->m_TileX + col, oy + b->m_TileY + row, colour, pitch, pixels);
    }
  }
}

void CPanel2::DrawNumber(int x, int y, int n, int pitch, uint16_t* pixels) {
  static const char* const kDigits = "__extras\\panel2nu";
  n = std::clamp(n, 0, kMaxStrikeStock);
  const int row = y + 12;
  const int x0 = x + 5 + (n % 10 == 1 ? 1 : 0);
  if (n >= 100) {
    DrawDigit(kDigits, 0, n / 100, x0 + 1, row, pitch, pixels);
    DrawDigit(kDigits, 0, n / 10 % 10, x0 + 6, row, pitch, pixels);
    DrawDigit(kDigits, 0, n % 10, x0 + 11, row, pitch, pixels);
  } else if (n >= 10) {
    DrawDigit(kDigits, 0, n / 10, x0 + 4, row, pitch, pixels);
    DrawDigit(kDigits, 0, n % 10, x0 + 9, row, pitch, pixels);
  } else {
    DrawDigit(kDigits, 0, n, x0 + 6, row, pitch, pixels);
  }
}

void DrawCreditsCounter(int x, int y, int pitch, uint16_t* pixels) {
  // Credits below 0 show as 0 rather than as digits of a negative remainder.
  const int value = std::clamp(g_Credits[g_LocalPlayer], 0, 999999) % 100000;
  DrawSpriteInRect(x, y, ScreenRect(), SpriteSetFrame("extras\\money", 0), pitch, pixels);
  for (int i = 0, scale = 10000; i < 5; ++i, scale /= 10)
    DrawDigit("extras\\money", 1, value / scale % 10, x + 57 + 11 * i, y + 2, pitch, pixels);
}

void DrawResearchCounter(int x, int y, int pitch, uint16_t* pixels) {
  const int value = std::clamp(g_Research[g_LocalPlayer], 0, 9999);
  DrawSpriteInRect(x, y, ScreenRect(), SpriteSetFrame("extras\\money", 11), pitch, pixels);
  for (int i = 0, scale = 1000; i < 4; ++i, scale /= 10)
    DrawDigit("extras\\money", 12, value / scale % 10, x + 82 + 9 * i, y + 2, pitch, pixels);
}
