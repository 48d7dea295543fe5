// The records of world objects in the host's snapshot: buildings, units, air units and bullets,
// each written field by field into a network message with fixed widths and no tag. The writers
// are members of the object classes (CBuilding::WriteNet, CUnit::WriteNet, CUfo::WriteNet,
// CBullet::WriteNet); the readers here find the object a record names on the client and confirm
// it, re-create it, re-own it or create it.
//
// Reading is split in two so that a damaged message changes nothing: Parse* reads one record and
// checks every field (kinds, sides, slots and serials, tiles and footprints inside the map, step
// codes, ticks below 60, times not far ahead of this machine's clock, chassis and turret blocks
// as the type has them) and Apply* carries a checked record out.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/registry/object_id.h"

class CNetMessage;

// Record sizes in bits.
constexpr int kBuildingNetBits = 57;
constexpr int kUnitNetBaseBits = 80;     // neither chassis nor turret block
constexpr int kUnitNetChassisBits = 61;  // the chassis block
constexpr int kUnitNetTurretBits = 5;    // the turret heading
constexpr int kUnitNetOwnerBits = 32;    // the sentry under a gun top
// The largest record: chassis and turret (a gun top, with the owner, has no chassis: 117).
constexpr int kUnitNetMaxBits = kUnitNetBaseBits + kUnitNetChassisBits + kUnitNetTurretBits;
constexpr int kUfoNetBits = 128;
// Bullet coordinates are signed 16-bit values: bombs, missiles and meteors start outside the
// map, where the unsigned 12 bits of the original layout could not reach.
constexpr int kBulletCoordinateBits = 16;
constexpr int kBulletNetBaseBits = 6 + 2 + 4 * kBulletCoordinateBits + 16 + 16 + 32 + 6;
constexpr int kBulletNetMaxBits = kBulletNetBaseBits + 32 + 1;
// A time in a record may lie this far ahead of the reader's clock (the host runs ahead of the
// client by the link's delay); anything later would freeze the object until then.
constexpr int kNetTimeAheadSeconds = 120;
// Bullet coordinates may lie this far outside the map.
constexpr int kBulletNetMargin = 2048;

struct BuildingNetRecord {
  int32_t kind = 0;
  ObjectId id = 0;
  int32_t tileX = 0, tileY = 0;
  int32_t side = 0;
};

// The layout of a unit record (UnitNetRecord of the host's snapshot).
struct UnitNetRecord {
  int32_t type = 0;
  ObjectId id = 0;
  int32_t side = 0;
  int32_t tileX = 0, tileY = 0;  // the chassis' tile left, or the pixel position / 32
  int32_t cellX = 0, cellY = 0;  // the creation cell
  bool hasChassis = false;
  // CompareStep codes: tile left to claimed tile (x, y), claimed to reserved next tile (x, y).
  int32_t steps[4] = {};
  int32_t destTileX = 0, destTileY = 0;
  CGameTime moveTime;
  bool lineMove = false;
  bool hasTurret = false;
  int32_t turretHeading = 0;
  ObjectId owningBuilding = 0;  // gun tops only
};

struct UfoNetRecord {
  int32_t kind = 0;
  uint32_t low16 = 0;  // slot and reuse serial of the id
  int32_t targetX = 0, targetY = 0;
  int32_t startX = 0, startY = 0;  // not used by the reader
  int32_t side = 0;
  CGameTime launchTime;
};

struct BulletNetRecord {
  int32_t kind = 0;
  int32_t side = 0;
  int32_t startX = 0, startY = 0, endX = 0, endY = 0;
  uint32_t low16 = 0;
  int32_t damage = 0;
  CGameTime launchTime;
  // Extras by kind (see BulletNetExtras).
  ObjectId target = 0;
  int32_t variant = 0;
  int32_t speed = 0;
  int32_t picture = 0;
  bool raySound = false;
};

// The 2-bit step code from a to b: 0 equal, 1 when a < b, 2 when a > b.
int CompareStep(int a, int b);

// Bits of a bullet kind's extras.
int BulletNetExtraBits(int kind);
// Bullet kinds that never travel: the wreck smoke and the menus' decorative shots.
bool IsLocalBulletKind(int kind);

// Read one record. False when the message ended before the record did (its overrun flag is then
// set) or a field is out of range; the record is then not to be applied, and nothing of the rest
// of the message can be trusted.
bool ParseBuildingNet(CNetMessage& message, BuildingNetRecord* record);
bool ParseUnitNet(CNetMessage& message, UnitNetRecord* record);
bool ParseUfoNet(CNetMessage& message, UfoNetRecord* record);
bool ParseBulletNet(CNetMessage& message, BulletNetRecord* record);

// Carry out a parsed record on the client's world.
// A sentry in its slot with the record's id is confirmed, else created with that id (whatever
// stands in the slot removed). Another building: confirmed, or the building whose top-left tile
// is the record's (sides 0, 1, 2 in slot order) is handed over to the id's side with this id;
// nothing when none stands there.
void ApplyBuildingNet(const BuildingNetRecord& record);
// The unit with the id is updated, or whatever is in its slot removed and the unit created;
// confirmed; the chassis' tiles, destination, move time and fine path and the turret's heading
// come from the record.
void ApplyUnitNet(const UnitNetRecord& record);
// The air unit with the id is confirmed, or whatever is in its slot removed and the strike
// launched with the record's id and launch time.
void ApplyUfoNet(const UfoNetRecord& record);
// A bullet with the id is left alone; another one in its slot ends with its impact; then the
// bullet starts with the record's fields, extras and launch time.
void ApplyBulletNet(const BulletNetRecord& record);

// Parse and, when the record is sound, apply it; results are not used.
void ReadBuildingNet(CNetMessage& message);
void ReadUnitNet(CNetMessage& message);
void ReadUfoNet(CNetMessage& message);
void ReadBulletNet(CNetMessage& message);
