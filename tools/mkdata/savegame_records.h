// Class blocks of the savegame body, written field by field as the game stores them: the
// announcement list with its rows and the player control.
#pragma once

#include <cstdint>
#include <optional>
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

// The player control: the Tab and H cycle indexes, the two reserved ints, the nine view
// bookmarks (keypad 1..9, x then y) and the ten unit groups (count, then the ids).
struct ControlRecord {
  uint16_t schema = 1;
  uint16_t magic = 0x7B33;
  int32_t tabCycle = 0, reserved1 = -1, reserved2 = -1, advancerCycle = 0;
  int32_t bookmarks[9][2] = {{448, 1600},  {1024, 1600}, {1728, 1600}, {448, 1088}, {1024, 1088},
                             {1728, 1088}, {448, 576},   {1024, 576},  {1728, 576}};
  std::vector<uint32_t> groups[10];
  std::optional<int32_t> groupCount[10];  // the stored count; unset: the ids' number
};

Bytes ControlRecordBytes(const ControlRecord& control);

}  // namespace mkdata
