/*
 * Draws and drives a small mouse-operated dialog whose pictures are painted in memory once and
 * then only copied. OnInitDialog fills the images, sizes and positions, which the other methods
 * look up by the same slot number, so it must run before them. OnMouseMove stores the mouse
 * position and asks for a repaint when the slot under it changes; OnPaint then lays lit images
 * over a background that already shows the buttons unlit. OnLButtonDown uses the same area test to
 * end the dialog, open the readme or flip the detail setting.
 */
#include "app/launcher_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "platform/system/system.h"

uint8_t g_HighDetail = 1;

namespace {

using Bitmap = CLauncherDlg::Bitmap;

constexpr char kClickSound[] = "data\\sounds\\sfx\\cinky2\\tt-click.wav";

// Colours of the launcher's art.
constexpr uint32_t kBackdrop = 0x00101822;
constexpr uint32_t kBackdropLine = 0x00182838;
constexpr uint32_t kTitle = 0x00C89030;
constexpr uint32_t kPanel = 0x00202C3C;
constexpr uint32_t kPanelEdge = 0x00405068;
constexpr uint32_t kLabel = 0x00808C9C;
constexpr uint32_t kLitPanel = 0x00304A6C;
constexpr uint32_t kLitEdge = 0x0090B8E8;
constexpr uint32_t kLitLabel = 0x00FFFFFF;
constexpr uint32_t kCheck = 0x0040A040;
constexpr uint32_t kLitCheck = 0x0080FF80;

// Capital letters of 5 x 7 dots, one row per byte (bit 4 is the left column).
struct Glyph {
  char c;
  uint8_t rows[7];
};
// Holds just the letters that the labels below use. DrawText leaves a gap for a character that is
// not here, so a new label may need new entries first.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
};

Bitmap MakeBitmap(int cx, int cy, uint32_t colour) {
  Bitmap b;
  b.cx = cx;
  b.cy = cy;
  b.pixels.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy), colour);
  return b;
}

// Drops points outside the image, so the shapes built on it can cross an edge without writing
// beyond the pixels or spilling into the next row.
void Plot(Bitmap& b, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < b.cx && y < b.cy)
    b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.cx) + static_cast<size_t>(x)] = colour;
}

void FillRect(Bitmap& b, int x, int y, int w, int h, uint32_t colour) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Plot(b, i, j, colour);
}

void FrameRect(Bitmap& b, int x, int y, int w, int h, int thickness, uint32_t colour) {
  FillRect(b, x, y, w, thickness, colour);
  FillRect(b, x, y + h - thickness, w, thickness, colour);
  FillRect(b, x, y, thickness, h, colour);
  FillRect(b, x + w - thickness, y, thickness, h, colour);
}

// A letter takes 6 dots, 5 for its shape and 1 for the gap, and the gap after the last letter is
// taken off: "PLAY" at scale 2 is 4 * 12 - 2 = 46 pixels. An empty text gives 0, not a negative
// width.
int TextWidth(const char* text, int scale) {
  int n = 0;
  for (const char* p = text; *p; ++p) ++n;
  return n > 0 ? n * 6 * scale - scale : 0;
}

void DrawText(Bitmap& b, int x, int y, const char* text, int scale, uint32_t colour) {
  // x moves on in the loop header, so a skipped character still takes up its width.
  for (const char* p = text; *p; ++p, x += 6 * scale) {
    const Glyph* g = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                  [c = *p](const Glyph& glyph) { return glyph.c == c; });
    if (g == std::end(kGlyphs)) continue;  // a blank
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g->rows[row] & (0x10 >> col))
          FillRect(b, x + col * scale, y + row * scale, scale, scale, colour);
  }
}

// A button face: a panel with an edge and its label centred, within (x, y, w, h) of b.
void DrawButton(Bitmap& b, int x, int y, int w, int h, const char* label, bool lit) {
  FillRect(b, x, y, w, h, lit ? kLitPanel : kPanel);
  FrameRect(b, x, y, w, h, 2, lit ? kLitEdge : kPanelEdge);
  const int scale = 2;
  // The spare space is halved in whole pixels: "HIGH DETAIL" is 130 wide, so on a face of 185 it
  // starts 55 / 2 = 27 from the left.
  DrawText(b, x + (w - TextWidth(label, scale)) / 2, y + (h - 7 * scale) / 2, label, scale,
           lit ? kLitLabel : kLabel);
}

Bitmap MakeButton(int cx, int cy, const char* label) {
  Bitmap b = MakeBitmap(cx, cy, kBackdrop);
  DrawButton(b, 0, 0, cx, cy, label, true);
  return b;
}

// The check box: a framed square, with a thick tick when the detail is on.
Bitmap MakeCheck(int cx, int cy, bool on, bool lit) {
  Bitmap b = MakeBitmap(cx, cy, kBackdrop);
  // The box stays square whatever the image's shape: 41 x 39 gives a side of 35, placed at (3, 2).
  const int side = std::min(cx, cy) - 4;
  const int x0 = (cx - side) / 2, y0 = (cy - side) / 2;
  FillRect(b, x0, y0, side, side, lit ? kLitPanel : kPanel);
  FrameRect(b, x0, y0, side, side, 2, lit ? kLitEdge : kPanelEdge);
  if (on) {
    const uint32_t colour = lit ? kLitCheck : kCheck;
    // Down from the left, then up to the right corner.
    for (int i = 0; i <= side / 4; ++i) FillRect(b, x0 + 6 + i, y0 + side / 2 + i, 3, 3, colour);
    // Starts where the first stroke ended. In the 39 x 39 image the box has side 35 at (2, 2), so
    // the first stroke goes from (8, 19) to (16, 27) and this one from there up to (33, 10).
    for (int i = 0; i <= side / 2; ++i)
      FillRect(b, x0 + 6 + side / 4 + i, y0 + side / 2 + side / 4 - i, 3, 3, colour);
  }
  return b;
}

// The four buttons are drawn unlit here, so OnPaint adds only the lit ones and the check box. The
// rectangles repeat the positions set in OnInitDialog; change both together, or a lit face will
// not cover its unlit one.
Bitmap MakeBackground() {
  Bitmap b = MakeBitmap(CLauncherDlg::kWidth, CLauncherDlg::kHeight, kBackdrop);
  for (int y = 0; y < b.cy; y += 8) FillRect(b, 0, y, b.cx, 1, kBackdropLine);
  FrameRect(b, 0, 0, b.cx, b.cy, 2, kPanelEdge);
  DrawText(b, (b.cx - TextWidth("KORVANTH", 4)) / 2, 22, "KORVANTH", 4, kTitle);
  DrawButton(b, 91, 76, 138, 36, "PLAY", false);
  DrawButton(b, 94, 112, 132, 38, "README", false);
  DrawButton(b, 41, 150, 185, 38, "HIGH DETAIL", false);
  DrawButton(b, 90, 189, 135, 36, "EXIT", false);
  return b;
}

}  // namespace

bool CLauncherDlg::OnInitDialog() {
  m_Bitmaps[kBackground] = MakeBackground();
  m_Bitmaps[kDetailOn] = MakeCheck(39, 39, true, false);
  m_Bitmaps[kDetailOnHovered] = MakeCheck(38, 38, true, true);
  m_Bitmaps[kDetailOff] = MakeCheck(40, 38, false, false);
  m_Bitmaps[kDetailOffHovered] = MakeCheck(41, 39, false, true);
  m_Bitmaps[kPlay] = MakeButton(138, 36, "PLAY");
  m_Bitmaps[kReadme] = MakeButton(132, 38, "README");
  m_Bitmaps[kToggle] = MakeButton(185, 40, "HIGH DETAIL");
  m_Bitmaps[kExit] = MakeButton(135, 36, "EXIT");
  // Sizes come from the images, so this must follow their creation and precede the toggle's
  // adjustments. Slots after kExit stay empty.
  for (int slot = 0; slot <= kExit; ++slot)
    m_Sizes[slot] = Size{m_Bitmaps[slot].cx, m_Bitmaps[slot].cy};
  // The toggle's area also covers the check images to its right; it is drawn in that size.
  m_Sizes[kToggle].cx += 75;
  // The area now ends on row 150 + 38 = 188, just above Exit's first row, 189; with the image's
  // full 40 rows the two would overlap. The image's last two rows are not copied as a result.
  m_Sizes[kToggle].cy -= 2;
  // In the order of the Slot enum, one entry for each slot up to kExit.
  constexpr Point kPositions[] = {{0, 0},   {227, 150}, {226, 150}, {225, 151}, {225, 151},
                                  {91, 76}, {94, 112},  {41, 150},  {90, 189}};
  for (int slot = 0; slot <= kExit; ++slot) m_Positions[slot] = kPositions[slot];
  m_Hovered = -1;
  return true;
}

bool CLauncherDlg::AreaContains(int slot, int x, int y) const {
  // As both edges count, an area reaches one pixel beyond its size and neighbours can share a row:
  // Play covers rows 76 to 112 and Readme begins at 112.
  const Point p = m_Positions[slot];
  const Size s = m_Sizes[slot];
  return p.x <= x && x <= p.x + s.cx && p.y <= y && y <= p.y + s.cy;
}

void CLauncherDlg::CopySlot(uint32_t* pixels, int pitch, int slot) const {
  const Bitmap& b = m_Bitmaps[slot];
  const Point p = m_Positions[slot];
  // Each slot is copied in its size: the toggle's is wider than its image, and a copy from
  // beyond an image's edge gives black.
  const int w = std::min(m_Sizes[slot].cx, kWidth - p.x);
  // Only the right and bottom sides are clipped, so a slot's position must not be negative.
  const int h = std::min(m_Sizes[slot].cy, kHeight - p.y);
  for (int y = 0; y < h; ++y) {
    // pitch counts pixels, not bytes, because it is added to a uint32_t pointer.
    uint32_t* dst = pixels + static_cast<size_t>(p.y + y) * static_cast<size_t>(pitch) +
                    static_cast<size_t>(p.x);
    for (int x = 0; x < w; ++x)
      dst[x] = x < b.cx && y < b.cy ? b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.cx) +
                                               static_cast<size_t>(x)]
                                    : 0;
  }
}

void CLauncherDlg::OnPaint(uint32_t* pixels, int pitch) {
  // Covers the whole client area and so wipes the highlights of the previous frame; it has to come
  // first.
  CopySlot(pixels, pitch, kBackground);
  for (int slot : {kPlay, kReadme, kExit})
    if (AreaContains(slot, m_MouseX, m_MouseY)) CopySlot(pixels, pitch, slot);
  if (AreaContains(kToggle, m_MouseX, m_MouseY)) {
    // The order matters: the 75 extra columns of this slot come out black, and the check box must
    // be drawn on top of them.
    CopySlot(pixels, pitch, kToggle);
    CopySlot(pixels, pitch, g_HighDetail ? kDetailOnHovered : kDetailOffHovered);
  } else {
    CopySlot(pixels, pitch, g_HighDetail ? kDetailOn : kDetailOff);
  }
}

void CLauncherDlg::OnMouseMove(int x, int y) {
  // Stored before any Repaint, because OnPaint tests the areas against this position and not
  // against m_Hovered.
  m_MouseX = x;
  m_MouseY = y;
  // The tests run from the bottom button up, so on a shared row the lower one wins: (100, 112)
  // gives Readme, not Play.
  int hovered = 0;
  if (AreaContains(kExit, x, y))
    hovered = kExit;
  else if (AreaContains(kToggle, x, y))
    hovered = kToggle;
  else if (AreaContains(kReadme, x, y))
    hovered = kReadme;
  else if (AreaContains(kPlay, x, y))
    hovered = kPlay;
  // Moves within one slot cause no redraw. m_Hovered starts at -1, so even a first move over no
  // button, which gives 0, repaints once.
  if (hovered != m_Hovered) {
    m_Hovered = hovered;
    Repaint();
  }
}

void CLauncherDlg::OnLButtonDown(int x, int y) {
  platform::ISystem& system = platform::System();
  // Areas that share a row all act, in this order.
  if (AreaContains(kPlay, x, y)) {
    system.PlaySoundFile(kClickSound);
    EndDialog(platform::IDOK);
  }
  // Still reached after Play has called EndDialog: a click at (100, 112) does both.
  if (AreaContains(kReadme, x, y)) {
    system.PlaySoundFile(kClickSound);
    system.ShellOpen("readme.doc");  // a failure is ignored
  }
  if (AreaContains(kToggle, x, y)) {
    system.PlaySoundFile(kClickSound);
    g_HighDetail = !g_HighDetail;
    Repaint();
  }
  if (AreaContains(kExit, x, y)) {
    system.PlaySoundFile(kClickSound);
    system.Sleep(100);  // so that the click is heard
    EndDialog(platform::IDCANCEL);
  }
}

int RunLauncher() {
  // The dialog object lasts only for this call; the detail choice outlives it because it is a
  // global.
  CLauncherDlg dlg;
  return platform::System().RunDialog(dlg);
}
