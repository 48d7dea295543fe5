/*
 * Counts up the two players' results as bars and then chooses the next state. RunStatisticMenu
 * enters the screen on a state change and calls Run in each later step of the visit. Run turns
 * elapsed ticks into m_TickCounter, from which Draw derives one fill level and passes it from pair
 * to pair: each takes what it needs and DrawBar shows the part that has arrived. m_Finished, set
 * by a click or by the last pair, decides whether the next click skips or leaves.
 */
#include "frontend/menu_statistic.h"

#include <algorithm>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/play_map.h"
#include "display/blitters.h"
#include "display/sprite_font.h"
#include "frontend/simple_screens.h"
#include "frontend/statistic.h"
#include "saves/passed_levels.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CMenuStatistic, 1)

namespace {

constexpr int kSfxPairTop = 47;
constexpr int kSfxBarTick = 48;
constexpr int kPaceTicks = 4;

// Column of player 0 relative to the screen centre, for the four pairs of a row.
constexpr int kColumns[4] = {-250, -95, 76, 221};

}  // namespace

bool CMenuStatistic::Enter() {
  g_Audio.PlayMusic("statistic.wav");
  if (!m_Picture && !LoadMenuPicture(&m_Picture, "data\\pictures\\statistic.srf")) return false;
  if (!m_Sprites.Load("sprites2\\menu\\statistic")) return false;
  // The screen object outlives a visit, so every counter has to start again here.
  m_TickCounter = 0;
  m_Finished = 0;
  FillBlack(g_BackBuffer);
  m_Pace = 0;
  m_PaceAccumulator = 0;
  std::fill(std::begin(m_Chimed), std::end(m_Chimed), 0);
  return true;
}

void CMenuStatistic::Leave() {
  // Static, as it is also called when the screen could not be entered; it relies on globals only.
  if (g_NetGame == 1 || GetStateParam() != kMissionWonParam) {
    SetGameState(kStateMainMenu);
    return;
  }
  SetGameState(kStateBriefingCampaign);
  // Loaded first, so that saving adds this level to the progress in the file instead of replacing
  // it.
  g_PassedLevels.Load();
  g_PassedLevels.MarkPassed(g_LevelNumber);
  g_PassedLevels.Save();
}

bool CMenuStatistic::Run() {
  if (EscapePressed() || LeftClicked()) {
    if (!m_Finished) {
      m_Finished = 1;
      // Even at a third of the tick count the fill level is over 333000, far above ordinary
      // totals.
      m_TickCounter = kSkipped;
    } else {
      Leave();
    }
  }
  m_TickCounter += g_StepsThisFrame;
  m_Pace = 0;
  m_PaceAccumulator += g_StepsThisFrame;
  // Sets the pace for this frame once at least 4 ticks have gathered and keeps the rest: 3 left
  // over plus 6 new ones make 9, which leaves 1.
  while (m_PaceAccumulator >= kPaceTicks) {
    m_PaceAccumulator -= kPaceTicks;
    m_Pace = 1;
  }
  Draw();
  if (GetGameState() != kStateStatistics) Release();
  return true;
}

void CMenuStatistic::Release() {
  ReleaseMenuPicture(&m_Picture);
  m_Sprites.Free();
}

void CMenuStatistic::Draw() {
  const int cx = g_ScreenWidth / 2, cy = g_ScreenHeight / 2;
  if (m_Picture && g_BackBuffer) {
    const RECT source{0, 0, 640, 480};
    const RECT dest{cx - 320, cy - 240, cx + 320, cy + 240};
    g_BackBuffer->Blt(&dest, m_Picture, &source, platform::DDBLT_WAIT);
  }
  int v[kPairs][2];
  int pairMax[kPairs];
  for (int c = 0; c < kPairs; ++c) {
    v[c][0] = g_Statistic[0].Get(c);
    v[c][1] = g_Statistic[1].Get(c);
    pairMax[c] = std::max(v[c][0], v[c][1]);
  }
  int groupScale[4];
  int total = 0;
  for (int g = 0; g < 4; ++g) {
    // Two neighbouring pairs share one scale, so their four bars can be compared by height.
    groupScale[g] = std::max(pairMax[2 * g], pairMax[2 * g + 1]);
    total += groupScale[g];
  }
  // Bigger totals count up faster.
  int fill = 2 * m_TickCounter;
  // The tests go from large to small and the last that holds wins: a total of 150 passes all three
  // and ends at a third.
  if (total < 600) fill = m_TickCounter;
  if (total < 400) fill = m_TickCounter / 2;
  if (total < 200) fill = m_TickCounter / 3;
  m_FillLevel = fill;

  bool lastHighlight = false;
  for (int c = 0; c < kPairs; ++c) {
    // A pair is highlighted while the fill level is 0 or 1 above its larger value, just as it
    // becomes full.
    const int over = fill - pairMax[c];
    const bool highlight = over >= 0 && over < 2;
    const int x = cx + kColumns[c % 4];
    const int y = c < 4 ? cy - 40 : cy + 199;
    const int scale = groupScale[c / 2];
    m_PairFill = fill;
    DrawBar(x, y, 0, v[c][0], scale, highlight);
    DrawBar(x + 25, y, 1, v[c][1], scale, highlight);
    // The 2 covers that highlight, so the next pair starts after it. With a maximum of 10 and a
    // fill of 13, the next pair gets 1.
    fill -= pairMax[c] + 2;
    if (highlight && !m_Chimed[c]) {
      m_Chimed[c] = 1;
      g_Audio.PlaySfx(kSfxPairTop, -1, -1, false, false);
    }
    lastHighlight = highlight;
  }
  // Holds the last pair's state after the loop: once that is full, the next click leaves.
  if (lastHighlight) m_Finished = 1;
}

void CMenuStatistic::DrawBar(int x, int y, int side, int value, int scale, bool highlight) {
  if (m_PairFill <= 0) return;
  int shown = value;
  // The smaller bar of a pair stops at its own value while the other goes on growing.
  if (m_PairFill < value) {
    shown = m_PairFill;
    if (m_Pace) g_Audio.PlaySfx(kSfxBarTick, -1, -1, false, false);
  }
  // The scale is 0 when all four values of the group are 0. Otherwise 30 on a scale of 60 gives 70
  // of 140 segments.
  const int height = scale == 0 ? 0 : shown * kBarHeight / scale;
  const SpriteFrame* segment = m_Sprites.Frame(side);
  DrawLocked([&](int pitch, uint16_t* pixels) {
    for (int i = 0; i < height; ++i) {
      DrawScreenSpriteAdditive(x, y - i, segment, pitch, pixels);
      // Additive, so drawing the segment twice makes it brighter.
      if (highlight) DrawScreenSpriteAdditive(x, y - i, segment, pitch, pixels);
    }
    CString number;
    number.Format("%d", shown);
    const int width = GetSpriteTextWidth(number, -2, 10);
    DrawSpriteText(x - width / 2 - 1, y - height - 20, number, -2, pitch, pixels, 10, 0, 0, 0,
                   kTextAdditive, 0);
  });
}

bool CGameFrame::RunStatisticMenu() {
  if (TakeStateChange()) {
    SetDisplayMode(640, 480);
    if (!g_MenuStatistic.Enter()) {
      g_MenuStatistic.Release();
      // A screen that cannot be shown still counts the won level as passed.
      CMenuStatistic::Leave();
      return true;
    }
  }
  ReadMenuInput(*this);
  return g_MenuStatistic.Run();
}
