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

}  // namespace mkdata
