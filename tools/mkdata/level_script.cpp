/*
 * Turns a level description into the bytes of a script: a short head, the fixed-size level header,
 * then the records in the order given. The header is filled as an array of 32-bit values and
 * patched afterwards where single bytes are needed. Each record's variant type selects its tag and
 * fields.
 */
#include "mkdata/level_script.h"

namespace mkdata {

Bytes LevelHeaderBytes(const LevelHeaderDesc& h) {
  std::array<int32_t, kLevelHeaderBytes / 4> values{};
  auto triple = [&](int first, const std::array<int32_t, 3>& v) {
    for (int side = 0; side < 3; ++side) values[first + side] = v[side];
  };
  triple(0, h.credits);
  triple(3, h.bombers);
  triple(6, h.meteors);
  triple(9, h.carryAlls);
  triple(12, h.triplers);
  triple(15, h.fighters);
  triple(29, h.advancerRate);
  triple(32, h.noAdvancer);
  triple(35, h.research);
  values[62] = h.terrainSet;
  values[63] = h.countdownActive;
  values[64] = h.countdownMinutes;
  values[65] = h.countdownOutcome;
  ByteWriter w;
  for (int32_t v : values) w.I32(v);
  // Patching has to wait for the finished bytes, as the switches are single bytes: side 1, switch
  // 3 lands at 84 + 10 + 3 = 97.
  Bytes bytes = w.Take();
  // The switch bytes overlay values 21..25.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 10; ++i) bytes[84 + 10 * side + i] = h.switches[side][i];
  return bytes;
}

Bytes LevelScriptBytes(const LevelScriptDesc& s) {
  ByteWriter w;
  w.U16(s.schema).U16(s.magic).I32(s.level).Append(LevelHeaderBytes(s.header));
  for (const ScriptRecord& record : s.records) {
    if (const auto* b = std::get_if<ScriptBuilding>(&record)) {
      w.I32(kScriptTagBuilding).I32(b->kind).I32(b->level);
      // All five kinds come before the five upgrade values, slot by slot in the same order.
      for (int32_t kind : b->slotKinds) w.I32(kind);
      for (int32_t allowed : b->slotUpgrades) w.I32(allowed);
      w.I32(b->hitPoints).I32(b->side).I32(b->satelliteProtection).I32(b->tileX).I32(b->tileY);
      // With its tag, a building takes 76 bytes from schema 4 on and 72 before.
      if (s.schema >= 4) w.I32(b->hitPercent);
    } else if (const auto* u = std::get_if<ScriptUnit>(&record)) {
      w.I32(kScriptTagUnit).I32(u->kind).I32(u->side).I32(u->x).I32(u->y);
    } else {
      w.I32(std::get<ScriptOtherTag>(record).tag);
    }
  }
  if (s.endTag) w.I32(kScriptTagEnd);
  return w.Take();
}

}  // namespace mkdata
