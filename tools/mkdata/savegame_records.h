// Class blocks of the savegame body, written field by field as the game stores them (the
// announcement list with its rows, the side panel, the player control, the statistics), and the
// whole body.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// The side panel's record: schema 2, magic 0x41C2, tactic, tactic time, strike cooldown and
// ten strike counters (int32).
struct PanelRecord {
  int32_t tactic = 0, tacticTime = 0, cooldown = 0;
  std::array<int32_t, 10> stock = {};
};
Bytes PanelRecordBytes(const PanelRecord& panel);

// The statistics record: schema 1, magic 0x18C7, 30 int32 counters and a spare int32.
Bytes StatisticRecordBytes(const std::array<int32_t, 30>& counters);

// The count a body writes unless one is given: the number of values or records.
constexpr int32_t kCountFromRecords = INT32_MIN;

// One side's object table in a savegame body: the int32 count (the highest present slot + 1
// unless given), then per slot byte 0, or byte 1 and the object's record.
struct SavegameTable {
  int32_t count = kCountFromRecords;
  std::vector<std::pair<int, Bytes>> objects;  // slot and record, in any order
};

// The savegame body: uint16 schema 1, magic 0x5A10; int32 level, shared random position,
// new-game mark; byte state changed; int32 minimap style, minimap blink, countdown minutes,
// seconds; byte countdown fired; int32 carrier pack counter; per side int32 credits, research,
// wind-trap power and the slot serials (1000 unit, 300 building, 500 bullet, 30 air-unit
// bytes); per side the lost-Advancer columns, then rows (int32 count, int32 values); the map
// block; the panels, controls and statistics of players 0, 1, 2; the campaign progress; tag
// "P2v3"; the announcement lists; "aS2n"; the crater grid row by row (16384 bytes, y outer);
// the unit tables of sides 0, 1, 2 (1000 slots); "Ua63"; the building tables (300); "B17u";
// the bullet tables (500); the air-unit tables (30); int32 n and n crater records; int32 n and
// n cloud records; "Checksum". Tags are archive strings.
struct SavegameBodyRecord {
  static constexpr int kUnitSlots = 1000, kBuildingSlots = 300, kBulletSlots = 500, kAirSlots = 30;
  static constexpr int kSerialBytes = kUnitSlots + kBuildingSlots + kBulletSlots + kAirSlots;

  uint16_t magic = 0x5A10;
  int32_t level = 2, syncRandom = 0, newGameMark = 1;
  uint8_t stateChanged = 1;
  int32_t minimapStyle = 0, minimapBlink = 0, countdownMinutes = 0, countdownSeconds = 0;
  uint8_t countdownFired = 0;
  int32_t carrierPackCounter = 0;
  std::array<int32_t, 3> credits = {}, research = {}, windTrapPower = {};
  // Unit serials first, then building, bullet and air-unit serials.
  std::array<Bytes, 3> serials = {Bytes(kSerialBytes), Bytes(kSerialBytes), Bytes(kSerialBytes)};
  std::array<std::vector<int32_t>, 3> lossX, lossY;
  int32_t lossCount = kCountFromRecords;  // when given, every list's count (the values follow)
  Bytes map;
  std::array<Bytes, 3> panels, controls, statistics;
  Bytes progress;
  std::vector<Bytes> announcements;  // of players 0 to the last one saved
  std::array<std::string, 5> tags = {"P2v3", "aS2n", "Ua63", "B17u", "Checksum"};
  Bytes craterRows = Bytes(16384);
  std::array<SavegameTable, 3> units, buildings, bullets, airUnits;
  std::vector<Bytes> craters, clouds;
  int32_t craterCount = kCountFromRecords, cloudCount = kCountFromRecords;
};
Bytes SavegameBodyBytes(const SavegameBodyRecord& body);

// A slot's index file: uint16 version (2; 1 keeps the thumbnail column by column), magic 485,
// uint32 byte sum of the data file, archive strings name, time, date, day and time, uint32
// pixel format (1 RGB555, 2 RGB565), 160 x 120 uint16 thumbnail pixels.
struct SavegameInfoRecord {
  uint16_t version = 2, magic = 485;
  uint32_t byteSum = 0;
  std::string name = "Saved", time = "12:00:00", date = "Jan 01, 2024", dayTime = "Mon 12:00";
  uint32_t pixelFormat = 2;
  std::vector<uint16_t> thumbnail = std::vector<uint16_t>(160 * 120);
};
Bytes SavegameInfoBytes(const SavegameInfoRecord& info);
// The byte sum an index file stores: the data file's bytes added modulo 2^32.
uint32_t ByteSum(const Bytes& bytes);

// A body of a small world on level 2's synthetic map: a Light Panzer, a Light Factory, a
// panzer shot and a Bomber of side 0, a crater, a cloud, a lost Advancer of side 1, strikes,
// statistics and a moved first bookmark of side 0 and an announcement row.
SavegameBodyRecord SmallSavegameBody();

}  // namespace mkdata
