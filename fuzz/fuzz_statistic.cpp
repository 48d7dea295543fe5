// The statistic counters' savegame record on damaged bytes: the read either throws the
// archive's exception or leaves 31 whole values.
#include <cstdint>

#include "frontend/statistic.h"
#include "fuzz_scratch.h"
#include "platform/classlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  fuzz::WriteFile("data/stat.bin", data, size);
  CStatistic statistic;
  try {
    CFile file("data/stat.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    statistic.Serialize(ar);
  } catch (const CException&) {
  }
  // (unsigned: the sum of what was read may wrap)
  volatile uint32_t sink = static_cast<uint32_t>(statistic.m_Spare);
  for (int c = 0; c < CStatistic::kCounterCount; ++c)
    sink = sink + static_cast<uint32_t>(statistic.Get(c));
  return 0;
}
