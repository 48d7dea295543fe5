// The tutorial's text box: wrapping, drawing and its rectangle.
#include <algorithm>

#include "app/game_frame.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"
#include "ingame/screen_text.h"
#include "ingame/tutorial.h"
#include "platform/text/text.h"

namespace {

constexpr int kWrapWidth = 300;  // a line ends with the character that crosses it
constexpr int kIconFrames = 16;
constexpr int kAttentionIconFrame = 32;  // frames 0..15 the information icon, 32..47 attention

}  // namespace

void WrapTutorialText(int step) {
  platform::TextDC dc;
  dc.SelectObject(g_FontSimFang18);
  dc.SetBkMode(platform::TRANSPARENT);
  auto width = [&dc](const char* text, int length) {
    platform::TextExtent size;
    return dc.GetTextExtentPoint32(text, length, &size) ? size.cx : 0;
  };

  for (CString& line : g_TutorialBoxLines) line.Empty();
  const CString text = step >= 0 && step < kTutorialTextCount ? g_TutorialTexts[step] : CString();
  const char* s = text;
  const int length = text.GetLength();
  if (length > 0) g_TutorialBoxLines[0] = text.Left(1);
  // The box holds nine lines: what does not fit in them is not shown.
  constexpr int kMaxLines = kTutorialBoxLines - 1;
  int count = 0;
  if (length > 2) {
    // The icon code and its blank are no part of the lines.
    int start = 2, pos = 2;
    while (pos < length && count < kMaxLines) {
      pos = std::min(pos + (platform::IsLeadByte(static_cast<uint8_t>(s[pos])) ? 2 : 1), length);
      if (width(s + start, pos - start) > kWrapWidth) {
        g_TutorialBoxLines[++count] = text.Mid(start, pos - start);
        start = pos;
      }
    }
    if (start < length && count < kMaxLines) g_TutorialBoxLines[++count] = text.Mid(start);
  }
  int widest = 0;
  for (int i = 1; i <= count; ++i) {
    const CString& line = g_TutorialBoxLines[i];
    widest = std::max(widest, width(line, line.GetLength()));
  }
  g_TutorialBoxWidth = widest + 50;
  g_TutorialLineCount = count - 1;
}

void CGameFrame::DrawTutorialBox() {
  const int h = g_ScreenHeight;
  const int l = g_TutorialLineCount;
  DarkenBackBuffer(RECT{31, h - 20 * l - 37, g_TutorialBoxWidth + 8, h - 5}, 1);

  // The last line lowest, each line in three layers: two black shadows, then white.
  {
    platform::TextDC dc(g_BackBuffer);
    if (dc.Ok()) {
      dc.SelectObject(g_FontSimFang18);
      dc.SetBkMode(platform::TRANSPARENT);
      int y = h - 29;
      for (int i = kTutorialBoxLines - 1; i >= 1; --i) {
        const CString& line = g_TutorialBoxLines[i];
        if (line.IsEmpty()) continue;
        dc.SetTextColor(platform::RGB(0, 0, 0));
        dc.TextOut(47, y - 2, line, line.GetLength());
        dc.TextOut(49, y, line, line.GetLength());
        dc.SetTextColor(platform::RGB(255, 255, 255));
        dc.TextOut(48, y - 1, line, line.GetLength());
        y -= 20;
      }
    }
  }

  const CString& icon = g_TutorialBoxLines[0];
  int frame = -1;
  if (icon == "i") frame = g_TutorialIconFrame;
  if (icon == "!") frame = kAttentionIconFrame + g_TutorialIconFrame;
  if (frame < 0 || g_TutorialIconFrame < 0 || g_TutorialIconFrame >= kIconFrames) return;
  const SpriteFrame* sprite = SpriteSetFrame("extras\\tutorialgfx", frame);
  if (!sprite) return;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  // The blitters place sprites in the world: the view origin is added so that they take it off.
  DrawSprite(15 + g_ViewX, h - 10 * l - 21 + g_ViewY, 0, sprite, pitch, pixels);
  UnlockBackBuffer();
}

void CGameFrame::MarkTutorialBoxDirty() {
  const int l = g_TutorialLineCount;
  SaveRect(0, g_ScreenHeight - 20 * l - 37, g_TutorialBoxWidth + 8, 20 * l + 32);
}
