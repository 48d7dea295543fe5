// Writes the seed corpus of fuzz_net_snapshot into the folder given: snapshot parts from the
// message writer that name the client's world (tanks at (20, 20) and (30, 30), the gold mine at
// (40, 40), the sentry at (10, 50)), move its tanks and add one of every record kind, a set in
// two parts and an empty snapshot that leaves nothing standing.
#include "mkdata/net_messages.h"
#include "seed_files.h"

namespace {

// Ids as the registry makes them: category, kind bits, side and slot.
constexpr uint32_t Id(uint32_t category, uint32_t kindBits, uint32_t side, uint32_t slot) {
  return category << 22 | kindBits << 19 | side << 16 | slot;
}
constexpr uint32_t kTank0 = Id(1, 1, 0, 0), kTank1 = Id(1, 1, 1, 0), kNewTank = Id(1, 1, 0, 4);
constexpr uint32_t kMine = Id(2, 7, 2, 0), kSentry = Id(2, 3, 0, 0);

mkdata::NetUnitRecord Tank(uint32_t id, uint32_t side, uint32_t x, uint32_t y, uint32_t toX) {
  mkdata::NetUnitRecord r;
  r.type = 7;
  r.id = id;
  r.side = side;
  r.tileX = r.cellX = x;
  r.tileY = r.cellY = y;
  r.hasChassis = true;
  r.steps[0] = toX > x ? 1 : 0;
  r.destTileX = toX;
  r.destTileY = y;
  r.moveSeconds = 30;
  r.moveTick = 10;
  r.hasTurret = true;
  r.turretHeading = 3;
  return r;
}

// The parts, each behind its length.
mkdata::Bytes Messages(const std::vector<mkdata::Bytes>& parts) {
  mkdata::ByteWriter w;
  for (const mkdata::Bytes& p : parts) w.U16(static_cast<uint16_t>(p.size())).Append(p);
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_net_snapshot");
  if (!dir) return 2;
  mkdata::NetSnapshotPart world;
  world.seconds = 30;
  world.buildings = {{105, kMine, 40, 40, 2}, {25, kSentry, 10, 50, 0}};
  world.units = {Tank(kTank0, 0, 20, 20, 25), Tank(kTank1, 1, 30, 30, 30),
                 Tank(kNewTank, 0, 60, 60, 62)};
  mkdata::NetSnapshotPart full = world;
  full.airUnits.push_back({30, 3, 1500, 1500, 0, 0, 0, 30, 0});
  mkdata::NetBulletRecord shot;
  shot.kind = 1;
  shot.startX = shot.startY = 640;
  shot.endX = 800;
  shot.endY = 700;
  shot.low16 = 4;
  shot.damage = 20;
  shot.launchSeconds = 30;
  shot.target = kTank1;
  mkdata::NetBulletRecord bomb = shot;
  bomb.kind = 13;
  bomb.startX = -300;
  bomb.low16 = 5;
  bomb.speed = 6;
  full.bullets = {shot, bomb};
  mkdata::NetSnapshotPart first = world, second;
  first.set = second.set = 7;
  first.parts = second.parts = 2;
  second.index = 1;
  second.units = {Tank(kTank1, 1, 31, 30, 31)};
  first.units.pop_back();
  mkdata::NetSnapshotPart later = world;
  later.set = 1;
  later.units[0] = Tank(kTank0, 0, 21, 20, 25);
  mkdata::NetSnapshotPart empty;
  empty.seconds = 30;
  return fuzz::WriteSeeds(
      *dir, {
                {"world", Messages({mkdata::SnapshotPartBytes(world)})},
                {"every_record", Messages({mkdata::SnapshotPartBytes(full)})},
                {"two_parts",
                 Messages({mkdata::SnapshotPartBytes(first), mkdata::SnapshotPartBytes(second)})},
                {"moving",
                 Messages({mkdata::SnapshotPartBytes(world), mkdata::SnapshotPartBytes(later)})},
                {"empty", Messages({mkdata::SnapshotPartBytes(empty)})},
                {"text_and_pause",
                 Messages({mkdata::TextBytes(0, "1hi"), mkdata::ControlBytes(4, 0, true),
                           mkdata::ControlBytes(4, 0, false)})},
            });
}
