// Written by tools/gbtext/gen_gbtext.py: every GB text table, for gbtext_test.cpp.
#pragma once

#include "app/gb_text.h"
#include "ingame/name_texts.h"

inline const GbTextTable kGbTextTables[] = {
    {"tools/gbtext/name_texts.txt", kNameTextsTable, kNameTextsTableSize},
};
