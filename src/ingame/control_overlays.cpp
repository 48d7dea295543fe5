// The overlays of the local control in the scene: the selection box, the panel tooltip and the
// sentry footprint. Each is registered for restoring, then drawn into the back buffer.
#include <algorithm>

#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "display/blitters.h"
#include "display/fonts.h"
#include "display/save_under.h"
#include "display/screen_prims.h"
#include "display/sprite_sets.h"
#include "ingame/control.h"
#include "ingame/name_tables.h"
#include "ingame/panel.h"
#include "platform/classlib/cstring.h"
#include "platform/text/text.h"

namespace {

// The normalised selection box on the screen.
RECT BoxOnScreen(const CControl& c) {
  // Anchor and cursor are map points and the drag may run any way, so each axis is sorted before
  // the view origin comes off. Anchor 300, cursor 200 and view 100 give left 100 and right 200.
  return RECT{std::min(c.m_BoxAnchorX, c.m_CursorMapX) - g_ViewX,
              std::min(c.m_BoxAnchorY, c.m_CursorMapY) - g_ViewY,
              std::max(c.m_BoxAnchorX, c.m_CursorMapX) - g_ViewX,
              std::max(c.m_BoxAnchorY, c.m_CursorMapY) - g_ViewY};
}

constexpr int kTooltipGap = 30;

struct Tooltip {
  CString text;
  int left = 0, top = 0, width = 0, height = 0;
};

// The tooltip of the hovered panel button: its Chinese name, with the price for a support
// item, beside the cursor.
Tooltip MakeTooltip(const CControl& c) {
  Tooltip tip;
  const int button = c.m_HoveredButton;
  tip.text = GetTypeNameChinese(button);
  if (button >= kPanelButtonSupportFirst && button <= kPanelButtonSupportLast) {
    CString price;
    price.Format("  (%dC)", SupportItemPrice(button));
    tip.text += price;
  }
  // Measured in the font DrawTooltip selects, so the extent fits the drawn text. If measuring
  // fails, width and height stay 0.
  platform::TextDC dc;
  dc.SelectObject(g_FontSimFang14);
  platform::TextExtent size;
  if (dc.GetTextExtentPoint32(tip.text.c_str(), tip.text.GetLength(), &size)) {
    tip.width = size.cx;
    tip.height = size.cy;
  }
  tip.left = c.m_CursorX < g_ScreenWidth / 2 ? c.m_CursorX + kTooltipGap - tip.width
                                             : c.m_CursorX - kTooltipGap - tip.width;
  tip.top = c.m_CursorY;
  return tip;
}

// The tutorial level shows no tooltip over the minimap.
bool TooltipShown(const CControl& c) {
  return c.m_HoveredButton != kPanelButtonNone &&
         !(g_LevelNumber == 0 && c.m_HoveredButton == kPanelButtonMinimap);
}

}  // namespace

void CControl::MarkSelectionBoxDirty() {
  if (!m_SelectionBoxActive) return;
  const RECT r = BoxOnScreen(*this);
  // Only the four one-pixel edges are saved, since DrawSelectionBox leaves the inside alone.
  SaveRect(r.left, r.top, 1, r.bottom - r.top);
  SaveRect(r.right, r.top, 1, r.bottom - r.top);
  SaveRect(r.left, r.top, r.right - r.left, 1);
  // The extra pixel takes in the bottom right corner, which the other three strips leave out: for
  // a box 10..20 both ways the columns end at y 19 and the top row at x 19.
  SaveRect(r.left, r.bottom, r.right - r.left + 1, 1);
}

void CControl::DrawSelectionBox() {
  if (!m_SelectionBoxActive) return;
  const RECT r = BoxOnScreen(*this);
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  // Both edges belong to the box, so 10..20 is 11 pixels long.
  const int height = r.bottom - r.top + 1, width = r.right - r.left + 1;
  DrawVLineHighlight(r.left, r.top, height, pitch, pixels);
  DrawVLineHighlight(r.right, r.top, height, pitch, pixels);
  DrawHLineHighlight(r.left, r.top, width, pitch, pixels);
  DrawHLineHighlight(r.left, r.bottom, width, pitch, pixels);
  UnlockBackBuffer();
}

void CControl::MarkTooltipDirty() {
  if (!TooltipShown(*this)) return;
  // DrawTooltip builds the tooltip again from the same fields, so the cursor and the hovered
  // button must not change between the two calls, or the saved rectangle misses the text.
  const Tooltip tip = MakeTooltip(*this);
  // The text is drawn at offsets 0 to 2, so it reaches 2 pixels past its measured size; the
  // margins cover that.
  SaveRect(tip.left, tip.top - 2, tip.width + 4, tip.height + 4);
}

void CControl::DrawTooltip() {
  if (m_HoveredButton == kPanelButtonNone) return;
  if (!TooltipShown(*this)) {
    // Reached only for the minimap in level 0: drawing also clears the hover there.
    m_HoveredButton = kPanelButtonNone;
    return;
  }
  const Tooltip tip = MakeTooltip(*this);
  platform::TextDC dc(g_BackBuffer);
  if (!dc.Ok()) return;
  dc.SelectObject(g_FontSimFang14);
  dc.SetBkMode(platform::TRANSPARENT);
  const int length = tip.text.GetLength();
  // Black copies at offsets 0 and 2 first, then white at 1 between them, which leaves a dark rim
  // on two sides of each stroke.
  dc.SetTextColor(platform::RGB(0, 0, 0));
  dc.TextOut(tip.left, tip.top, tip.text.c_str(), length);
  dc.TextOut(tip.left + 2, tip.top + 2, tip.text.c_str(), length);
  dc.SetTextColor(platform::RGB(255, 255, 255));
  dc.TextOut(tip.left + 1, tip.top + 1, tip.text.c_str(), length);
}

void CControl::MarkPlacementDirty() {
  if (m_PlacementKind == -1) return;
  SaveRect(m_CursorTileX * 32 - g_ViewX, m_CursorTileY * 32 - g_ViewY, m_PlacementWidth * 32,
           m_PlacementHeight * 32);
}

void CControl::DrawPlacement() {
  if (m_PlacementKind == -1) return;
  static SpriteFrame* const* const sizer = SpriteSet("extras\\sizer");
  if (!sizer) return;
  // The cap keeps the index inside m_PlacementCells; the width test below also guards the division
  // by it in the loop.
  const int cells = std::min(m_PlacementWidth * m_PlacementHeight, kPlacementCells);
  if (m_PlacementWidth <= 0 || cells <= 0) return;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  for (int i = 0; i < cells; ++i) {
    // Cells run row by row: with width 3, cell 4 is column 1 of row 1. The 16 moves from the
    // tile's corner to its centre.
    const int x = (m_CursorTileX + i % m_PlacementWidth) * 32 + 16;
    const int y = (m_CursorTileY + i / m_PlacementWidth) * 32 + 16;
    const SpriteFrame* mark = sizer[m_PlacementCells[i] == kPlacementFree ? 1 : 0];
    if (mark) DrawSpriteAdditive(x, y, 0, mark, pitch, pixels);
  }
  UnlockBackBuffer();
}
