#include "mkdata/savegame_records.h"

namespace mkdata {

void ArchiveString(ByteWriter& w, const std::string& text) {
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
  w.I32(list.count >= 0 ? list.count : static_cast<int32_t>(list.rows.size()));
  for (const AnnouncementRowRecord& row : list.rows) {
    w.U16(row.schema).U16(row.magic);
    ArchiveString(w, row.text);
    w.I32(row.x).I32(row.y).I32(row.lifetime).I32(row.pendingMove);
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
    w.I32(control.groupCount[g].value_or(static_cast<int32_t>(ids.size())));
    for (uint32_t id : ids) w.U32(id);
  }
  return w.Take();
}

}  // namespace mkdata
