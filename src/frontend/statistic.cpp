/*
 * Keeps bounded event counters for three sides, raised through a link the constructor installs in
 * the registry and carried by saved games.
 */
#include "frontend/statistic.h"

#include <algorithm>
#include <iterator>

#include "battlefield/registry/registry.h"

KORVANTH_IMPLEMENT_SERIAL(CStatistic, 1)

CStatistic::CStatistic() {
  // All three entries of g_Statistic install this same function, so their construction order does
  // not matter; the side argument picks the entry.
  g_RegistryLinks.countStatistic = RaiseStatistic;
}

void CStatistic::Reset() {
  std::fill(std::begin(m_Counters), std::end(m_Counters), 0);
  m_Spare = 0;
}

void CStatistic::Raise(int counter) {
  if (counter >= 0 && counter < kCounterCount) ++m_Counters[counter];
}

void CStatistic::Serialize(CArchive& ar) {
  ar.ClassHeader(kMagic, kSchema);
  if (ar.IsStoring()) {
    for (int32_t v : m_Counters) ar << v;
    ar << m_Spare;
    return;
  }
  int32_t counters[kCounterCount];
  int32_t spare = 0;
  for (int32_t& v : counters) ar >> v;
  ar >> spare;
  std::copy(std::begin(counters), std::end(counters), std::begin(m_Counters));
  m_Spare = spare;
}

void RaiseStatistic(int side, int counter) {
  if (side >= 0 && side < 3) g_Statistic[side].Raise(counter);
}
