// Numeric helpers used everywhere: the speed-step table, distances, line steppers and the free
// disk space of a drive.
#pragma once

#include <cstdint>

// Entry t of row v: whole pixels to move on the tick numbered t (0..59) of a second at a speed
// of v pixels per second, so that v pixels are covered over each second.
constexpr int kSpeedStepRows = 2399;
extern uint8_t g_SpeedSteps[kSpeedStepRows][60];
// Entry t of row v: the sum of the first t entries of row v of g_SpeedSteps, so entry 60 is the
// pixels of a whole second; built with the step table.
extern int32_t g_SpeedStepSums[kSpeedStepRows][61];
// Builds both tables.
void BuildSpeedStepTable();

// Entry i is i * i.
extern int g_Squares[1000];
void BuildSquaresTable();

// The distance for ranges of at most 200 pixels: 200 once either axis is more than 200 apart,
// else the truncated square root from g_Squares.
int ApproxDistance(int x1, int y1, int x2, int y2);
// The truncated straight-line distance.
int Distance(int x1, int y1, int x2, int y2);

// Moves (x, y) up to n steps along the Bresenham line toward (tx, ty).
void StepToward(int& x, int& y, int tx, int ty, int n);
// Moves (x, y) n steps further along the Bresenham line that runs from (fx, fy) through
// (x, y); nothing unless 1 <= n <= 10.
void StepTowardShort(int& x, int& y, int fx, int fy, int n);

// Free space of the drive holding the root path ("\" is the current folder), in units of 1000
// bytes; 0 when it cannot be queried, 0xFFFFFFFF when it does not fit.
uint32_t GetFreeDiskSpaceKB(const char* root);
