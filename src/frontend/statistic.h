// The per-player statistic counters of the current level: buildings, sentries, units and air
// strikes gained and lost. The battlefield raises them as things happen, the level start clears
// them, saved games carry them and the statistics screen compares counters 0-7 of the blue and
// the green player.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

// The counters in use; every raise adds 1 for the side it names.
enum StatisticCounter : int {
  kCounterBuildingsGained = 0,  // a building created other than by the level script
  kCounterBuildingsLost = 1,    // a building other than a sentry has burnt down
  kCounterUnitsProduced = 2,
  kCounterUnitsLost = 3,
  kCounterSentriesBuilt = 4,  // a sentry created other than by the level script
  kCounterSentriesLost = 5,
  kCounterStrikesLaunched = 6,
  kCounterAirUnitsLost = 7,
};

class CStatistic : public CObject {
  KORVANTH_DECLARE_SERIAL(CStatistic)

 public:
  static constexpr int kCounterCount = 30;
  static constexpr uint16_t kMagic = 0x18C7;
  static constexpr uint16_t kSchema = 1;

  // Every value 0. Installs the registry's link to Raise, so that the registry counts what it
  // creates.
  CStatistic();
  ~CStatistic() override = default;

  // All 31 values 0 (at the start of every level).
  void Reset();
  // Adds 1 to a counter; a counter outside 0..29 is ignored.
  void Raise(int counter);
  int Get(int counter) const {
    return counter >= 0 && counter < kCounterCount ? m_Counters[counter] : 0;
  }
  // Schema word, magic word 0x18C7, the 30 counters and the spare value as int32. Loading reads
  // the whole record before it changes anything; another magic word throws
  // CArchiveException::badIndex.
  void Serialize(CArchive& ar) override;

  int32_t m_Counters[kCounterCount] = {};
  int32_t m_Spare = 0;
};

// One entry per player index: 0 blue, 1 green, 2 neutral.
extern CStatistic g_Statistic[3];

// Raises counter of side's entry; sides outside 0..2 are ignored.
void RaiseStatistic(int side, int counter);
