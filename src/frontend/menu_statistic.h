// The statistics screen (state 22): the blue and the green player's counters 0-7 in eight
// pairs of bars that count up one pair after another; a click skips the count-up, the next
// one leaves, marking a won campaign level passed.
#pragma once

#include <cstdint>

#include "frontend/menu_common.h"
#include "platform/classlib/object.h"

class CMenuStatistic : public CObject {
  KORVANTH_DECLARE_SERIAL(CMenuStatistic)

 public:
  static constexpr int kPairs = 8;
  // The tick counter of a skipped count-up: every bar shows full.
  static constexpr int kSkipped = 1000000;
  static constexpr int kBarHeight = 140;

  CMenuStatistic() : m_Sprites(50) {}

  // The music, the picture, the bar sprites; the counters from 0; a black back buffer. False
  // when the picture or the sprite file cannot be loaded.
  bool Enter();
  // One frame; always true.
  bool Run();
  void Draw();
  // One bar with its number; fill is what the fill level left for this pair.
  void DrawBar(int x, int y, int side, int value, int scale, bool highlight);
  // Picks the state that follows the screen: in a network game or after a lost mission the
  // main menu; after a won campaign mission the campaign map with the level marked passed in
  // the progress file (the closing video after the last level).
  static void Leave();
  // Frees the picture and the sprite file.
  void Release();

  int32_t m_TickCounter = 0;
  int32_t m_FillLevel = 0;
  uint8_t m_Pace = 0;
  int32_t m_PaceAccumulator = 0;
  uint8_t m_Chimed[kPairs] = {};
  uint8_t m_Finished = 0;

  platform::Surface* m_Picture = nullptr;
  MenuSprites m_Sprites;

 private:
  // The fill level left for the pair being drawn.
  int m_PairFill = 0;
};

extern CMenuStatistic g_MenuStatistic;
