// Text entry (every character code of the chat line, the save name and the lobby), the chat
// phrases, message ageing and the rows of message lines and the chat line.
#include "ingame/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/world.h"
#include "display/screen_prims.h"
#include "ingame/message_texts.h"
#include "ingame/overlay_fixture.h"
#include "ingame/panel.h"
#include "platform/system/winapi.h"
#include "support/played_sounds.h"

namespace {

using ingametest::kGround;
using Lines = std::vector<std::string>;

constexpr int kAsciiWidth = 8, kWideWidth = 15;  // the stub font of height 15

Lines InputLines() {
  Lines out;
  for (const CString& s : g_TextInputLines) out.push_back(s.str());
  return out;
}
void SetInputLines(const Lines& lines) {
  g_TextInputLines.RemoveAll();
  for (const std::string& s : lines) g_TextInputLines.Add(CString(s));
}

class MessagesTest : public ingametest::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    g_TextEntryActive = 1;
    g_NetGame = 0;
    g_LocalPlayer = 0;
  }
  // Characters as the window delivers them, one message each.
  void Type(const std::string& text) {
    for (unsigned char c : text) frame->WindowProc(platform::WM_CHAR, c, 1);
  }
  // The message rows registered for this frame.
  std::vector<RECT> MarkedRects() {
    g_SavedRects.RemoveAll();
    frame->MarkMessagesDirty();
    std::vector<RECT> out(g_SavedRects.begin(), g_SavedRects.end());
    g_SavedRects.RemoveAll();
    return out;
  }
  bool Darkened(int x, int y) const { return At(x, y) != kGround; }
};

TEST_F(MessagesTest, EveryCharacterCodeEditsTheLinesAsItShould) {
  struct Case {
    const char* what;
    Lines before;
    std::vector<uint32_t> codes;
    Lines after;
  };
  const Case cases[] = {
      {"first letter", {}, {'a'}, {"a"}},
      {"letters append", {"ab", "old"}, {'c', ' ', '~'}, {"abc ~", "old"}},
      {"two-byte character", {"x"}, {0xB0, 0xA1}, {"x\xB0\xA1"}},
      {"backspace", {"ab"}, {8}, {"a"}},
      {"backspace on empty", {""}, {8}, {""}},
      {"backspace takes a two-byte character whole", {"a\xB0\xA1"}, {8}, {"a"}},
      {"backspace after two two-byte characters", {"\xB0\xA1\xC4\xE3"}, {8}, {"\xB0\xA1"}},
      {"backspace takes a lone lead byte", {"a\xB0"}, {8}, {"a"}},
      {"a single high byte before a letter", {"\x80z"}, {8, 8}, {""}},
      {"enter", {"abc", "old"}, {13}, {"", "abc", "old"}},
      {"esc", {"abc", "old"}, {27}, {"", "", "old"}},
      {"esc on no lines", {}, {27}, {"", ""}},
      {"control codes", {"x"}, {1, 9, 10, 31}, {"x"}},
      {"code above a byte", {"x"}, {0x141}, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetInputLines(c.before);
    g_TextInputChars.RemoveAll();
    for (uint32_t code : c.codes) frame->OnChar(code, 1, 0);
    EXPECT_EQ(InputLines(), c.after);
    ASSERT_EQ(g_TextInputChars.GetSize(), static_cast<int>(c.codes.size()));
    for (size_t i = 0; i < c.codes.size(); ++i)
      EXPECT_EQ(g_TextInputChars[static_cast<int>(i)], static_cast<int32_t>(c.codes[i]));
  }

  // With text entry off nothing is taken.
  g_TextEntryActive = 0;
  SetInputLines({"a"});
  g_TextInputChars.RemoveAll();
  Type("b\r");
  EXPECT_EQ(InputLines(), Lines{"a"});
  EXPECT_TRUE(g_TextInputChars.IsEmpty());
}

TEST_F(MessagesTest, TypingStopsOnceTheLineIs395PixelsWideAndNeverSplitsACharacter) {
  SetInputLines({""});
  Type(std::string(60, 'a'));
  // The 50th letter is accepted at 392 pixels and ends at 400.
  EXPECT_EQ(InputLines()[0], std::string(50, 'a'));

  // A two-byte character started below the limit is finished: its lead byte alone adds no width.
  SetInputLines({std::string(49, 'a')});
  Type("\xB0\xA1\xB0\xA1");
  EXPECT_EQ(InputLines()[0], std::string(49, 'a') + "\xB0\xA1");

  SetInputLines({""});
  for (int i = 0; i < 30; ++i) Type("\xC4\xE3");
  std::string wide;
  for (int i = 0; i < 395 / kWideWidth + 1; ++i) wide += "\xC4\xE3";
  EXPECT_EQ(InputLines()[0], wide);
}

TEST_F(MessagesTest, ChatPhrasesActOnlyOutsideNetworkGamesAndWhenTheLineBeginsWithThem) {
  StartSound({"data/sounds/sfx/cinky2/airicon-come.wav"});
  struct Case {
    const char* typed;
    int netGame;
    const char* line1;  // afterwards
    int credits, research, minutes, fps, sounds;
    int strikeKind;  // 0: none
  };
  const std::string credits = kGbPhraseCredits;
  const Case cases[] = {
      {kGbPhraseCredits, 0, "", 1000, 0, 0, 0, 0, 0},
      {"goldrush and more", 0, "", 1000, 0, 0, 0, 0, 0},
      {"Goldrush", 0, "Goldrush", 0, 0, 0, 0, 0, 0},
      {"gold", 0, "gold", 0, 0, 0, 0, 0, 0},
      {" goldrush", 0, " goldrush", 0, 0, 0, 0, 0, 0},
      {kGbPhraseCredits, 1, kGbPhraseCredits, 0, 0, 0, 0, 0, 0},
      {kGbPhraseResearch, 0, "", 0, 200, 0, 0, 0, 0},
      {kGbPhraseFighter, 0, "", 0, 0, 0, 0, 1, 32},
      {kGbPhraseBomber, 0, "", 0, 0, 0, 0, 1, 30},
      {kGbPhraseMeteorStorm, 0, "", 0, 0, 0, 0, 1, 34},
      {kGbPhraseCarrier, 0, "", 0, 0, 0, 0, 1, 31},
      {kGbPhraseTripler, 0, "", 0, 0, 0, 0, 1, 33},
      {kGbPhraseTripler, 1, kGbPhraseTripler, 0, 0, 0, 0, 0, 0},
      {kGbPhraseMinute, 0, kGbPhraseMinute, 0, 0, 1, 0, 0, 0},
      {"overtime!", 0, "overtime!", 0, 0, 1, 0, 0, 0},
      {kGbPhraseFps, 0, kGbPhraseFps, 0, 0, 0, 1, 0, 0},
      {kGbPhraseFps, 1, kGbPhraseFps, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    g_NetGame = c.netGame;
    g_Credits[0] = g_Research[0] = 0;
    g_CountdownMinutes = 0;
    g_CountdownFired = 0;
    g_ShowFps = 0;
    g_Panels[0].ClearStrikes();
    game.sound.duplicated.clear();
    SetInputLines({""});
    Type(std::string(c.typed) + "\r");
    EXPECT_EQ(InputLines(), (Lines{"", c.line1}));
    EXPECT_EQ(g_Credits[0], c.credits);
    EXPECT_EQ(g_Research[0], c.research);
    EXPECT_EQ(g_CountdownMinutes, c.minutes);
    EXPECT_EQ(g_ShowFps, c.fps);
    EXPECT_EQ(harness::PlayedSlots(game.sound), std::vector<int>(c.sounds, 49));
    if (c.strikeKind) {
      EXPECT_EQ(g_Panels[0].GetStrikeCount(c.strikeKind), 1);
    }
  }

  // The local player's stock; resources stay within their caps; no minute once fired.
  g_NetGame = 0;
  g_LocalPlayer = 1;
  g_Credits[1] = 99500;
  g_Research[1] = 9900;
  g_CountdownFired = 1;
  SetInputLines({""});
  Type(credits + "\r" + kGbPhraseResearch + "\r" + kGbPhraseMinute + "\r");
  EXPECT_EQ(g_Credits[1], kMaxCredits);
  EXPECT_EQ(g_Research[1], kMaxResearch);
  EXPECT_EQ(g_Credits[0], 0);
  EXPECT_EQ(g_CountdownMinutes, 0);
}

TEST_F(MessagesTest, MessagesAgeByTheFramesTicksAndTheNewestFourNonEmptyOnesTakeRows) {
  AddMessage("1first");
  AddMessage("2second");
  SetTicks(700);
  AgeMessages();
  AddMessage("1");  // an empty chat message: only its colour digit
  AddMessage("1third");
  AddMessage("2fourth");
  AddMessage("");
  AddMessage("1fifth");
  ASSERT_EQ(g_MessageTimes.GetSize(), 7);
  EXPECT_EQ(g_MessageTimes[0], kMessageLifetime);
  EXPECT_EQ(g_MessageTimes[6], kMessageLifetime - 700);

  // Newest lowest: rows at 74, 59, 44, 29; "1first" is the fifth line and takes none.
  const int cx = 320;
  const auto rects = MarkedRects();
  ASSERT_EQ(rects.size(), 4u);
  const std::pair<int, int> rows[] = {{74, 6}, {59, 7}, {44, 6}, {29, 7}};  // y, characters
  for (int i = 0; i < 4; ++i) {
    const int w = rows[i].second * kAsciiWidth;
    EXPECT_EQ(rects[i].left, cx - w / 2) << i;
    EXPECT_EQ(rects[i].top, rows[i].first) << i;
    EXPECT_EQ(rects[i].right, cx - w / 2 + w) << i;
    EXPECT_EQ(rects[i].bottom, rows[i].first + 16) << i;
  }

  // The two oldest lines live 720 ticks: at 0 they stay, below 0 they go.
  SetTicks(20);
  AgeMessages();
  EXPECT_EQ(g_MessageTexts.GetSize(), 7);
  SetTicks(1);
  AgeMessages();
  ASSERT_EQ(g_MessageTexts.GetSize(), 5);
  ASSERT_EQ(g_MessageTimes.GetSize(), 5);
  EXPECT_EQ(g_MessageTexts[4], "1");
  EXPECT_EQ(g_MessageTimes[4], kMessageLifetime - 21);
}

TEST_F(MessagesTest, LinesAreDrawnInTheirWritersColourOverADarkenedRow) {
  g_PixelFormat = kPixelFormat565;
  AddMessage("2ab");
  AddMessage("1abcd");
  frame->DrawMessages();
  // "1abcd": 40 pixels wide, darkened from 300 to 340 on rows 74..88; its text (without the
  // digit, 32 pixels) starts at 320 - 17 with its cell's top at 75.
  EXPECT_TRUE(Darkened(300, 88));
  EXPECT_TRUE(Darkened(339, 74));
  EXPECT_FALSE(Darkened(299, 80));
  EXPECT_FALSE(Darkened(340, 80));
  EXPECT_FALSE(Darkened(301, 73));
  EXPECT_EQ(At(303, 75), PackColour(150, 200, 255));
  EXPECT_EQ(At(304, 76), 0);  // the black copy one pixel right and down
  // "2ab" one row higher, in green.
  EXPECT_EQ(At(320 - (24 - 6) / 2, 60), PackColour(0, 255, 0));
}

TEST_F(MessagesTest, AReceivedTextIsCutToWholeCharactersAndItsRowHeldOnTheScreen) {
  AddMessage("1" + std::string(300, 'w'));
  EXPECT_EQ(g_MessageTexts[0].GetLength(), kMaxMessageBytes);
  std::string wide = "2a";
  for (int i = 0; i < 200; ++i) wide += "\xC4\xE3";
  AddMessage(wide);
  EXPECT_EQ(g_MessageTexts[0].str(), wide.substr(0, 254));  // the 127th character left out

  // Both rows are far wider than the screen: darkened from edge to edge.
  frame->DrawMessages();
  for (int y : {59, 74}) {
    EXPECT_TRUE(Darkened(0, y));
    EXPECT_TRUE(Darkened(639, y));
  }
}

TEST_F(MessagesTest, TheChatLineShowsItsBoxAndABlinkingCursorWhileOpen) {
  SetInputLines({"abc", "sent"});
  g_ChatLineOpen = 0;
  EXPECT_TRUE(MarkedRects().empty());
  frame->DrawMessages();
  EXPECT_FALSE(Darkened(15, 480 - 72));

  g_ChatLineOpen = 1;
  // The box fits "abc|" (32 pixels) plus its margins, from (15, 408) to (57, 430).
  const auto rects = MarkedRects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 15);
  EXPECT_EQ(rects[0].top, 408);
  EXPECT_EQ(rects[0].right, 57);
  EXPECT_EQ(rects[0].bottom, 430);

  // The cursor's cell starts at x = 20 + 24 and is shown on ticks 0..35 of each second.
  const uint16_t white = PackColour(255, 255, 255);
  g_GameTime.tick = 35;
  frame->DrawMessages();
  EXPECT_TRUE(Darkened(15, 408));
  EXPECT_FALSE(Darkened(57, 408));
  EXPECT_EQ(At(20, 413), white);
  EXPECT_EQ(At(44, 413), white);
  FillBackBuffer();
  g_GameTime.tick = 36;
  frame->DrawMessages();
  EXPECT_EQ(At(20, 413), white);
  EXPECT_NE(At(44, 413), white);
}

}  // namespace
