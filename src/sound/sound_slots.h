// The sample slots: the file of each slot below "data\" (null for the empty slots 71, 73,
// 74 and 75) and the order in which start-up loads them.
#pragma once

extern const char* const kSampleFiles[76];
extern const int kSampleLoadOrder[72];
