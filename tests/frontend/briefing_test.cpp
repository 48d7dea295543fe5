// The briefing's line breaker on the stub font's fixed metrics, the layout of a mission's
// boxes, and the timeline of the briefing text.
#include <algorithm>
#include <string>
#include <vector>

#include "app/game_clock.h"
#include "display/fonts.h"
#include "display/sprites.h"
#include "frontend/briefing_texts.h"
#include "frontend/frontend_fixture.h"
#include "frontend/menu_briefing.h"
#include "saves/passed_levels.h"

namespace {

using frontendtest::FrontendTest;

int GoalLines(const CMenuBriefing& b) {
  int n = 0;
  while (n < CMenuBriefing::kLineTable && b.m_GoalEnds[n] != 0) ++n;
  return n;
}

// The stub font: an ASCII character 9 pixels wide, a two-byte character 18.
class WrapTest : public ::testing::Test {
 protected:
  void SetUp() override { g_FontSimFang18 = CreateFont(18, 400, false, "SimFang"); }
  void TearDown() override { DeleteGameFonts(); }
  std::vector<std::string> Lines(const std::string& text, int width, int capacity = 50) {
    int32_t starts[50], ends[50];
    std::fill(std::begin(starts), std::end(starts), -1);
    std::fill(std::begin(ends), std::end(ends), -1);
    WrapTextByWidth(CString(text.c_str()), starts, ends, width, capacity);
    std::vector<std::string> lines;
    for (int i = 0; i < capacity && ends[i] != 0; ++i) {
      EXPECT_GE(ends[i], starts[i]);
      lines.push_back(text.substr(starts[i], ends[i] - starts[i]));
      if (i + 1 < capacity && ends[i] == static_cast<int>(text.size())) {
        EXPECT_EQ(ends[i + 1], 0) << "the table ends after the last line";
        break;
      }
    }
    return lines;
  }
};

TEST_F(WrapTest, LinesBreakBeforeTheCharacterThatWouldOverflow) {
  const std::string gb = "\xC8\xCE\xCE\xF1\xA3\xBA\xCB\xD1";  // four two-byte characters
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"abcd", 36, {"abcd"}},  // exactly the width fits
      {gb, 40, {gb.substr(0, 4), gb.substr(4, 4)}},
      {gb, 54, {gb.substr(0, 6), gb.substr(6, 2)}},
      {"ab" + gb, 40, {"ab" + gb.substr(0, 2), gb.substr(2, 4), gb.substr(6, 2)}},
      {gb, 10, {gb.substr(0, 2), gb.substr(2, 2), gb.substr(4, 2), gb.substr(6, 2)}},
      {"", 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.width));
    EXPECT_EQ(Lines(c.text, c.width), c.lines);
  }
}

TEST_F(WrapTest, TheLastLineOfAFullTableTakesTheRest) {
  EXPECT_EQ(Lines("aaaabbbbccccdddd", 36, 3),
            (std::vector<std::string>{"aaaa", "bbbb", "ccccdddd"}));
  // A lone lead byte at the end is no character: it adds no width.
  EXPECT_EQ(Lines("abcd\xC8", 36), (std::vector<std::string>{"abcd\xC8"}));
}

class BriefingTest : public FrontendTest {
 protected:
  // The restart mode opens the briefing of the state parameter's mission at once.
  void OpenBriefing(int mission) {
    g_GameState = kStateBriefingRestart;
    SetStateParam(mission);
    ASSERT_TRUE(g_MenuBriefing.Enter(CMenuBriefing::kRestart));
    ASSERT_EQ(g_MenuBriefing.m_Phase, CMenuBriefing::kText);
    NewSounds();
  }
  void TearDown() override { g_MenuBriefing.Release(); }
};

TEST_F(BriefingTest, MissionBoxesFollowTheGoalLines) {
  OpenBriefing(1);
  const CMenuBriefing& b = g_MenuBriefing;
  EXPECT_EQ(b.m_Header, CString(kGbBriefingHeader01));
  ASSERT_GT(GoalLines(b), 0);
  const int h = 20 * GoalLines(b) + 20;
  EXPECT_EQ(b.m_GoalTop, 467 - h);
  EXPECT_EQ(b.m_GoalCentreY, (934 - h) / 2);
  EXPECT_EQ(b.m_DescBottom, 437 - h);
  // Every description line fits the box, less its margins.
  for (int k = 0; b.m_DescEnds[k] != 0; ++k)
    EXPECT_LE(MeasureText(g_FontSimFang18, b.m_Description.c_str() + b.m_DescStarts[k],
                          b.m_DescEnds[k] - b.m_DescStarts[k]),
              392);

  // Mission 3 has the taller description box.
  g_MenuBriefing.SelectMission(3);
  EXPECT_EQ(b.m_DescBottom, 452 - (20 * GoalLines(b) + 20));
  // A locked mission and a number outside the campaign show no data.
  g_MenuBriefing.SelectMission(13);
  EXPECT_EQ(b.m_Header, CString(kGbBriefingNoData));
  EXPECT_TRUE(b.m_Description.IsEmpty());
  const int markerX = b.m_MarkerX;
  g_MenuBriefing.SelectMission(40);
  EXPECT_EQ(b.m_Header, CString(kGbBriefingNoData));
  EXPECT_EQ(b.m_MarkerX, markerX);  // no point frame: the marker stays
}

TEST_F(BriefingTest, TextTimelineMarkerBoxesThenTyping) {
  OpenBriefing(1);
  CMenuBriefing& b = g_MenuBriefing;
  g_StepsThisFrame = 2;  // an incomplete line steps the typing sound twice: one every 4 ticks
  const int px = b.m_MarkerX, py = b.m_MarkerY;
  struct Step {
    int ticks;
    int markerFrame;
    bool box;
  };
  const Step steps[] = {{0, 0, false}, {50, 25, false}, {79, 39, false}, {80, 39, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ticks);
    b.m_PhaseTicks = s.ticks;
    ASSERT_TRUE(b.RunText());
    EXPECT_EQ(b.m_Shown.markerFrame, s.markerFrame);
    EXPECT_EQ(b.m_Shown.descRight != 0, s.box);
  }
  // The point and the location sound once, at the first frame.
  EXPECT_EQ(NewSounds(), (std::vector<int>{46, 41}));

  // Three ticks past the marker the box starts one step out of the marker point.
  b.m_PhaseTicks = 81;
  ASSERT_TRUE(b.RunText());
  EXPECT_EQ(b.m_Shown.descLeft, std::max(px - 8, b.m_DescLeft));
  EXPECT_EQ(b.m_Shown.descRight, std::min(px + 8, b.m_DescRight));
  EXPECT_EQ(b.m_Shown.descTop, std::max(py - 4, b.m_DescTop));
  EXPECT_EQ(b.m_Shown.descBottom, std::min(py + 4, b.m_DescBottom));
  EXPECT_EQ(b.m_Shown.descriptionBytes, 0);
  std::vector<int> sounds = NewSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 44), 1);

  // Open in full, then one byte for each two ticks.
  b.m_PhaseTicks = 200;
  ASSERT_TRUE(b.RunText());
  EXPECT_EQ(b.m_Shown.descLeft, b.m_DescLeft);
  EXPECT_EQ(b.m_Shown.descBottom, b.m_DescBottom);
  const int bytesAt200 = b.m_Shown.descriptionBytes;
  EXPECT_GT(bytesAt200, 0);
  b.m_PhaseTicks = 210;
  ASSERT_TRUE(b.RunText());
  EXPECT_EQ(b.m_Shown.descriptionBytes, bytesAt200 + 5);
  EXPECT_EQ(b.m_Shown.goalBytes, 0);
  sounds = NewSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 44), 0);  // once per phase
  EXPECT_GT(std::count(sounds.begin(), sounds.end(), 42), 0);  // the typing

  // Long after: everything typed, the goal box open, its sound once.
  b.m_PhaseTicks = 100000;
  ASSERT_TRUE(b.RunText());
  EXPECT_EQ(b.m_Shown.descriptionBytes, b.m_Description.GetLength());
  EXPECT_EQ(b.m_Shown.goalBytes, b.m_Goal.GetLength());
  EXPECT_EQ(b.m_Shown.goalTop, b.m_GoalTop);
  EXPECT_EQ(b.m_Shown.goalBottom, b.m_GoalBottom);
  sounds = NewSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 45), 1);
}

TEST_F(BriefingTest, FromTheGameEverythingShowsInTheFirstTextFrameWithoutPhaseSounds) {
  g_GameState = kStateBriefingFromGame;
  SetStateParam(2);
  ASSERT_TRUE(g_MenuBriefing.Enter(CMenuBriefing::kFromGame));
  NewSounds();
  g_StepsThisFrame = 1;
  ASSERT_TRUE(g_MenuBriefing.Run());  // the set-up
  ASSERT_EQ(g_MenuBriefing.m_Phase, CMenuBriefing::kText);
  ASSERT_TRUE(g_MenuBriefing.Run());
  EXPECT_EQ(g_MenuBriefing.m_Shown.descriptionBytes, g_MenuBriefing.m_Description.GetLength());
  EXPECT_EQ(g_MenuBriefing.m_Shown.goalBytes, g_MenuBriefing.m_Goal.GetLength());
  const std::vector<int> sounds = NewSounds();
  for (int s : {41, 44, 45, 46}) EXPECT_EQ(std::count(sounds.begin(), sounds.end(), s), 0) << s;
}

TEST_F(BriefingTest, TerritoriesShowTheirProgressColours) {
  // Passed 1, open 2 and 9, locked the rest: the picture holds blue and red territories.
  g_PassedLevels.Reset();
  g_PassedLevels.m_state[1] = CPassedLevels::kPassed;
  g_PassedLevels.Save();
  OpenBriefing(1);
  const platform::Surface* picture = g_MenuBriefing.m_Picture;
  ASSERT_NE(picture, nullptr);
  auto colourAt = [&](int territory) {
    const mkdata::ClickPoint p =
        mkdata::FrontendClick("briefing.territory" + std::to_string(territory));
    // Just inside the frame's border, away from the point.
    return picture->Pixels()[(p.y - 20) * picture->PitchPixels() + p.x - 30];
  };
  EXPECT_EQ(colourAt(1), 0x001F);
  EXPECT_EQ(colourAt(2), 0x001F);
  EXPECT_EQ(colourAt(9), 0x001F);
  EXPECT_EQ(colourAt(5), 0xF800);
}

}  // namespace

namespace {

TEST_F(BriefingTest, EveryTerritoryPointHitsOnlyItsOwnLand) {
  OpenBriefing(1);
  for (int t = 1; t <= CMenuBriefing::kMissions; ++t) {
    const mkdata::ClickPoint p = mkdata::FrontendClick("briefing.territory" + std::to_string(t));
    for (int u = 1; u <= CMenuBriefing::kMissions; ++u)
      EXPECT_EQ(SpriteHitTest(p.x, p.y, 320, 240, g_MenuBriefing.m_LandsBlue.Frame(u - 1)), t == u)
          << t << " on " << u;
  }
  const mkdata::ClickPoint start = mkdata::FrontendClick("briefing.start");
  EXPECT_TRUE(SpriteHitTest(start.x, start.y, 320, 240, g_MenuBriefing.m_Buttons.Frame(0)));
  EXPECT_FALSE(SpriteHitTest(start.x, start.y, 320, 240, g_MenuBriefing.m_Buttons.Frame(1)));
}

}  // namespace
