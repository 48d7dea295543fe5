// Class blocks of the savegame body, written field by field as the game stores them: the
// announcement list with its rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

// A CArchive string: a length byte (0xFF and a 16-bit length from 255 bytes on), the bytes.
void ArchiveString(ByteWriter& w, const std::string& text);

struct AnnouncementRowRecord {
  std::string text;
  int32_t x = 10, y = -42, lifetime = 480, pendingMove = 0, picture = 0;
  uint16_t schema = 2;  // schema 1 has no picture field
  uint16_t magic = 0xD8DB;
};

struct AnnouncementListRecord {
  int32_t lastX = 0, lastY = 0;
  std::vector<AnnouncementRowRecord> rows;  // newest first
  int32_t count = -1;                       // the stored row count; -1: the number of rows
  uint16_t magic = 0xF8A8;
};

Bytes AnnouncementListBytes(const AnnouncementListRecord& list);

}  // namespace mkdata
