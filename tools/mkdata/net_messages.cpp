/*
 * Builds network messages as streams of bit fields packed without padding between them. Each
 * message starts with a 4-bit kind and a 3-bit sender, followed by a body whose optional parts are
 * announced by flag bits or counts. Orders are first gathered as lists of value and width pairs,
 * then written out by list number. Since no field is aligned, a changed width or order shifts
 * everything behind it.
 */
#include "mkdata/net_messages.h"

namespace mkdata {

// Writes the low n bits of the value, lowest bit first, filling each byte from bit 0 up; n must
// not exceed 32, the width of the value. Kind 1 in 4 bits and sender 2 in 3 bits make the byte
// 0x21.
BitWriter& BitWriter::Put(uint32_t value, int n) {
  for (int i = 0; i < n; ++i, ++pos_) {
    if (static_cast<size_t>(pos_ / 8) >= bytes_.size()) bytes_.push_back(0);
    const uint8_t mask = static_cast<uint8_t>(1u << (pos_ % 8));
    if ((value >> i) & 1u)
      bytes_[static_cast<size_t>(pos_ / 8)] |= mask;
    else
      bytes_[static_cast<size_t>(pos_ / 8)] &= static_cast<uint8_t>(~mask);
  }
  return *this;
}

// The text starts at the current bit, not at a byte boundary, and a zero byte ends it.
BitWriter& BitWriter::Text(const std::string& text) {
  for (char c : text) Put(static_cast<uint8_t>(c), 8);
  return Put(0, 8);
}

// The length is the bit count / 8 + 1, so a stream ending on a byte boundary gets an extra zero
// byte: 16 and 17 bits both give 3 bytes. The writer itself is left unchanged.
Bytes BitWriter::Take() const {
  Bytes out = bytes_;
  out.resize(static_cast<size_t>(pos_ / 8 + 1), 0);
  return out;
}

// ---- Snapshot ----

void PutBuildingRecord(BitWriter& w, const NetBuildingRecord& r) {
  w.Put(r.kind, 7).Put(r.id, 32).Put(r.tileX, 8).Put(r.tileY, 8).Put(r.side, 2);
}

// The two flags tell which optional parts follow, so a unit without chassis or turret takes only
// the fixed fields and two zero bits.
void PutUnitRecord(BitWriter& w, const NetUnitRecord& r) {
  w.Put(r.type, 16).Put(r.id, 32).Put(r.side, 2).Put(r.tileX, 7).Put(r.tileY, 7);
  w.Put(r.cellX, 7).Put(r.cellY, 7).Put(r.hasChassis, 1);
  if (r.hasChassis) {
    for (uint32_t step : r.steps) w.Put(step, 2);
    w.Put(r.destTileX, 7).Put(r.destTileY, 7).Put(r.moveSeconds, 32).Put(r.moveTick, 6);
    w.Put(r.lineMove, 1);
  }
  w.Put(r.hasTurret, 1);
  if (r.hasTurret) {
    w.Put(r.turretHeading, 5);
    // Only these types carry the extra id, and no flag marks it: a reader has to know the range
    // from the type field.
    if (r.type >= 109 && r.type <= 113) w.Put(r.owningBuilding, 32);
  }
}

void PutUfoRecord(BitWriter& w, const NetUfoRecord& r) {
  w.Put(r.kind, 8).Put(r.low16, 16).Put(r.targetX, 16).Put(r.targetY, 16);
  w.Put(r.startX, 16).Put(r.startY, 16).Put(r.side, 2).Put(r.launchSeconds, 32);
  w.Put(r.launchTick, 6);
}

void PutBulletRecord(BitWriter& w, const NetBulletRecord& r) {
  w.Put(r.kind, 6).Put(r.side, 2);
  // The cast keeps the low 16 bits of a negative coordinate, so -1 is written as 0xFFFF.
  for (int32_t v : {r.startX, r.startY, r.endX, r.endY}) w.Put(static_cast<uint32_t>(v), 16);
  w.Put(r.low16, 16).Put(r.damage, 16).Put(r.launchSeconds, 32).Put(r.launchTick, 6);
  // The tail depends on the kind alone and has no flag or length, so a reader needs the same table
  // to find the next record.
  switch (r.kind) {
    case 1:
    case 10:
    case 19:
    case 20:
    case 21:
    case 31:
      w.Put(r.target, 32);
      break;
    case 2:
      w.Put(r.variant, 5);
      break;
    case 13:
    case 14:
      w.Put(r.speed, 8);
      break;
    case 15:
    case 16:
      w.Put(r.picture, 7);
      break;
    case 18:
      w.Put(r.variant, 2);
      break;
    default:
      break;
  }
  // Kinds 19 to 21 also passed through the switch, so their tail is the 32-bit target and then
  // this bit.
  if (r.kind >= 19 && r.kind <= 21) w.Put(r.raySound, 1);
}

Bytes SnapshotPartBytes(const NetSnapshotPart& p) {
  // A negative count means the real size; any other value is written as it stands, even if it
  // differs from the number of records that follow.
  auto count = [](int given, size_t size) {
    return static_cast<uint32_t>(given >= 0 ? static_cast<size_t>(given) : size);
  };
  BitWriter w;
  // kind 0 (bits 0-3), sender 4-6, seconds 7-24, tick 25-30, units 31-42, buildings 43-51,
  // bullets 52-60, air units 61-66.
  w.Put(0, 4).Put(p.sender, 3).Put(p.seconds, 18).Put(p.tick, 6);
  w.Put(count(p.unitCount, p.units.size()), 12);
  w.Put(count(p.buildingCount, p.buildings.size()), 9);
  w.Put(count(p.bulletCount, p.bullets.size()), 9);
  w.Put(count(p.airCount, p.airUnits.size()), 6);
  // These fields bring the head to 99 bits, so a part without records is 13 bytes long.
  w.Put(p.set, 16).Put(p.index, 8).Put(p.parts, 8);
  // The records follow in another order than their counts: buildings before units, air units
  // before bullets.
  for (const NetBuildingRecord& r : p.buildings) PutBuildingRecord(w, r);
  for (const NetUnitRecord& r : p.units) PutUnitRecord(w, r);
  for (const NetUfoRecord& r : p.airUnits) PutUfoRecord(w, r);
  for (const NetBulletRecord& r : p.bullets) PutBulletRecord(w, r);
  return w.Take();
}

// ---- Orders ----

namespace {

NetOrderEntry Entry(int list, std::vector<std::pair<uint32_t, int>> fields) {
  return NetOrderEntry{list, std::move(fields)};
}

void AddIds(NetOrderEntry& e, const std::vector<uint32_t>& ids) {
  // Nine bits hold up to 511 ids; a larger count would lose its upper bits while all the ids were
  // still written.
  e.fields.emplace_back(static_cast<uint32_t>(ids.size()), 9);
  for (uint32_t id : ids) e.fields.emplace_back(id, 32);
}

}  // namespace

NetOrderEntry PlacementEntry(uint32_t tileX, uint32_t tileY, uint32_t side, uint32_t kind) {
  return Entry(0, {{tileX, 7}, {tileY, 7}, {side, 3}, {kind, 12}});
}

NetOrderEntry RallyEntry(uint32_t tileX, uint32_t tileY, uint32_t buildingId) {
  return Entry(1, {{tileX, 7}, {tileY, 7}, {buildingId, 32}});
}

NetOrderEntry MoveEntry(uint32_t tileX, uint32_t tileY, const std::vector<uint32_t>& ids) {
  NetOrderEntry e = Entry(2, {{tileX, 7}, {tileY, 7}});
  AddIds(e, ids);
  return e;
}

NetOrderEntry AttackEntry(uint32_t target, const std::vector<uint32_t>& ids) {
  NetOrderEntry e = Entry(3, {{target, 32}});
  AddIds(e, ids);
  return e;
}

NetOrderEntry ScatterEntry(const std::vector<uint32_t>& ids) {
  NetOrderEntry e = Entry(4, {});
  AddIds(e, ids);
  return e;
}

// The caller picks the list because this pair of ids is not tied to one; the other builders use
// lists 0 to 4, 8 and 9.
NetOrderEntry BuildingOrderEntry(int list, uint32_t unitId, uint32_t buildingId) {
  return Entry(list, {{unitId, 32}, {buildingId, 32}});
}

NetOrderEntry StrikeEntry(uint32_t x, uint32_t y, uint32_t kind) {
  return Entry(8, {{x, 14}, {y, 14}, {kind, 8}});
}

NetOrderEntry ProductionEntry(uint32_t buildingId, uint32_t slot) {
  return Entry(9, {{buildingId, 32}, {slot, 3}});
}

Bytes OrdersBytes(uint32_t sender, const std::vector<NetOrderEntry>& entries) {
  BitWriter w;
  w.Put(1, 4).Put(sender, 3);
  // Each entry is led by a 1 bit and each list is closed by a 0 bit, so empty lists still take one
  // bit and a message without entries has 7 + 10 = 17 bits. Entries keep their order within a
  // list, and one with a list number outside 0 to 9 is not written.
  for (int list = 0; list < 10; ++list) {
    for (const NetOrderEntry& e : entries) {
      if (e.list != list) continue;
      w.Put(1, 1);
      for (const auto& [value, bits] : e.fields) w.Put(value, bits);
    }
    w.Put(0, 1);
  }
  return w.Take();
}

// ---- Lobby ----

Bytes LobbyBytes(const NetLobbyMessage& m) {
  BitWriter w;
  w.Put(2, 4).Put(m.sender, 3).Put(m.withFile, 1);
  if (m.withFile) {
    w.Text(m.fileName);
    w.Put(
        static_cast<uint32_t>(m.fileSize >= 0 ? m.fileSize : static_cast<int>(m.fileBytes.size())),
        32);
    for (uint8_t b : m.fileBytes) w.Put(b, 8);
  }
  w.Put(m.version[0], 8).Put(m.version[1], 8).Put(m.start, 1);
  for (int p = 0; p < 2; ++p) {
    // Before the start a message carries only the sender's own side; with the start flag set it
    // carries both.
    if (!m.start && static_cast<uint32_t>(p) != m.sender) continue;
    const NetLobbySide& s = m.sides[p];
    w.Put(s.credits, 16).Put(s.research, 16);
    for (uint32_t stock : s.stocks) w.Put(stock, 8);
    for (bool on : s.switches) w.Put(on, 1);
  }
  w.Text(m.levelPath);
  for (const std::string& line : m.chat) w.Put(1, 1).Text(line);
  w.Put(0, 1);
  return w.Take();
}

Bytes TextBytes(uint32_t sender, const std::string& text) {
  BitWriter w;
  w.Put(3, 4).Put(sender, 3).Put(0, 1).Text(text);
  return w.Take();
}

Bytes ControlBytes(uint32_t kind, uint32_t sender, bool flag) {
  // Always 9 bits, hence 2 bytes: kind 5, sender 1 and a set flag give 0x15 0x01.
  BitWriter w;
  w.Put(kind, 4).Put(sender, 3).Put(0, 1).Put(flag, 1);
  return w.Take();
}

}  // namespace mkdata
