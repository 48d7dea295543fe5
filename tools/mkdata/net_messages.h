// Network messages as the peer sends them, written bit by bit from the protocol's description
// (least significant bit first; stream bit b is bit b % 8 of byte b / 8): the host's snapshot
// parts with their records, the client's Orders message and the lobby message. Tests build
// hostile and golden messages with them; the fuzz seeds are written with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

class BitWriter {
 public:
  // The low n bits of the value (n 0..32).
  BitWriter& Put(uint32_t value, int n);
  // The characters and a 0 byte.
  BitWriter& Text(const std::string& text);
  int Position() const { return pos_; }
  // The bytes as a message goes on the wire: position / 8 + 1 of them.
  Bytes Take() const;

 private:
  Bytes bytes_;
  int pos_ = 0;
};

// ---- Snapshot (message kind 0) ----

struct NetBuildingRecord {
  uint32_t kind = 0, id = 0, tileX = 0, tileY = 0, side = 0;
};
struct NetUnitRecord {
  uint32_t type = 0, id = 0, side = 0, tileX = 0, tileY = 0, cellX = 0, cellY = 0;
  bool hasChassis = false;
  uint32_t steps[4] = {};  // next x, next y, after-next x, after-next y
  uint32_t destTileX = 0, destTileY = 0, moveSeconds = 0, moveTick = 0;
  bool lineMove = false;
  bool hasTurret = false;
  uint32_t turretHeading = 0;
  uint32_t owningBuilding = 0;  // written for types 109-113 with a turret
};
struct NetUfoRecord {
  uint32_t kind = 0, low16 = 0, targetX = 0, targetY = 0, startX = 0, startY = 0, side = 0;
  uint32_t launchSeconds = 0, launchTick = 0;
};
struct NetBulletRecord {
  uint32_t kind = 0, side = 0;
  int32_t startX = 0, startY = 0, endX = 0, endY = 0;  // signed 16 bits each
  uint32_t low16 = 0, damage = 0, launchSeconds = 0, launchTick = 0;
  // Extras, by kind: target (1, 10, 19-21, 31), variant (2: 5 bits, 18: 2 bits), speed (13,
  // 14), picture (15, 16), ray sound (19-21).
  uint32_t target = 0, variant = 0, speed = 0, picture = 0, raySound = 0;
};

struct NetSnapshotPart {
  uint32_t sender = 0, seconds = 0, tick = 0;
  uint32_t set = 0, index = 0, parts = 1;
  std::vector<NetBuildingRecord> buildings;
  std::vector<NetUnitRecord> units;
  std::vector<NetUfoRecord> airUnits;
  std::vector<NetBulletRecord> bullets;
  // Counts written into the header in place of the lists' sizes, when set (>= 0).
  int buildingCount = -1, unitCount = -1, airCount = -1, bulletCount = -1;
};

void PutBuildingRecord(BitWriter& w, const NetBuildingRecord& r);
void PutUnitRecord(BitWriter& w, const NetUnitRecord& r);
void PutUfoRecord(BitWriter& w, const NetUfoRecord& r);
void PutBulletRecord(BitWriter& w, const NetBulletRecord& r);
Bytes SnapshotPartBytes(const NetSnapshotPart& part);

// ---- Orders (message kind 1) ----

// One entry of one of the ten lists (index 0 placement ... 9 production), as its fields in wire
// order with their widths.
struct NetOrderEntry {
  int list = 0;
  std::vector<std::pair<uint32_t, int>> fields;  // value, bits
};
// Helpers for the entries, fields in the wire order.
NetOrderEntry PlacementEntry(uint32_t tileX, uint32_t tileY, uint32_t side, uint32_t kind);
NetOrderEntry RallyEntry(uint32_t tileX, uint32_t tileY, uint32_t buildingId);
NetOrderEntry MoveEntry(uint32_t tileX, uint32_t tileY, const std::vector<uint32_t>& ids);
NetOrderEntry AttackEntry(uint32_t target, const std::vector<uint32_t>& ids);
NetOrderEntry ScatterEntry(const std::vector<uint32_t>& ids);
// list 5 capture, 6 repair, 7 upgrade
NetOrderEntry BuildingOrderEntry(int list, uint32_t unitId, uint32_t buildingId);
NetOrderEntry StrikeEntry(uint32_t x, uint32_t y, uint32_t kind);
NetOrderEntry ProductionEntry(uint32_t buildingId, uint32_t slot);
// Kind 1, the sender, then the ten lists with the entries in the order given per list.
Bytes OrdersBytes(uint32_t sender, const std::vector<NetOrderEntry>& entries);

// ---- Lobby (message kind 2) ----

struct NetLobbySide {
  uint32_t credits = 0, research = 0;
  uint32_t stocks[5] = {};  // header values [3 + p], [6 + p], [9 + p], [12 + p], [15 + p]
  bool switches[5] = {};
};
struct NetLobbyMessage {
  uint32_t sender = 0;
  bool withFile = false;
  std::string fileName;
  Bytes fileBytes;
  int fileSize = -1;  // written in place of the bytes' count, when set
  uint32_t version[2] = {1, 5};
  bool start = false;
  NetLobbySide sides[2];  // both with start, else only the sender's
  std::string levelPath;
  std::vector<std::string> chat;
};
Bytes LobbyBytes(const NetLobbyMessage& message);

// ---- Control messages (kinds 3, 4, 5) ----

Bytes TextBytes(uint32_t sender, const std::string& text);
// kind 4 pause or 5 host wait
Bytes ControlBytes(uint32_t kind, uint32_t sender, bool flag);

}  // namespace mkdata
