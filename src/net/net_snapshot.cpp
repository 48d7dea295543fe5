/*
 * Turns the battlefield into a numbered set of snapshot messages and applies such a set on the
 * other machine. BuildSnapshot walks the registries and lets SnapshotWriter spread the records
 * over as many parts as they need, and SendSnapshot sends the parts in order. ApplySnapshotPart
 * parses a part completely, checks its place in the set and only then changes objects; after the
 * last part it removes what the set did not confirm. g_ReceivedSet carries the progress from one
 * call to the next, so parts must be applied in order of arrival.
 */
#include "net/net_snapshot.h"

#include <cstdint>

#include "app/globals.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/net_records.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "frontend/statistic.h"
#include "net/net_message.h"
#include "platform/system/log.h"

namespace {

// The record groups in their stream order, with the header field that counts them, the most a
// field holds and the largest record of the group.
enum Group { kBuildings, kUnits, kAirUnits, kBullets, kGroups };
struct GroupInfo {
  int field;
  int limit;
  int maxBits;
};
// Rows follow the order of Group, which indexes them. The limits are the largest values the header
// widths hold: 9 bits give 511, 12 give 4095 and 6 give 63.
constexpr GroupInfo kGroupInfo[kGroups] = {
    {kNetFieldBuildingCount, 511, kBuildingNetBits},
    {kNetFieldUnitCount, 4095, kUnitNetMaxBits},
    {kNetFieldAirCount, 63, kUfoNetBits},
    {kNetFieldBulletCount, 511, kBulletNetMaxBits},
};
// The last bit a sent message may hold: it goes as write position / 8 + 1 bytes.
constexpr int kLastSendableBit = kNetPayloadBits - 1;

// Wraps from 65535 to 0, which does no harm because the receiver compares set numbers only for
// equality.
uint16_t g_SnapshotSetsSent = 0;

// The set being received.
struct ReceivedSet {
  bool open = false;  // every part so far arrived in order and parsed
  uint32_t set = 0;
  uint32_t parts = 0;
  // The index the next part must have.
  uint32_t nextPart = 0;
};
ReceivedSet g_ReceivedSet;

class SnapshotWriter {
 public:
  SnapshotWriter(const CGameTime& time, int sender, uint32_t set)
      : time_(time), sender_(sender), set_(set) {
    Begin();
  }
  // Makes room for one record of the group, in a new part when this one is full.
  CNetMessage& Room(Group group) {
    // The size of a record is not known before it is written, so the group's largest is reserved
    // and a record is not split between parts. A part may fill up to position 159999, which Send
    // turns into exactly 20000 bytes. The 512th building starts a new part even when there is
    // space.
    if (counts_[group] >= kGroupInfo[group].limit ||
        parts_.back()->m_WritePos + kGroupInfo[group].maxBits > kLastSendableBit) {
      Finish();
      Begin();
    }
    return *parts_.back();
  }
  void Count(Group group) { ++counts_[group]; }
  std::vector<std::unique_ptr<CNetMessage>> Take() {
    Finish();
    for (auto& part : parts_) {
      // Send derives the length from the write position, so it must return to the end once the
      // part count has been written over the placeholder.
      const int end = part->m_WritePos;
      part->m_WritePos = kNetSnapshotBody + kSnapshotSetBits + kSnapshotPartBits;
      part->PutBits(static_cast<uint32_t>(parts_.size()), kSnapshotPartBits);
      part->m_WritePos = end;
    }
    return std::move(parts_);
  }

 private:
  void Begin() {
    auto part = std::make_unique<CNetMessage>();
    part->BeginSnapshot(time_);
    part->SetHeaderField(kNetFieldSender, static_cast<uint32_t>(sender_));
    part->PutBits(set_, kSnapshotSetBits);
    // Taken before the part joins the list, so the first part gets index 0.
    part->PutBits(static_cast<uint32_t>(parts_.size()), kSnapshotPartBits);
    part->PutBits(0, kSnapshotPartBits);  // the count, once known
    parts_.push_back(std::move(part));
    for (int& c : counts_) c = 0;
  }
  void Finish() {
    for (int g = 0; g < kGroups; ++g)
      parts_.back()->SetHeaderField(kGroupInfo[g].field, static_cast<uint32_t>(counts_[g]));
  }

  CGameTime time_;
  int sender_;
  uint32_t set_;
  std::vector<std::unique_ptr<CNetMessage>> parts_;
  int counts_[kGroups] = {};
};

// The records of one part, parsed whole before anything is carried out.
struct PartRecords {
  std::vector<BuildingNetRecord> buildings;
  std::vector<UnitNetRecord> units;
  std::vector<UfoNetRecord> airUnits;
  std::vector<BulletNetRecord> bullets;
};

template <class Record, class Parse>
bool ParseGroup(CNetMessage& m, int count, std::vector<Record>* out, Parse parse) {
  // The count comes from a header field of at most 12 bits, so this makes no more than 4095
  // records.
  out->resize(static_cast<size_t>(count));
  for (Record& r : *out)
    if (!parse(m, &r)) return false;
  return true;
}

bool ParsePart(CNetMessage& m, PartRecords* p) {
  // The groups are read in the order BuildSnapshot writes them, and && stops at the first one that
  // fails.
  return ParseGroup(m, static_cast<int>(m.GetHeaderField(kNetFieldBuildingCount)), &p->buildings,
                    ParseBuildingNet) &&
         ParseGroup(m, static_cast<int>(m.GetHeaderField(kNetFieldUnitCount)), &p->units,
                    ParseUnitNet) &&
         ParseGroup(m, static_cast<int>(m.GetHeaderField(kNetFieldAirCount)), &p->airUnits,
                    ParseUfoNet) &&
         ParseGroup(m, static_cast<int>(m.GetHeaderField(kNetFieldBulletCount)), &p->bullets,
                    ParseBulletNet);
}

void ClearConfirmedMarks() {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (CUnit* u = g_Units[side][i]) u->m_NetConfirm = 0;
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (CBuilding* b = g_Buildings[side][i]) b->m_Confirmed = 0;
    for (int i = 0; i < g_AirUnitCount[side]; ++i)
      if (CUfo* u = g_AirUnits[side][i]) u->m_Confirmed = 0;
  }
}

// What the host no longer has goes on the client too.
void RemoveUnconfirmed() {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < g_UnitCount[side]; ++i) {
      CUnit* u = g_Units[side][i];
      // Dying units are left out of snapshots by BuildSnapshot, so a missing confirmation says
      // nothing about them.
      if (!u || u->m_NetConfirm || u->m_Dying) continue;
      u->m_Dying = 1;
      // When Destroy gives false, the loss is counted and the unit leaves the registry here.
      if (!u->Destroy()) {
        RaiseStatistic(side, kCounterUnitsLost);
        RemoveUnit(side, i);
      }
    }
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (CBuilding* b = g_Buildings[side][i]; b && !b->m_Destroyed && !b->m_Confirmed)
        b->Destroy();
    for (int i = 0; i < g_AirUnitCount[side]; ++i)
      if (CUfo* u = g_AirUnits[side][i]; u && !u->m_Confirmed) u->m_HitPoints = 0;
  }
}

}  // namespace

std::vector<std::unique_ptr<CNetMessage>> BuildSnapshot(const CGameTime& time, int sender) {
  SnapshotWriter w(time, sender, g_SnapshotSetsSent++);
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (const CBuilding* b = g_Buildings[side][i]; b && !b->m_Destroyed) {
        b->WriteNet(w.Room(kBuildings));
        w.Count(kBuildings);
      }
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (CUnit* u = g_Units[side][i]; u && !u->m_Dying) {
        u->WriteNet(w.Room(kUnits));
        w.Count(kUnits);
      }
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_AirUnitCount[side]; ++i)
      if (const CUfo* u = g_AirUnits[side][i]; u && u->WriteNet(w.Room(kAirUnits)))
        w.Count(kAirUnits);
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_BulletCount[side]; ++i) {
      CBullet* b = g_Bullets[side][i];
      // Leaving out a bullet does not delete it on the client, since RemoveUnconfirmed does not
      // look at bullets; leaving out a live building or unit would.
      if (!b || IsLocalBulletKind(b->m_Kind) || b->m_Sent > 0) continue;
      if (b->WriteNet(w.Room(kBullets))) w.Count(kBullets);
    }
  return w.Take();
}

bool SendSnapshot() {
  for (auto& part : BuildSnapshot(g_GameTime, g_LocalPlayer))
    if (!part->Send()) return false;
  return true;
}

bool ApplySnapshotPart(CNetMessage& m) {
  m.m_ReadPos = kNetSnapshotBody;
  const uint32_t set = m.GetBits(kSnapshotSetBits);
  const uint32_t index = m.GetBits(kSnapshotPartBits);
  const uint32_t parts = m.GetBits(kSnapshotPartBits);
  PartRecords records;
  // Nothing has been changed yet at this point, so a part that fails is dropped without being half
  // applied.
  if (m.Overrun() || parts == 0 || index >= parts || !ParsePart(m, &records)) {
    platform::LogLine("net", "a snapshot part that does not parse is dropped");
    g_ReceivedSet.open = false;
    return false;
  }
  // Part 0 starts a new set whatever became of the last one. If part 2 of 3 follows part 0
  // directly, it is dropped and the set closed, and a late part 1 is dropped as well.
  if (index == 0) {
    g_ReceivedSet = {true, set, parts, 0};
  } else if (!g_ReceivedSet.open || set != g_ReceivedSet.set || parts != g_ReceivedSet.parts ||
             index != g_ReceivedSet.nextPart) {
    platform::LogLine("net", "snapshot part %u of %u out of its set is dropped", index, parts);
    g_ReceivedSet.open = false;
    return false;
  }
  // Cleared only at the start, so that the marks gather over all parts of the set.
  if (index == 0) ClearConfirmedMarks();
  for (const BuildingNetRecord& r : records.buildings) ApplyBuildingNet(r);
  for (const UnitNetRecord& r : records.units) ApplyUnitNet(r);
  for (const UfoNetRecord& r : records.airUnits) ApplyUfoNet(r);
  for (const BulletNetRecord& r : records.bullets) ApplyBulletNet(r);
  // With 3 parts, index 2 raises nextPart to 3 and completes the set; a single part completes it
  // at once. Removing any earlier would delete objects whose records are still to come.
  if (++g_ReceivedSet.nextPart == parts) {
    g_ReceivedSet.open = false;
    RemoveUnconfirmed();
  }
  return true;
}
