// Written by tools/gbtext/gen_gbtext.py: every GB text table, for gbtext_test.cpp.
#pragma once

#include "app/gb_text.h"
#include "frontend/briefing_texts.h"
#include "frontend/frontend_texts.h"
#include "ingame/message_texts.h"
#include "ingame/name_texts.h"
#include "ingame/tutorial_texts.h"

// Pairs each master's path, relative to the source root, with its generated entries and their
// count, so that the tests can loop over the tables and match them to the masters on disk by path.
inline const GbTextTable kGbTextTables[] = {
    {"tools/gbtext/briefing_texts.txt", kBriefingTextsTable, kBriefingTextsTableSize},
    {"tools/gbtext/frontend_texts.txt", kFrontendTextsTable, kFrontendTextsTableSize},
    {"tools/gbtext/message_texts.txt", kMessageTextsTable, kMessageTextsTableSize},
    {"tools/gbtext/name_texts.txt", kNameTextsTable, kNameTextsTableSize},
    {"tools/gbtext/tutorial_texts.txt", kTutorialTextsTable, kTutorialTextsTableSize},
};
