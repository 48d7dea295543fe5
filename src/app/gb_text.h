// The game's GB2312 texts are generated into tables by tools/gbtext/gen_gbtext.py from UTF-8
// masters; each table also lists its entries by name so that a test can compare every one of
// them with its master.
#pragma once

#include <iterator>

struct GbTextEntry {
  const char* name;  // the identifier in the code
  const char* text;  // GB2312 bytes
  int length;        // bytes of the text
};

struct GbTextTable {
  const char* master;  // the master file below the source root
  const GbTextEntry* entries;
  int count;
};
