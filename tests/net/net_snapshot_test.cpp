// Snapshots from the host to the client: parts of a large world, the absence pass only after a
// whole set, and hostile messages of every kind refused without a box or any change to the
// world.
#include "net/net_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battlefield/buildings/building.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/units/turret.h"
#include "net/net_world_fixture.h"

namespace {

using net_test::NetWorldTest;

// Whether units of the type have a turret here (the weapons table decides).
bool TurretOf(int type) {
  // A throwaway turret answers the question: Init reports whether the type has one, and the probe
  // is then dropped.
  CUnitTurret probe;
  return probe.Init(0, type);
}

class NetSnapshotTest : public NetWorldTest {
 protected:
  // Builds a record that passes every check, for tests to use as it is or spoil in one field.
  // Tile, cell and destination are the same, so the tank stands still.
  static mkdata::NetUnitRecord TankRecord(uint32_t id, uint32_t tileX, uint32_t tileY) {
    mkdata::NetUnitRecord r;
    r.type = kKindLightPanzer;
    r.id = id;
    // The side is read back from the id, because a record whose side disagrees with its id is
    // refused.
    r.side = ObjectIdSide(id);
    r.tileX = r.cellX = tileX;
    r.tileY = r.cellY = tileY;
    r.hasChassis = true;
    r.destTileX = tileX;
    r.destTileY = tileY;
    r.moveSeconds = 29;
    // The turret flag has to match what the type really has; a mismatch either way is refused.
    r.hasTurret = TurretOf(kKindLightPanzer);
    return r;
  }
  // The slot takes the low ten bits and the serial sits above them: slot 5 with serial 1 gives 5 +
  // 1024 = 1029.
  static uint32_t UnitId(int side, int slot, int serial = 0) {
    return PackObjectId(kCategoryUnit, UnitKindBits(kKindLightPanzer), side,
                        static_cast<uint32_t>(slot + serial * 1024));
  }
  // Every part of the host world's snapshot, as the peer would send them.
  static std::vector<mkdata::Bytes> HostSnapshot() {
    std::vector<mkdata::Bytes> out;
    // The byte count is m_WritePos / 8 + 1, which keeps a partly filled last byte: 17 bits give 3
    // bytes. A position on a byte boundary takes one byte more, so 16 bits also give 3.
    for (auto& part : BuildSnapshot(g_GameTime, 0))
      out.emplace_back(part->m_Payload, part->m_Payload + part->m_WritePos / 8 + 1);
    return out;
  }
};

// One process plays both roles: it builds the host's world, keeps its snapshots as bytes, clears
// the registry and then receives them as the client. The rows of the three sides start 40 apart
// and span ten each, so no two units share a tile.
TEST_F(NetSnapshotTest, LargeWorldTravelsInPartsAndTheAbsencePassWaitsForTheWholeSet) {
  // 1000 units a side: more than a message holds.
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < kMaxUnits; ++i)
      ASSERT_NE(CreateUnit(1 + i % 100, 1 + side * 40 + i / 100, side, kKindLightPanzer, 0),
                nullptr);
  std::vector<mkdata::Bytes> set = HostSnapshot();
  // With three parts or more, one can be taken from the middle while the first and the last still
  // arrive.
  ASSERT_GE(set.size(), 3u);
  for (const mkdata::Bytes& part : set) EXPECT_LE(part.size(), 20000u);
  // The same world a little later: one unit gone.
  RemoveUnit(1, 500);
  std::vector<mkdata::Bytes> later = HostSnapshot();
  ASSERT_EQ(later.size(), set.size());

  // The registry must be empty here, or the units counted below could be the host's own and not
  // ones made from the messages.
  ClearRegistry();
  Join();
  PeerSendAll(set);
  NetDispatchMessages();
  EXPECT_EQ(g_UnitCount[0] + g_UnitCount[1] + g_UnitCount[2], 3 * kMaxUnits);
  // The client puts each unit in the slot its id names, so slot 500 of side 1 is the unit the
  // later snapshot leaves out.
  const ObjectId goneId = g_Units[1][500]->m_Id;
  // A set with a part missing names nothing dead.
  std::vector<mkdata::Bytes> broken = later;
  // Removes the second part, so the set begins and ends normally but has a gap.
  broken.erase(broken.begin() + 1);
  PeerSendAll(broken);
  NetDispatchMessages();
  ASSERT_NE(FindUnitById(goneId), nullptr);
  EXPECT_EQ(FindUnitById(goneId)->m_Dying, 0);
  // The whole set destroys it, once.
  PeerSendAll(later);
  NetDispatchMessages();
  const CUnit* gone = FindUnitById(goneId);
  // The unit may already be gone from the registry or still be dying; both count as destroyed.
  EXPECT_TRUE(gone == nullptr || gone->m_Dying == 1);
  PeerSendAll(later);
  NetDispatchMessages();
  // Repeating the set must neither bring the unit back nor destroy it a second time.
  EXPECT_EQ(FindUnitById(goneId), gone);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetSnapshotTest, HostileSnapshotsChangeNothing) {
  // Tiles run from 0 to 99 on this map, which makes 110, 120 and 127 in the cases below lie
  // outside it.
  g_MapWidth = g_MapHeight = 100;
  g_Map.m_Width = g_Map.m_Height = 100;
  Join();
  // The client's world: one tank of the host's, one neutral gold mine.
  CUnit* tank = CreateUnit(20, 20, 0, kKindLightPanzer, 0);
  CBuilding* mine = CreateBuilding(40, 40, 2, kKindGoldMine, true, 0);
  ASSERT_TRUE(tank && mine);
  const uint32_t newId = UnitId(0, 5);

  // A sound snapshot: the tank and the mine confirmed, a second tank created.
  auto base = [&] {
    // Each case starts from a fresh copy, so one edit cannot carry over into the next.
    mkdata::NetSnapshotPart p;
    p.seconds = 30;
    p.buildings.push_back({kKindGoldMine, mine->m_Id, 40, 40, static_cast<uint32_t>(mine->m_Side)});
    p.units.push_back(TankRecord(tank->m_Id, 20, 20));
    p.units.push_back(TankRecord(newId, 30, 30));
    return p;
  };
  mkdata::NetUfoRecord ufo{kKindBomberAttack, 3, 500, 500, 0, 0, 0, 30, 0};
  mkdata::NetBulletRecord bullet;
  bullet.kind = kBulletPanzerShot;
  bullet.startX = bullet.startY = 100;
  bullet.endX = bullet.endY = 300;
  bullet.low16 = 4;
  bullet.launchSeconds = 30;

  using Edit = std::function<void(mkdata::NetSnapshotPart&)>;
  // The function is captured by value because the edit is stored in the case table and runs after
  // this call has returned.
  auto unit = [](const std::function<void(mkdata::NetUnitRecord&)>& f) -> Edit {
    // The last unit is the new tank. The record of the existing tank stays sound, so the message
    // is mostly valid.
    return [f](mkdata::NetSnapshotPart& p) { f(p.units.back()); };
  };
  auto building = [](const std::function<void(mkdata::NetBuildingRecord&)>& f) -> Edit {
    return [f](mkdata::NetSnapshotPart& p) {
      // Base has no building to spoil freely, so a valid guard cannon in slot 7 is appended first
      // and the edit then changes that one.
      p.buildings.push_back({kKindGuardCannon,
                             PackObjectId(kCategoryBuilding, BuildingKindBits(25), 0, 7), 10, 10,
                             0});
      f(p.buildings.back());
    };
  };
  // Air positions count 32 to a tile, so a target of 3200 is column 100, just past the edge. The
  // low 16 bits hold slot and serial: 3 + 61 * 1024 = 62467 is slot 3 with serial 61.
  auto air = [&](const std::function<void(mkdata::NetUfoRecord&)>& f) -> Edit {
    return [f, ufo](mkdata::NetSnapshotPart& p) {
      p.airUnits.push_back(ufo);
      f(p.airUnits.back());
    };
  };
  auto shot = [&](const std::function<void(mkdata::NetBulletRecord&)>& f) -> Edit {
    return [f, bullet](mkdata::NetSnapshotPart& p) {
      p.bullets.push_back(bullet);
      f(p.bullets.back());
    };
  };
  struct Case {
    const char* name;
    Edit edit;
  };
  // Each entry spoils one rule and leaves the rest sound. The edits by 1 << 22 move an id between
  // the unit and building categories, and 0xFFFFFFF0 is -16 when read as signed.
  const Case cases[] = {
      {"unit type unknown", unit([](auto& r) { r.type = 16; })},
      {"unit id of a building", unit([](auto& r) { r.id += 1u << 22; })},
      {"unit id of another side", unit([](auto& r) { r.side = 1; })},
      {"unit slot past the table", unit([](auto& r) { r.id = UnitId(0, 1000); })},
      {"unit serial no slot has", unit([](auto& r) { r.id = UnitId(0, 5, 63); })},
      {"unit kind bits of another type", unit([](auto& r) { r.type = kKindAdvancer; })},
      {"unit tile off the map", unit([](auto& r) { r.tileX = 110; })},
      {"unit creation cell off the map", unit([](auto& r) { r.cellY = 127; })},
      {"tank without chassis", unit([](auto& r) { r.hasChassis = false; })},
      {"turret the type lacks or misses", unit([](auto& r) { r.hasTurret = !r.hasTurret; })},
      {"move tick 60", unit([](auto& r) { r.moveTick = 60; })},
      {"move time far ahead", unit([](auto& r) { r.moveSeconds = 30 + 1000; })},
      {"move time negative", unit([](auto& r) { r.moveSeconds = 0xFFFFFFF0u; })},
      {"destination off the map", unit([](auto& r) { r.destTileY = 120; })},
      {"step off the map",
       unit([](auto& r) {
         // Column 0 is the map's edge, and step 2 from there leads off it.
         r.tileX = 0;
         r.steps[0] = 2;
       })},
      {"reserved step off the map",
       unit([](auto& r) {
         // Column 99 is the last one, and the offending step is put in steps[2] rather than in
         // steps[0].
         r.tileX = 99;
         r.steps[0] = 0;
         r.steps[2] = 1;
       })},
      {"building kind unknown", building([](auto& r) { r.kind = 50; })},
      {"building id of a unit", building([](auto& r) { r.id -= 1u << 22; })},
      {"building slot past the table",
       building([](auto& r) { r.id = PackObjectId(kCategoryBuilding, 3, 0, 300); })},
      {"building side other than its id's", building([](auto& r) { r.side = 1; })},
      {"building side 3", building([](auto& r) { r.side = 3; })},
      {"building kind bits of another kind", building([](auto& r) { r.kind = kKindAADefence; })},
      {"footprint off the map",
       building([](auto& r) {
         r.kind = kKindHeadquarters;
         // The id is packed again for the new kind, so kind and id agree and just the footprint,
         // starting at column 98, is wrong.
         r.id = PackObjectId(kCategoryBuilding, BuildingKindBits(kKindHeadquarters), 0, 7);
         r.tileX = 98;
       })},
      {"air kind 29", air([](auto& r) { r.kind = 29; })},
      {"air slot 30", air([](auto& r) { r.low16 = 30; })},
      {"air serial 61", air([](auto& r) { r.low16 = 3 + 61 * 1024; })},
      {"air side 3", air([](auto& r) { r.side = 3; })},
      {"air target off the map", air([](auto& r) { r.targetX = 3200; })},
      {"air launch tick 60", air([](auto& r) { r.launchTick = 60; })},
      {"bullet kind 0", shot([](auto& r) { r.kind = 0; })},
      {"bullet kind never made", shot([](auto& r) { r.kind = 5; })},
      {"wreck smoke never travels", shot([](auto& r) { r.kind = kBulletWreckSmoke; })},
      {"menu laser never travels", shot([](auto& r) { r.kind = kBulletMenuLaser; })},
      {"bullet side 3", shot([](auto& r) { r.side = 3; })},
      {"bullet slot 500", shot([](auto& r) { r.low16 = 500; })},
      {"bullet start far off the map", shot([](auto& r) { r.startX = -5000; })},
      {"bullet end far off the map", shot([](auto& r) { r.endY = 32000; })},
      {"thrown turret picture 20",
       shot([](auto& r) {
         r.kind = kBulletTurretBlue;
         r.picture = 20;
       })},
      {"bullet launch far ahead", shot([](auto& r) { r.launchSeconds = 5000; })},
      {"part count 0", [](auto& p) { p.parts = 0; }},
      {"part index past the count", [](auto& p) { p.index = 1; }},
      {"a later part of no set", [](auto& p) {
         // Part 1 of 2 is a valid index, but no part 0 came before it to open the set.
         p.index = 1;
         p.parts = 2;
       }},
      {"more records than sent", [](auto& p) { p.unitCount = 3; }},
  };
  // Taken once for the whole table, so a change left by one case would also show in those after
  // it.
  const uint64_t before = harness::WorldDigest();
  for (const Case& c : cases) {
    mkdata::NetSnapshotPart p = base();
    c.edit(p);
    PeerSend(mkdata::SnapshotPartBytes(p));
    logLines.clear();
    NetDispatchMessages();
    // The message also carries a sound new tank, so an unchanged digest shows that one bad record
    // refuses the whole message, not just itself.
    EXPECT_EQ(harness::WorldDigest(), before) << c.name;
    EXPECT_EQ(logLines.size(), 1u) << c.name;
  }
  // Cut short anywhere.
  const mkdata::Bytes sound = mkdata::SnapshotPartBytes(base());
  for (size_t length : {size_t{1}, size_t{4}, size_t{9}, size_t{12}, sound.size() - 2}) {
    PeerSend(mkdata::Bytes(sound.begin(), sound.begin() + static_cast<long>(length)));
    NetDispatchMessages();
    EXPECT_EQ(harness::WorldDigest(), before) << length;
  }
  // A snapshot whose header names the client as its sender.
  mkdata::NetSnapshotPart claimed = base();
  claimed.sender = 1;
  PeerSend(mkdata::SnapshotPartBytes(claimed));
  // Orders to the client, lobby messages and unknown kinds in play.
  PeerSend(mkdata::OrdersBytes(0, {mkdata::MoveEntry(5, 5, {tank->m_Id})}));
  // A lobby message has no place in play, and a message of unknown kind follows it; both are to be
  // ignored.
  PeerSend(mkdata::LobbyBytes({}));
  PeerSend({0x09, 0xFF});
  NetDispatchMessages();
  EXPECT_EQ(harness::WorldDigest(), before);
  EXPECT_TRUE(sys.boxes.empty());
  // Refused messages are taken off the queue, so they cannot block later ones.
  EXPECT_TRUE(g_NetInQueue.IsEmpty());

  // Unedited, the same records do what the others would have.
  mkdata::NetSnapshotPart whole = base();
  // The empty edits just append the valid building, aircraft and bullet. That this message is
  // accepted shows the earlier refusals came from the edits.
  for (const Edit& add : {building([](auto&) {}), air([](auto&) {}), shot([](auto&) {})})
    add(whole);
  PeerSend(mkdata::SnapshotPartBytes(whole));
  NetDispatchMessages();
  EXPECT_NE(FindUnitById(newId), nullptr);
  // The tank that already existed is marked as confirmed, not created again.
  EXPECT_EQ(tank->m_NetConfirm, 1);
  EXPECT_NE(FindBuildingById(whole.buildings.back().id), nullptr);
  // The slots come from the records' low 16 bits: 3 for the aircraft and 4 for the bullet.
  EXPECT_NE(g_AirUnits[0][3], nullptr);
  EXPECT_NE(g_Bullets[0][4], nullptr);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetSnapshotTest, TheHostTakesNoSnapshot) {
  Host();
  CUnit* tank = CreateUnit(20, 20, 0, kKindLightPanzer, 0);
  mkdata::NetSnapshotPart p;
  // Sender and unit side both fit the joined player, so what refuses the snapshot is that the
  // receiver is the host.
  p.sender = 1;
  p.units.push_back(TankRecord(UnitId(1, 3), 40, 40));
  const uint64_t before = harness::WorldDigest();
  PeerSend(mkdata::SnapshotPartBytes(p));
  NetDispatchMessages();
  EXPECT_EQ(harness::WorldDigest(), before);
  EXPECT_EQ(tank->m_NetConfirm, 0);
  // The refusal leaves exactly one log line and no box.
  EXPECT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(sys.boxes.empty());
}

}  // namespace
