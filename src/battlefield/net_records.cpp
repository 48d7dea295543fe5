// Snapshot records: the writers of the four object classes and the client's readers.
//
// Building: kind 7, id 32, tile x 8, tile y 8, side 2.
// Unit: type 16, id 32, side 2, tile x 7, tile y 7, creation cell x 7, y 7, has chassis 1,
//   [chassis: four step codes of 2, destination tile x 7, y 7, move seconds 32, move tick 6,
//   line move 1], has turret 1, [turret heading 5, [gun tops: owning building 32]].
// Air unit: kind 8, id low 16, target x 16, target y 16, start x 16, start y 16, side 2,
//   launch seconds 32, launch tick 6.
// Bullet: kind 6, side 2, start x, start y, end x, end y (signed 16 each), id low 16, damage 16,
//   launch seconds 32, launch tick 6, then the kind's extras (BulletNetExtraBits).
#include "battlefield/net_records.h"

#include "app/globals.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/turret.h"
#include "battlefield/units/unit.h"
#include "ingame/announcements.h"
#include "net/net_message.h"
#include "platform/system/log.h"

namespace {

// Faults of the host's own world that the original told in a box are logged instead, and only
// the first few: a box every quarter second would stop both machines.
int g_RecordFaultLogs = 16;
// Each logged fault uses up one of the 16. Callers put this test last in their condition, so that
// only a real fault takes from the budget.
bool TakeFaultLog() {
  return g_RecordFaultLogs > 0 && g_RecordFaultLogs-- > 0;
}

bool InMapTiles(int x, int y) {
  return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight;
}

// A time a record may carry: a tick of the second, and not far ahead of this machine's clock.
bool AcceptableTime(uint32_t seconds, uint32_t tick) {
  // The tick travels in 6 bits, so 60..63 can arrive and are refused. Only the future is limited;
  // an old time is accepted.
  return tick < 60 && seconds <= static_cast<uint32_t>(g_GameTime.seconds) + kNetTimeAheadSeconds;
}

// The low 16 bits of a table object's id: a slot within the table and a serial a slot can have.
bool AcceptableLow16(uint32_t low16, int capacity) {
  // The lower ten bits are the slot and the upper six the serial: 3077 is 3 * 1024 + 5, so serial
  // 3 in slot 5. The appliers index their tables with this slot without another test.
  return static_cast<int>(low16 & 1023) < capacity &&
         static_cast<int>(low16 >> 10) <= kMaxObjectSerial;
}

// An id of the category for the side, naming a slot of its table.
bool AcceptableId(ObjectId id, int category, int side, int capacity) {
  // The id repeats the side that the record also sends on its own, and both must agree. Bits from
  // 25 upwards have to be zero.
  return ObjectIdCategory(id) == category && ObjectIdSide(id) == side && side >= 0 &&
         side < kMaxSides && AcceptableLow16(id & 0xFFFF, capacity) && (id >> 25) == 0;
}

// Turns a code from CompareStep back into a tile step. Code 3 gives 0 here, and ApplyUnitNet
// leaves the coordinate alone for it.
int StepDelta(int code) {
  return code == 1 ? 1 : code == 2 ? -1 : 0;
}

int Centre(int tile) {
  return tile * 32 + 16;
}

// Undoes the cut to 16 bits made by the bullet writer: 65520 becomes -16 again.
int32_t SignExtend16(uint32_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(v));
}

// Whether units of the type carry a turret, and its headings: what CUnitTurret::Init says for
// the type, asked once per type.
struct TurretOfType {
  bool known = false;
  bool has = false;
  int headings = 0;
};
// The row must be an element of kUnitTypeTable itself, not a copy, because its distance from the
// start of the table is the cache index. The returned reference points into static storage and
// stays valid.
const TurretOfType& TurretFor(const UnitTypeRow& row) {
  static TurretOfType cache[kUnitTypes];
  TurretOfType& entry = cache[&row - kUnitTypeTable];
  if (!entry.known) {
    CUnitTurret probe;
    entry.has = probe.Init(0, row.type);
    entry.headings = probe.m_Headings;
    entry.known = true;
  }
  return entry;
}

// The kind arrives as 6 bits and can be any number up to 63, so the range is tested here as well
// as the kinds that stay on their own machine.
bool BulletKindTravels(int kind) {
  switch (kind) {
    case 5:
    case 8:
    case 12:
    case 23:
      return false;  // no bullet of these kinds is ever made
    default:
      return kind >= kBulletMissile && kind <= kBulletRogonChain && !IsLocalBulletKind(kind);
  }
}

// The writer, the parser, the applier and BulletNetExtraBits all ask this function. Adding a kind
// therefore changes the record's length, and both machines must agree on it.
bool HasTargetExtra(int kind) {
  return kind == kBulletMissile || kind == kBulletSatelliteLaser || kind == kBulletRepairRay ||
         kind == kBulletUpgradeRay || kind == kBulletCaptureRay || kind == kBulletAdvancerGun;
}

// A range test, so it relies on the ray kinds having neighbouring numbers.
bool IsRayKind(int kind) {
  return kind >= kBulletRepairRay && kind <= kBulletCaptureRay;
}

// The picture travels in 7 bits and could reach 127; the parser lets only 0..16 through.
constexpr int kThrownTurretSets = 17;

}  // namespace

// Keeps only the direction from a to b: 10 to 11 gives 1, 10 to 9 gives 2. StepDelta restores b
// only when the two are at most one tile apart, and a longer distance would come back as a single
// step.
int CompareStep(int a, int b) {
  return a == b ? 0 : a < b ? 1 : 2;
}

bool IsLocalBulletKind(int kind) {
  return kind == kBulletWreckSmoke || kind == kBulletMenuLights || kind == kBulletMenuLaser;
}

// Must match what CBullet::WriteNet appends after the fixed part. A ray has 33 bits because its
// sound flag follows the 32-bit target.
int BulletNetExtraBits(int kind) {
  if (HasTargetExtra(kind)) return IsRayKind(kind) ? 33 : 32;
  switch (kind) {
    case kBulletSentryShell:
      return 5;
    case kBulletDebris:
    case kBulletDebrisFast:
      return 8;
    case kBulletTurretBlue:
    case kBulletTurretGreen:
      return 7;
    case kBulletBomb:
      return 2;
    default:
      return 0;
  }
}

// ---- Writers ----

void CBuilding::WriteNet(CNetMessage& message) const {
  // The record has a fixed length of 7 + 32 + 8 + 8 + 2 = 57 bits, and ParseBuildingNet must take
  // the same widths in the same order.
  message.PutBits(static_cast<uint32_t>(m_Kind), 7);
  message.PutBits(m_Id, 32);
  message.PutBits(static_cast<uint32_t>(m_TileX), 8);
  message.PutBits(static_cast<uint32_t>(m_TileY), 8);
  message.PutBits(static_cast<uint32_t>(m_Side), 2);
}

// The head is followed by two optional blocks, each announced by one bit, so the length differs
// from unit to unit. ParseUnitNet relies on these bits to find the end of the record.
void CUnit::WriteNet(CNetMessage& message) {
  const CUnitChassis* c = m_Chassis.get();
  // A unit with a chassis is sent by the tile the chassis is leaving, not by its pixel place,
  // because the step codes below are counted from that tile.
  const int tileX = c ? c->m_TileLeftX : static_cast<int>(m_X / 32);
  const int tileY = c ? c->m_TileLeftY : static_cast<int>(m_Y / 32);
  // The fault is only logged; the record is still sent in full.
  if (c && tileY == 0 && TakeFaultLog())
    platform::LogLine("net",
                      "error: while sending unit A! (a_cubex:%d,a_cubey:%d,createx:%d,createy:%d)",
                      tileX, tileY, m_CreationCellX, m_CreationCellY);
  if (!c && m_Y < 32 && TakeFaultLog())
    platform::LogLine("net", "error: while sending unit B! (createy:%d)", m_CreationCellY);
  message.PutBits(static_cast<uint32_t>(m_Type), 16);
  message.PutBits(m_Id, 32);
  message.PutBits(static_cast<uint32_t>(m_Side), 2);
  message.PutBits(static_cast<uint32_t>(tileX), 7);
  message.PutBits(static_cast<uint32_t>(tileY), 7);
  message.PutBits(static_cast<uint32_t>(m_CreationCellX), 7);
  message.PutBits(static_cast<uint32_t>(m_CreationCellY), 7);
  message.PutBits(c ? 1 : 0, 1);
  if (c) {
    // The tiles form a chain from left to claimed to reserved, and each link is sent as a
    // direction. The four codes take 8 bits, where the two tiles in full would need 28.
    message.PutBits(static_cast<uint32_t>(CompareStep(c->m_TileLeftX, c->m_ClaimedX)), 2);
    message.PutBits(static_cast<uint32_t>(CompareStep(c->m_TileLeftY, c->m_ClaimedY)), 2);
    message.PutBits(static_cast<uint32_t>(CompareStep(c->m_ClaimedX, c->m_ReservedNextX)), 2);
    message.PutBits(static_cast<uint32_t>(CompareStep(c->m_ClaimedY, c->m_ReservedNextY)), 2);
    // The destination is cut down to its tile; the reader aims at the middle of that tile.
    message.PutBits(c->m_DestX / 32, 7);
    message.PutBits(c->m_DestY / 32, 7);
    message.PutBits(static_cast<uint32_t>(c->m_MoveTime.seconds), 32);
    message.PutBits(static_cast<uint32_t>(c->m_MoveTime.tick), 6);
    message.PutBits(c->m_CurrentCommand.m_Kind == kCommandStraight ? 1 : 0, 1);
  }
  message.PutBits(m_Turret ? 1 : 0, 1);
  if (m_Turret) {
    message.PutBits(static_cast<uint32_t>(m_Turret->m_Heading), 5);
    // The reader decides by the type alone whether these 32 bits follow, so the condition must be
    // the same on both sides.
    if (IsGunTopType(m_Type)) message.PutBits(m_OwningBuilding, 32);
  }
}

bool CUfo::WriteNet(CNetMessage& message) const {
  message.PutBits(static_cast<uint32_t>(m_Kind), 8);
  // The upper part of the id is left out, since ApplyUfoNet rebuilds it from the category and the
  // side. The whole record comes to 128 bits.
  message.PutBits(m_Id & 0xFFFF, 16);
  message.PutBits(static_cast<uint32_t>(m_TargetX), 16);
  message.PutBits(static_cast<uint32_t>(m_TargetY), 16);
  message.PutBits(static_cast<uint32_t>(m_StartX), 16);
  message.PutBits(static_cast<uint32_t>(m_StartY), 16);
  message.PutBits(static_cast<uint32_t>(m_Side), 2);
  message.PutBits(static_cast<uint32_t>(m_LaunchTime.seconds), 32);
  message.PutBits(static_cast<uint32_t>(m_LaunchTime.tick), 6);
  return true;
}

bool CBullet::WriteNet(CNetMessage& message) {
  // A bullet is written once in its life, unlike the other objects here, which keep no such mark.
  // The result false tells the caller that no bits were added.
  if (m_Sent > 0) return false;
  ++m_Sent;
  message.PutBits(static_cast<uint32_t>(m_Kind), 6);
  message.PutBits(static_cast<uint32_t>(m_Side), 2);
  // Negative coordinates are allowed, because a bullet may start or end outside the map; the
  // parser restores the sign.
  for (int v : {m_StartX, m_StartY, m_EndX, m_EndY})
    message.PutBits(static_cast<uint32_t>(v), kBulletCoordinateBits);
  message.PutBits(m_Id & 0xFFFF, 16);
  message.PutBits(static_cast<uint32_t>(m_Damage), 16);
  message.PutBits(static_cast<uint32_t>(m_LaunchTime.seconds), 32);
  message.PutBits(static_cast<uint32_t>(m_LaunchTime.tick), 6);
  // The extras have a fixed order: the target first, then the value of the kind, and the ray's
  // sound bit last. ParseBulletNet reads them in the same order.
  if (HasTargetExtra(m_Kind)) message.PutBits(m_Target, 32);
  switch (m_Kind) {
    case kBulletSentryShell:
      message.PutBits(static_cast<uint32_t>(m_Variant), 5);
      break;
    case kBulletDebris:
    case kBulletDebrisFast:
      message.PutBits(static_cast<uint32_t>(m_Speed), 8);
      break;
    case kBulletTurretBlue:
    case kBulletTurretGreen:
      message.PutBits(static_cast<uint32_t>(m_PictureSet), 7);
      break;
    case kBulletBomb:
      message.PutBits(static_cast<uint32_t>(m_Variant), 2);
      break;
    default:
      break;
  }
  if (IsRayKind(m_Kind)) message.PutBits(m_RaySoundPlayed ? 1 : 0, 1);
  return true;
}

// ---- Parsers ----

bool ParseBuildingNet(CNetMessage& m, BuildingNetRecord* r) {
  // The whole record is read before anything is judged. A refused record has then still been
  // consumed, and the message stands at the start of the next one.
  r->kind = static_cast<int32_t>(m.GetBits(7));
  r->id = m.GetBits(32);
  r->tileX = static_cast<int32_t>(m.GetBits(8));
  r->tileY = static_cast<int32_t>(m.GetBits(8));
  r->side = static_cast<int32_t>(m.GetBits(2));
  // One test after the last read covers all fields above it, so none of them may be used before
  // this line.
  if (m.Overrun()) return false;
  const BuildingKindRow* row = FindBuildingKind(r->kind);
  // The id carries a kind and a side of its own, and a record whose separate fields say otherwise
  // is refused. The footprint is tested after that: a building 3 tiles wide fits at x 61 on a map
  // of 64, but not at 62.
  if (!row || !AcceptableId(r->id, kCategoryBuilding, r->side, kMaxBuildings) ||
      ObjectIdKind(r->id) != BuildingKindBits(r->kind))
    return false;
  // The whole footprint on the map: a sentry is built there, another building is looked for.
  return InMapTiles(r->tileX, r->tileY) && r->tileX + row->width <= g_MapWidth &&
         r->tileY + row->height <= g_MapHeight;
}

bool ParseUnitNet(CNetMessage& m, UnitNetRecord* r) {
  r->type = static_cast<int32_t>(m.GetBits(16));
  r->id = m.GetBits(32);
  r->side = static_cast<int32_t>(m.GetBits(2));
  r->tileX = static_cast<int32_t>(m.GetBits(7));
  r->tileY = static_cast<int32_t>(m.GetBits(7));
  r->cellX = static_cast<int32_t>(m.GetBits(7));
  r->cellY = static_cast<int32_t>(m.GetBits(7));
  r->hasChassis = m.GetBits(1) != 0;
  uint32_t moveSeconds = 0, moveTick = 0;
  // The block is read because the record announces it, not because the type should have one.
  // Comparing with the type first would lose the position in the message when the two disagree.
  if (r->hasChassis) {
    for (int32_t& step : r->steps) step = static_cast<int32_t>(m.GetBits(2));
    r->destTileX = static_cast<int32_t>(m.GetBits(7));
    r->destTileY = static_cast<int32_t>(m.GetBits(7));
    moveSeconds = m.GetBits(32);
    moveTick = m.GetBits(6);
    r->lineMove = m.GetBits(1) != 0;
  }
  r->hasTurret = m.GetBits(1) != 0;
  if (r->hasTurret) {
    r->turretHeading = static_cast<int32_t>(m.GetBits(5));
    // The type has not been checked yet at this point; it is used only to follow the writer's
    // layout.
    if (IsGunTopType(r->type)) r->owningBuilding = m.GetBits(32);
  }
  if (m.Overrun()) return false;

  const UnitTypeRow* row = FindUnitType(r->type);
  // An unknown type has no row, so the null test must come before the row is used further down.
  if (!row || !AcceptableId(r->id, kCategoryUnit, r->side, kMaxUnits) ||
      ObjectIdKind(r->id) != UnitKindBits(r->type))
    return false;
  if (!InMapTiles(r->tileX, r->tileY) || !InMapTiles(r->cellX, r->cellY)) return false;
  // The blocks must be the ones a unit of the type has, or the reader would touch a chassis or
  // turret that is not there.
  if (r->hasChassis != (row->chassisKind != kChassisNone)) return false;
  const TurretOfType& turret = TurretFor(*row);
  if (r->hasTurret != turret.has) return false;
  // Five bits allow headings up to 31, while a turret with 16 headings has only 0..15.
  if (r->hasTurret && r->turretHeading >= turret.headings) return false;
  if (r->hasChassis) {
    if (!AcceptableTime(moveSeconds, moveTick) || !InMapTiles(r->destTileX, r->destTileY))
      return false;
    // The seconds become signed only after AcceptableTime has limited them.
    r->moveTime = {static_cast<int>(moveSeconds), static_cast<int>(moveTick)};
    // The claimed and reserved tiles the codes lead to stay on the map (a code of 3 keeps the
    // chassis' own coordinate, which is on it).
    const int claimedX = r->tileX + StepDelta(r->steps[0]);
    // From tile 10 the codes 1 and then 2 lead to 11 as the claimed tile and back to 10 as the
    // reserved one. Both have to be on the map.
    const int claimedY = r->tileY + StepDelta(r->steps[1]);
    if (!InMapTiles(claimedX, claimedY) ||
        !InMapTiles(claimedX + StepDelta(r->steps[2]), claimedY + StepDelta(r->steps[3])))
      return false;
  }
  return true;
}

bool ParseUfoNet(CNetMessage& m, UfoNetRecord* r) {
  r->kind = static_cast<int32_t>(m.GetBits(8));
  r->low16 = m.GetBits(16);
  r->targetX = static_cast<int32_t>(m.GetBits(16));
  r->targetY = static_cast<int32_t>(m.GetBits(16));
  // The start has to be read to reach the fields behind it, but it is not range-checked, and
  // ApplyUfoNet does not use it.
  r->startX = static_cast<int32_t>(m.GetBits(16));
  r->startY = static_cast<int32_t>(m.GetBits(16));
  r->side = static_cast<int32_t>(m.GetBits(2));
  const uint32_t seconds = m.GetBits(32);
  const uint32_t tick = m.GetBits(6);
  if (m.Overrun()) return false;
  // The accepted kinds are a range from the bomber attack to the meteor storm, so the order of
  // these constants matters.
  if (r->kind < kKindBomberAttack || r->kind > kKindMeteorStorm || r->side >= kMaxSides ||
      !AcceptableLow16(r->low16, kMaxAirUnits) || !AcceptableTime(seconds, tick))
    return false;
  // The target was read as unsigned and cannot be negative, so the upper edge is enough: 64 tiles
  // allow 0..2047.
  if (r->targetX >= g_MapWidth * 32 || r->targetY >= g_MapHeight * 32) return false;
  r->launchTime = {static_cast<int>(seconds), static_cast<int>(tick)};
  return true;
}

bool ParseBulletNet(CNetMessage& m, BulletNetRecord* r) {
  r->kind = static_cast<int32_t>(m.GetBits(6));
  r->side = static_cast<int32_t>(m.GetBits(2));
  r->startX = SignExtend16(m.GetBits(kBulletCoordinateBits));
  r->startY = SignExtend16(m.GetBits(kBulletCoordinateBits));
  r->endX = SignExtend16(m.GetBits(kBulletCoordinateBits));
  r->endY = SignExtend16(m.GetBits(kBulletCoordinateBits));
  r->low16 = m.GetBits(16);
  r->damage = static_cast<int32_t>(m.GetBits(16));
  const uint32_t seconds = m.GetBits(32);
  const uint32_t tick = m.GetBits(6);
  // The extras follow from the kind; a kind that never travels has none to read and fails
  // below.
  if (HasTargetExtra(r->kind)) r->target = m.GetBits(32);
  switch (r->kind) {
    case kBulletSentryShell:
      r->variant = static_cast<int32_t>(m.GetBits(5));
      break;
    case kBulletDebris:
    case kBulletDebrisFast:
      r->speed = static_cast<int32_t>(m.GetBits(8));
      break;
    case kBulletTurretBlue:
    case kBulletTurretGreen:
      r->picture = static_cast<int32_t>(m.GetBits(7));
      break;
    case kBulletBomb:
      r->variant = static_cast<int32_t>(m.GetBits(2));
      break;
    default:
      break;
  }
  if (IsRayKind(r->kind)) r->raySound = m.GetBits(1) != 0;
  if (m.Overrun()) return false;
  // The side and the slot are used as table indexes by ApplyBulletNet, so they must pass here
  // first.
  if (!BulletKindTravels(r->kind) || r->side >= kMaxSides ||
      !AcceptableLow16(r->low16, kMaxBullets) || !AcceptableTime(seconds, tick))
    return false;
  // Bullets may begin and end a little outside the map, by up to kBulletNetMargin pixels on each
  // side.
  const int right = g_MapWidth * 32 + kBulletNetMargin,
            bottom = g_MapHeight * 32 + kBulletNetMargin;
  for (int x : {r->startX, r->endX})
    if (x < -kBulletNetMargin || x >= right) return false;
  for (int y : {r->startY, r->endY})
    if (y < -kBulletNetMargin || y >= bottom) return false;
  if (r->picture >= kThrownTurretSets) return false;
  r->launchTime = {static_cast<int>(seconds), static_cast<int>(tick)};
  return true;
}

// ---- Appliers ----

void ApplyBuildingNet(const BuildingNetRecord& r) {
  // Handles three cases: the building is already here under this id, it is a sentry that has to be
  // built, or it is another building that has a new owner. Expects a record that ParseBuildingNet
  // accepted.
  const int side = ObjectIdSide(r.id), slot = ObjectIdSlot(r.id);
  CBuilding* b = GetBuilding(side, slot);
  if (b && b->m_Id == r.id) {
    b->m_Confirmed = 1;
    return;
  }
  if (IsSentryKind(r.kind)) {
    // Whatever else stands in the slot has to go first, because the new sentry is created with the
    // host's id, which names this very slot.
    if (b) RemoveBuilding(side, slot);
    if (CBuilding* made = CreateBuilding(r.tileX, r.tileY, side, r.kind, false, r.id))
      made->m_Confirmed = 1;
    return;
  }
  // The client never builds any other building: one standing on the tile changed hands.
  for (int s = 0; s < kMaxSides; ++s)
    for (int i = 0; i < g_BuildingCount[s]; ++i) {
      // The search runs over all sides, as the former owner is not part of the record. It ends at
      // the first building on the tile, and without one the record has no effect.
      const CBuilding* there = g_Buildings[s][i];
      if (!there || there->m_TileX != r.tileX || there->m_TileY != r.tileY) continue;
      // The transfer is given the host's id, so the next record for this building finds it at the
      // top of the function.
      if (CBuilding* taken = TransferBuilding(s, i, r.id)) taken->m_Confirmed = 1;
      return;
    }
}

void ApplyUnitNet(const UnitNetRecord& r) {
  if (r.tileY == 0 && TakeFaultLog())
    platform::LogLine("net", "error while reading unit! (x=%d,y=%d) (cx=%d,cy=%d)", r.tileX,
                      r.tileY, r.cellX, r.cellY);
  const int side = r.side, slot = ObjectIdSlot(r.id);
  CUnit* u = g_Units[side][slot];
  // A slot can be reused, so the full id is compared and not just the slot. The type must match
  // too, or the chassis and turret blocks could belong to another sort of unit.
  if (!u || u->m_Id != r.id || u->m_Type != r.type) {
    if (u) RemoveUnit(side, slot);
    u = CreateUnit(r.tileX, r.tileY, side, r.type, r.id);
    if (!u) return;
    // Inside the creation branch, so it is announced when the unit first appears here and not
    // again with each later record.
    if (r.type == kKindAdvancer && side == g_LocalPlayer)
      g_ActionSituation[g_LocalPlayer].Announce(kEventAdvancerDestroyed, r.tileX * 32, r.tileY * 32,
                                                g_LocalPlayer);
  }
  u->m_NetConfirm = 1;
  // The record was checked against the type, but the unit's own chassis is tested as well before
  // it is used.
  if (r.hasChassis && u->m_Chassis) {
    CUnitChassis& c = *u->m_Chassis;
    c.m_TileLeftX = r.tileX;
    c.m_TileLeftY = r.tileY;
    // CompareStep yields only 0, 1 and 2; with a 3 the chassis keeps the coordinate it has.
    if (r.steps[0] != 3) c.m_ClaimedX = r.tileX + StepDelta(r.steps[0]);
    if (r.steps[1] != 3) c.m_ClaimedY = r.tileY + StepDelta(r.steps[1]);
    // Counted from the claimed tile, so the two lines above must have set that one first.
    if (r.steps[2] != 3) c.m_ReservedNextX = c.m_ClaimedX + StepDelta(r.steps[2]);
    if (r.steps[3] != 3) c.m_ReservedNextY = c.m_ClaimedY + StepDelta(r.steps[3]);
    c.m_DestX = static_cast<uint32_t>(Centre(r.destTileX));
    c.m_DestY = static_cast<uint32_t>(Centre(r.destTileY));
    c.m_MoveTime = r.moveTime;
    // A straight move gets a path all the way to its destination. Any other move is followed only
    // to the claimed tile, and later records bring the next part.
    if (r.lineMove)
      c.BuildLinePath(Centre(r.tileX), Centre(r.tileY), Centre(r.destTileX), Centre(r.destTileY));
    else
      c.BuildLinePath(Centre(r.tileX), Centre(r.tileY), Centre(c.m_ClaimedX), Centre(c.m_ClaimedY));
  }
  if (r.hasTurret && u->m_Turret) {
    u->m_Turret->m_Heading = r.turretHeading;
    if (IsGunTopType(r.type)) u->m_OwningBuilding = r.owningBuilding;
  }
}

void ApplyUfoNet(const UfoNetRecord& r) {
  // Rebuilds the full id from the category, the side and the low 16 bits that were sent, with 0
  // for the kind.
  const ObjectId id = PackObjectId(kCategoryAirUnit, 0, r.side, r.low16);
  const int slot = static_cast<int>(r.low16 & 1023);
  if (CUfo* there = g_AirUnits[r.side][slot]) {
    // An aircraft that is already flying here is only confirmed; launching it again would put it
    // back to its start.
    if (there->m_Id == id) {
      there->m_Confirmed = 1;
      return;
    }
    RemoveAirUnit(r.side, slot);
  }
  auto* ufo = new CUfo;
  ufo->Launch(r.kind, r.targetX, r.targetY, r.side);
  RegisterAirUnit(ufo, r.launchTime, id);
  // The pointer is used again only if the table really holds the new aircraft in the expected
  // slot; comparing it does not touch the object.
  if (g_AirUnits[r.side][slot] == ufo) ufo->m_Confirmed = 1;
}

void ApplyBulletNet(const BulletNetRecord& r) {
  const ObjectId id = PackObjectId(kCategoryBullet, 0, r.side, r.low16);
  const int slot = static_cast<int>(r.low16 & 1023);
  if (const CBullet* there = g_Bullets[r.side][slot]) {
    // The bullet is already in flight, so a repeated record must not start it a second time.
    if (there->m_Id == id) return;
    RemoveBullet(r.side, slot);
  }
  auto* b = new CBullet;
  b->Init(r.kind, r.damage, r.startX, r.startY, r.endX, r.endY, r.side);
  // The extras are set after Init, so that the host's values are the ones that remain.
  if (HasTargetExtra(r.kind)) b->m_Target = r.target;
  switch (r.kind) {
    case kBulletSentryShell:
    case kBulletBomb:
      b->m_Variant = r.variant;
      break;
    case kBulletDebris:
    case kBulletDebrisFast:
      b->m_Speed = r.speed;
      break;
    case kBulletTurretBlue:
    case kBulletTurretGreen:
      b->m_PictureSet = r.picture;
      break;
    default:
      break;
  }
  if (IsRayKind(r.kind)) {
    // When the host has already played the sound, it is played here now; otherwise the flag is
    // cleared, so the ray counts as not yet heard.
    if (r.raySound)
      b->PlayRaySound();
    else
      b->m_RaySoundPlayed = 0;
  }
  // Registered last, when the kind's own fields are in place, and with the host's launch time
  // instead of the time of arrival.
  RegisterBullet(b, r.launchTime, id);
}

// This and the three readers below work alike: the parser fills a local record, and the world is
// touched only if all its checks pass. A refused record is dropped without a message, and reading
// can go on behind it unless the message ran out.
void ReadBuildingNet(CNetMessage& message) {
  BuildingNetRecord r;
  if (ParseBuildingNet(message, &r)) ApplyBuildingNet(r);
}

void ReadUnitNet(CNetMessage& message) {
  UnitNetRecord r;
  if (ParseUnitNet(message, &r)) ApplyUnitNet(r);
}

void ReadUfoNet(CNetMessage& message) {
  UfoNetRecord r;
  if (ParseUfoNet(message, &r)) ApplyUfoNet(r);
}

void ReadBulletNet(CNetMessage& message) {
  BulletNetRecord r;
  if (ParseBulletNet(message, &r)) ApplyBulletNet(r);
}
