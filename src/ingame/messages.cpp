// Message lines, the chat line and the text entry of every typed text.
#include "ingame/messages.h"

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/globals.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/save_under.h"
#include "ingame/message_texts.h"
#include "ingame/panel.h"
#include "ingame/screen_text.h"
#include "platform/system/winapi.h"
#include "sound/audio.h"

namespace {

constexpr int kMaxShownMessages = 4;
constexpr int kMessageRowY = 74;  // of the newest shown line; older ones are higher
constexpr int kMessageRowStep = 15;
constexpr int kChatLineMaxWidth = 395;  // typing stops once line 0 is this wide
constexpr int kSfxStrikeAdded = 49;
constexpr int kCursorBlinkTicks = 36;  // of every 60 the chat line shows its "|"

// What a chat phrase does to the local player's game; true when the line is emptied.
struct ChatPhrase {
  const char* text;
  bool (*apply)();
};

bool AddStrikeWithSound(int kind) {
  g_Audio.PlaySfx(kSfxStrikeAdded, -1, -1, false, false);
  g_Panels[g_LocalPlayer].AddStrike(kind);
  return true;
}

// In the order they are tested: an earlier phrase wins over a later one.
const ChatPhrase kChatPhrases[] = {
    {kGbPhraseCredits,
     [] {
       int32_t& credits = g_Credits[g_LocalPlayer];
       credits = credits + 1000 < kMaxCredits ? credits + 1000 : kMaxCredits;
       return true;
     }},
    {kGbPhraseResearch,
     [] {
       int32_t& research = g_Research[g_LocalPlayer];
       research = research + 200 < kMaxResearch ? research + 200 : kMaxResearch;
       return true;
     }},
    {kGbPhraseFighter, [] { return AddStrikeWithSound(32); }},
    {kGbPhraseBomber, [] { return AddStrikeWithSound(30); }},
    {kGbPhraseMeteorStorm, [] { return AddStrikeWithSound(34); }},
    {kGbPhraseCarrier, [] { return AddStrikeWithSound(31); }},
    {kGbPhraseTripler, [] { return AddStrikeWithSound(33); }},
    {kGbPhraseMinute,
     [] {
       if (!g_CountdownFired) ++g_CountdownMinutes;
       return false;
     }},
    {kGbPhraseFps,
     [] {
       g_ShowFps = 1;
       return false;
     }},
};

// Applies the first phrase that the finished line begins with.
void ApplyChatPhrase(CString& line) {
  for (const ChatPhrase& phrase : kChatPhrases) {
    if (line.str().rfind(phrase.text, 0) != 0) continue;
    if (phrase.apply()) line.Empty();
    return;
  }
}

// The edit of one character code; the codes 1..31 other than these change nothing.
void EditTextInput(uint32_t c) {
  g_TextInputChars.Add(static_cast<int32_t>(c));
  if (g_TextInputLines.IsEmpty()) g_TextInputLines.Add(CString());
  switch (c) {
    case 27:  // Esc: the cancelled line goes behind an empty one
      g_TextInputLines[0].Empty();
      g_TextInputLines.InsertAt(0, CString());
      return;
    case 13:  // Enter: the finished line goes behind an empty one
      g_TextInputLines.InsertAt(0, CString());
      if (!g_NetGame) ApplyChatPhrase(g_TextInputLines[1]);
      return;
    case 8: {  // Backspace
      CString& line = g_TextInputLines[0];
      if (!line.IsEmpty()) line = line.Left(LastCharStart(line));
      return;
    }
    default:
      // Each byte of a two-byte character comes as a code of its own; no code above a byte.
      if (c < 32 || c > 255) return;
      if (GdiTextWidth(g_FontSans15, g_TextInputLines[0]) < kChatLineMaxWidth)
        g_TextInputLines[0] += static_cast<char>(c);
      return;
  }
}

// The shown message lines: index in g_MessageTexts and row y, newest first.
struct ShownLine {
  int index, y, width;
};
int ShownMessageLines(ShownLine (&lines)[kMaxShownMessages]) {
  int n = 0;
  for (int i = 0; i < g_MessageTexts.GetSize() && n < kMaxShownMessages; ++i) {
    const CString& text = g_MessageTexts[i];
    if (text.GetLength() <= 1) continue;  // only the colour digit: an empty message
    lines[n] = {i, kMessageRowY - kMessageRowStep * n, GdiTextWidth(g_FontSans15, text)};
    ++n;
  }
  return n;
}

// The chat line's darkened box, or false while the line is closed.
bool ChatLineBox(RECT* box) {
  if (!g_ChatLineOpen || g_TextInputLines.IsEmpty()) return false;
  const int w = GdiTextWidth(g_FontSans15, g_TextInputLines[0] + "|");
  *box = RECT{15, g_ScreenHeight - 72, w + 25, g_ScreenHeight - 50};
  return true;
}

}  // namespace

int LastCharStart(const CString& text) {
  int last = -1;
  for (int i = 0; i < text.GetLength();) {
    last = i;
    i += platform::IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.GetLength() ? 2 : 1;
  }
  return last;
}

void AddMessage(const CString& text) {
  // A text of the network peer can be of any length: its first 255 bytes are shown, never
  // half of a two-byte character.
  // One walk over the characters: a long text costs no more than its first 255 bytes.
  int end = 0;
  for (int i = 0; i < text.GetLength() && i < kMaxMessageBytes;) {
    i += platform::IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.GetLength() ? 2 : 1;
    if (i <= kMaxMessageBytes) end = i;
  }
  g_MessageTexts.InsertAt(0, text.GetLength() > kMaxMessageBytes ? text.Left(end) : text);
  g_MessageTimes.InsertAt(0, kMessageLifetime);
}

void AgeMessages() {
  for (int i = g_MessageTimes.GetSize() - 1; i >= 0; --i) {
    g_MessageTimes[i] -= g_StepsThisFrame;
    if (g_MessageTimes[i] >= 0) continue;
    g_MessageTimes.RemoveAt(i);
    if (i < g_MessageTexts.GetSize()) g_MessageTexts.RemoveAt(i);
  }
}

void CGameFrame::OnChar(uint32_t ch, uint32_t repeat, uint32_t flags) {
  if (g_TextEntryActive) EditTextInput(ch);
  DefWindowProc(platform::WM_CHAR, ch, static_cast<int64_t>(repeat | flags << 16));
}

void CGameFrame::DrawMessages() {
  const int cx = g_ScreenWidth / 2;
  ShownLine lines[kMaxShownMessages];
  const int n = ShownMessageLines(lines);
  for (int k = 0; k < n; ++k) {
    const CString& text = g_MessageTexts[lines[k].index];
    const int y = lines[k].y;
    int w = lines[k].width;
    DarkenBackBuffer(RECT{cx - w / 2, y, cx + w / 2, y + 15}, 0);
    w -= 6;
    const uint32_t colour =
        text[0] == '1' ? platform::RGB(150, 200, 255) : platform::RGB(0, 255, 0);
    DrawGdiText(g_FontSans15, cx - w / 2 + 1, y + 2, text.c_str() + 1, text.GetLength() - 1, 0);
    DrawGdiText(g_FontSans15, cx - w / 2, y + 1, text.c_str() + 1, text.GetLength() - 1, colour);
  }
  RECT box;
  if (!ChatLineBox(&box)) return;
  DarkenBackBuffer(box, 0);
  CString line = g_TextInputLines[0];
  if (g_GameTime.tick % 60 < kCursorBlinkTicks) line += "|";
  DrawGdiText(g_FontSans15, 20, g_ScreenHeight - 67, line, platform::RGB(255, 255, 255));
}

void CGameFrame::MarkMessagesDirty() {
  const int cx = g_ScreenWidth / 2;
  ShownLine lines[kMaxShownMessages];
  const int n = ShownMessageLines(lines);
  for (int k = 0; k < n; ++k) SaveRect(cx - lines[k].width / 2, lines[k].y, lines[k].width, 16);
  RECT box;
  if (ChatLineBox(&box)) SaveRectLTRB(box);
}
