/*
 * Builds a savegame's body and its index file by appending fields in a fixed order, so the order
 * of the writer calls is itself the format. Smaller blocks such as panels, controls and object
 * records are turned into bytes first and stored in the body record, which SavegameBodyBytes then
 * joins without looking inside them. Several stored counts can be set apart from the data that
 * follows, so a caller can build files whose counts and contents disagree.
 */
#include "mkdata/savegame_records.h"

#include <algorithm>

#include "mkdata/building_record.h"
#include "mkdata/level_map.h"
#include "mkdata/settings_files.h"
#include "mkdata/shot_records.h"
#include "mkdata/synthetic_levels.h"
#include "mkdata/ufo_record.h"
#include "mkdata/unit_record.h"

namespace mkdata {

void ArchiveString(ByteWriter& w, const std::string& text) {
  // A length of 255 already needs the long form, because 0xFF in the first byte is the mark for
  // it: 254 bytes store 0xFE alone, 255 bytes store 0xFF and then a 16-bit 255.
  if (text.size() < 0xFF) {
    w.U8(static_cast<uint8_t>(text.size()));
  } else {
    w.U8(0xFF).U16(static_cast<uint16_t>(text.size()));
  }
  w.Text(text);
}

Bytes AnnouncementListBytes(const AnnouncementListRecord& list) {
  ByteWriter w;
  w.U16(1).U16(list.magic).I32(list.lastX).I32(list.lastY);
  // Any negative count falls back to the number of rows, so a negative count can't be stored here,
  // unlike in the body's lists, whose mark is INT32_MIN.
  w.I32(list.count >= 0 ? list.count : static_cast<int32_t>(list.rows.size()));
  for (const AnnouncementRowRecord& row : list.rows) {
    w.U16(row.schema).U16(row.magic);
    ArchiveString(w, row.text);
    w.I32(row.x).I32(row.y).I32(row.lifetime).I32(row.pendingMove);
    // Decided per row, so one list can mix rows with and without the picture.
    if (row.schema >= 2) w.I32(row.picture);
  }
  return w.Take();
}

Bytes ControlRecordBytes(const ControlRecord& control) {
  ByteWriter w;
  w.U16(control.schema).U16(control.magic);
  w.I32(control.tabCycle).I32(control.reserved1).I32(control.reserved2).I32(control.advancerCycle);
  for (const int32_t(&bookmark)[2] : control.bookmarks) w.I32(bookmark[0]).I32(bookmark[1]);
  for (int g = 0; g < 10; ++g) {
    const std::vector<uint32_t>& ids = control.groups[g];
    // An optional instead of a marker value leaves every int32 free to be stored, negative ones
    // too. The ids below are written in full whatever the count says.
    w.I32(control.groupCount[g].value_or(static_cast<int32_t>(ids.size())));
    for (uint32_t id : ids) w.U32(id);
  }
  return w.Take();
}

Bytes PanelRecordBytes(const PanelRecord& panel) {
  ByteWriter w;
  w.U16(2).U16(0x41C2).I32(panel.tactic).I32(panel.tacticTime).I32(panel.cooldown);
  for (const int32_t counter : panel.stock) w.I32(counter);
  return w.Take();
}

Bytes StatisticRecordBytes(const std::array<int32_t, 30>& counters) {
  ByteWriter w;
  w.U16(1).U16(0x18C7);
  for (const int32_t counter : counters) w.I32(counter);
  w.I32(0);
  return w.Take();
}

namespace {

// The count is the highest used slot + 1, not the number of objects: records in slots 0 and 7 give
// 8, an empty table gives 0. It doesn't shorten the table, since a presence byte follows for each
// of the slots. A record whose slot lies past the last one still raises the count but is not
// written, and of two records for one slot the first is taken.
void Table(ByteWriter& w, const SavegameTable& table, int slots) {
  int32_t count = 0;
  for (const auto& [slot, record] : table.objects) count = std::max(count, slot + 1);
  w.I32(table.count != kCountFromRecords ? table.count : count);
  for (int slot = 0; slot < slots; ++slot) {
    const auto at = std::find_if(table.objects.begin(), table.objects.end(),
                                 [slot](const auto& entry) { return entry.first == slot; });
    if (at == table.objects.end()) {
      w.U8(0);
    } else {
      w.U8(1).Append(at->second);
    }
  }
}

void List(ByteWriter& w, const std::vector<int32_t>& values, int32_t count) {
  w.I32(count != kCountFromRecords ? count : static_cast<int32_t>(values.size()));
  for (const int32_t v : values) w.I32(v);
}

void Records(ByteWriter& w, const std::vector<Bytes>& records, int32_t count) {
  w.I32(count != kCountFromRecords ? count : static_cast<int32_t>(records.size()));
  for (const Bytes& record : records) w.Append(record);
}

}  // namespace

Bytes SavegameBodyBytes(const SavegameBodyRecord& b) {
  ByteWriter w;
  w.U16(1).U16(b.magic).I32(b.level).I32(b.syncRandom).I32(b.newGameMark).U8(b.stateChanged);
  w.I32(b.minimapStyle).I32(b.minimapBlink).I32(b.countdownMinutes).I32(b.countdownSeconds);
  w.U8(b.countdownFired).I32(b.carrierPackCounter);
  for (int side = 0; side < 3; ++side) {
    w.I32(b.credits[side]).I32(b.research[side]).I32(b.windTrapPower[side]);
    // Goes in without a length, so it has to be exactly kSerialBytes (1830) long; another size
    // would shift every field after it.
    w.Append(b.serials[side]);
  }
  for (int side = 0; side < 3; ++side) {
    List(w, b.lossX[side], b.lossCount);
    List(w, b.lossY[side], b.lossCount);
  }
  w.Append(b.map);
  for (const Bytes& panel : b.panels) w.Append(panel);
  for (const Bytes& control : b.controls) w.Append(control);
  for (const Bytes& statistic : b.statistics) w.Append(statistic);
  w.Append(b.progress);
  ArchiveString(w, b.tags[0]);
  // The number of lists is not written, only the lists themselves, with the next tag straight
  // after the last one.
  for (const Bytes& list : b.announcements) w.Append(list);
  ArchiveString(w, b.tags[1]);
  w.Append(b.craterRows);
  for (const SavegameTable& table : b.units) Table(w, table, SavegameBodyRecord::kUnitSlots);
  ArchiveString(w, b.tags[2]);
  for (const SavegameTable& table : b.buildings)
    Table(w, table, SavegameBodyRecord::kBuildingSlots);
  ArchiveString(w, b.tags[3]);
  for (const SavegameTable& table : b.bullets) Table(w, table, SavegameBodyRecord::kBulletSlots);
  for (const SavegameTable& table : b.airUnits) Table(w, table, SavegameBodyRecord::kAirSlots);
  Records(w, b.craters, b.craterCount);
  Records(w, b.clouds, b.cloudCount);
  ArchiveString(w, b.tags[4]);
  return w.Take();
}

// The byte sum is written as given, so the caller fills it from ByteSum over the finished data
// file. The thumbnail's length is neither stored nor checked; a vector of another size than 160 x
// 120 changes the file's length.
Bytes SavegameInfoBytes(const SavegameInfoRecord& info) {
  ByteWriter w;
  w.U16(info.version).U16(info.magic).U32(info.byteSum);
  for (const std::string* text : {&info.name, &info.time, &info.date, &info.dayTime})
    ArchiveString(w, *text);
  w.U32(info.pixelFormat);
  for (const uint16_t pixel : info.thumbnail) w.U16(pixel);
  return w.Take();
}

uint32_t ByteSum(const Bytes& bytes) {
  uint32_t sum = 0;
  for (const uint8_t b : bytes) sum += b;
  return sum;
}

// Starts from the record's defaults and puts one object or value into most sections, so that a
// reader meets filled as well as empty slots and sides.
SavegameBodyRecord SmallSavegameBody() {
  SavegameBodyRecord b;
  b.level = 2;
  b.credits = {1500, 1500, 0};
  b.research = {0, 0, 10};
  // The map index has to agree with the level number set above.
  b.map = MapFileBytes(SyntheticLevelMap(SyntheticLevels()[2]));
  PanelRecord blue;
  blue.stock[0] = 2;
  b.panels = {PanelRecordBytes(blue), PanelRecordBytes({}), PanelRecordBytes({})};
  ControlRecord blueControl;
  blueControl.bookmarks[0][0] = 96;
  blueControl.bookmarks[0][1] = 160;
  b.controls = {ControlRecordBytes(blueControl), ControlRecordBytes({}), ControlRecordBytes({})};
  std::array<int32_t, 30> counters = {};
  counters[2] = 4;
  b.statistics = {StatisticRecordBytes(counters), StatisticRecordBytes({}),
                  StatisticRecordBytes({})};
  std::array<uint8_t, 50> states = {};
  states[1] = states[2] = states[9] = 2;
  b.progress = ProgressFileBytes(states);
  AnnouncementListRecord list;
  list.rows.push_back(AnnouncementRowRecord{});
  list.rows.back().text = "row";
  b.announcements = {AnnouncementListBytes(list)};
  // Row 5, column 3 of a grid 128 cells wide, which is byte 643 of the 16384.
  b.craterRows[5 * 128 + 3] = 1;
  b.serials[0][0] = 1;
  // Building serials start right after the 1000 unit serials, so this is building slot 0.
  b.serials[0][SavegameBodyRecord::kUnitSlots] = 1;
  b.units[0].objects.push_back({0, UnitRecordBytes({})});
  b.buildings[0].objects.push_back({0, BuildingRecordBytes({})});
  b.bullets[0].objects.push_back({0, BulletRecordBytes({})});
  b.airUnits[0].objects.push_back({0, UfoRecordBytes({})});
  // The columns and rows are separate lists paired by position; together these two give one loss
  // at column 7, row 9.
  b.lossX[1] = {7};
  b.lossY[1] = {9};
  b.craters = {CraterRecordBytes({})};
  b.clouds = {CloudRecordBytes({})};
  return b;
}

}  // namespace mkdata
