#include "app/random.h"

#include <algorithm>

uint16_t* g_SharedRandomTable = nullptr;
int g_SharedRandomCount = 0;
int g_SyncRandom = 0;
uint16_t* g_LocalRandomTable = nullptr;
int g_LocalRandomCount = 0;
int g_LocalRandom = 0;
int g_GenericFileSize = 0;

namespace {

uint32_t g_RandState = 1;

// One draw from a stream. A table shorter than the stream's length wraps at its own end, and a
// position outside the stream (a damaged saved game) starts again at 0, so no draw reads
// beyond the table.
uint16_t Draw(const uint16_t* table, int count, int& position, uint16_t n) {
  if (n == 0) return 0;
  const int length = std::min(count, kRandomStreamLast + 1);
  if (!table || length <= 0) return 0;
  if (position < 0 || position >= length) position = 0;
  const uint16_t value = static_cast<uint16_t>(table[position] % n);
  if (++position >= length) position = 0;
  return value;
}

}  // namespace

uint16_t SyncRandom(uint16_t n) {
  return Draw(g_SharedRandomTable, g_SharedRandomCount, g_SyncRandom, n);
}

uint16_t LocalRandom(uint16_t n) {
  return Draw(g_LocalRandomTable, g_LocalRandomCount, g_LocalRandom, n);
}

void FillLocalRandomTable() {
  int count = g_GenericFileSize / 2 - 10;
  // The table is as large as the file; a count beyond it would write past its end.
  count = std::min(count, g_LocalRandomTable ? g_LocalRandomCount : 0);
  for (int i = 0; i < count; ++i) g_LocalRandomTable[i] = static_cast<uint16_t>(GameRand());
  g_LocalRandom = 0;
}

int GameRand() {
  g_RandState = g_RandState * 214013u + 2531011u;
  return static_cast<int>((g_RandState >> 16) & 0x7FFF);
}
