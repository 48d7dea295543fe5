// The game's two streams of pseudo-random numbers and the generator that fills the local one.
// The shared stream reads "data\generic.file", which is the same on every installation, so both
// machines of a network game draw the same values; the local stream may differ between them.
#pragma once

#include <cstdint>

// Both streams read positions 0 to kRandomStreamLast and then start again at 0.
constexpr int kRandomStreamLast = 49990;

// The file's values in file order, and how many entries the table holds.
extern uint16_t* g_SharedRandomTable;
extern int g_SharedRandomCount;
// Position of the next shared value; part of the saved game.
extern int g_SyncRandom;
// Filled from GameRand; as large as the shared table.
extern uint16_t* g_LocalRandomTable;
extern int g_LocalRandomCount;
extern int g_LocalRandom;
// Byte size of "data\generic.file".
extern int g_GenericFileSize;

// The next shared value modulo n; 0 without consuming a value when n is 0. Every simulation
// decision draws from this stream.
uint16_t SyncRandom(uint16_t n);
// The same on the local stream: sounds, music choice, decoration and screens.
uint16_t LocalRandom(uint16_t n);
// Writes g_GenericFileSize / 2 - 10 values of GameRand into the local table and rewinds it.
void FillLocalRandomTable();

// The game's own generator: s = s * 214013 + 2531011, value (s >> 16) & 0x7FFF. The state
// starts at 1 and is never reseeded, so the sequence runs on from one refill to the next.
int GameRand();
