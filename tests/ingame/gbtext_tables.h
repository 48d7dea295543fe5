// Written by tools/gbtext/gen_gbtext.py: every GB text table, for gbtext_test.cpp.
#pragma once

#include "app/gb_text.h"
#include "ingame/message_texts.h"
#include "ingame/name_texts.h"

inline const GbTextTable kGbTextTables[] = {
    {"tools/gbtext/message_texts.txt", kMessageTextsTable, kMessageTextsTableSize},
    {"tools/gbtext/name_texts.txt", kNameTextsTable, kNameTextsTableSize},
};
