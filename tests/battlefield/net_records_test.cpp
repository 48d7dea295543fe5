// The snapshot records of world objects: the writers' exact sizes and bits (cross-checked with
// the mkdata writer), round trips through the parsers, and what the client's readers do with
// the objects a record names.
#include "battlefield/net_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/air/ufo.h"
#include "battlefield/map/map_grids.h"
#include "ingame/announcements.h"
#include "mkdata/net_messages.h"
#include "net/net_message.h"
#include "shots_fixture.h"

namespace {

// Plays host and client in one process: the host's objects are written into a message, which then
// goes to the parsers or to the client's readers. Comparing the bytes with the mkdata writer as
// well matters because two fields swapped in both WriteNet and its parser would still survive a
// round trip.
class NetRecordTest : public ShotsTest {
 protected:
  void SetUp() override {
    ShotsTest::SetUp();
    InitHoverOffsets();
    std::vector<uint16_t> values(1000);
    // A fixed sequence makes every draw from the shared random table repeatable. The largest
    // value, 999 * 37 + 11 = 36974, fits into 16 bits.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint16_t>(i * 37 + 11);
    SetSharedRandom(values);
    g_NetGame = 1;
    // Fired bullets take their launch time from this clock, which is why the bullet tests expect
    // 30 seconds.
    g_GameTime = {30, 0};
  }
  void TearDown() override {
    g_NetGame = 0;
    g_LocalPlayer = 0;
    ShotsTest::TearDown();
  }
  // The written bits of a message as its bytes, like the mkdata writer's.
  static mkdata::Bytes Written(const CNetMessage& m) {
    // The byte holding the write position is included even when no bit of it is used: 57 bits give
    // 8 bytes, and 128 bits give 17 rather than 16.
    return mkdata::Bytes(m.m_Payload, m.m_Payload + m.m_WritePos / 8 + 1);
  }
  // A message holding what `write` puts into it, ready to be read from the start.
  template <class Write>
  static std::unique_ptr<CNetMessage> Message(Write write) {
    // Only the read position is rewound; the write position stays at the end, so callers can check
    // the number of bits.
    auto m = std::make_unique<CNetMessage>();
    write(*m);
    m->m_ReadPos = 0;
    return m;
  }
  // The host's world is cleared for the client's: the same process plays both machines.
  static void BecomeClient() {
    // The host's objects are gone after this, so a test must copy their ids and write its message
    // before the call.
    ClearRegistry();
    g_Map.DeleteObjects();
    g_LocalPlayer = 1;
  }
};

TEST_F(NetRecordTest, BuildingRecordIs57BitsAndRoundTrips) {
  CBuilding* b = CreateBuilding(10, 12, 1, kKindLightFactory, true, 0);
  ASSERT_NE(b, nullptr);
  auto m = Message([&](CNetMessage& out) { b->WriteNet(out); });
  EXPECT_EQ(m->m_WritePos, kBuildingNetBits);
  mkdata::BitWriter w;
  mkdata::PutBuildingRecord(w, {kKindLightFactory, b->m_Id, 10, 12, 1});
  EXPECT_EQ(Written(*m), w.Take());
  BuildingNetRecord r;
  ASSERT_TRUE(ParseBuildingNet(*m, &r));
  EXPECT_EQ(r.kind, kKindLightFactory);
  EXPECT_EQ(r.id, b->m_Id);
  EXPECT_EQ(r.tileX, 10);
  EXPECT_EQ(r.tileY, 12);
  EXPECT_EQ(r.side, 1);
}

TEST_F(NetRecordTest, UnitRecordsHaveTheSizesOfTheirBlocks) {
  CUnit* tank = CreateUnit(20, 30, 1, kKindHeavyPanzer, 0);
  CUnit* top = CreateUnit(40, 41, 0, kKindTopSentryG10, 0);
  ASSERT_TRUE(tank && top && tank->m_Chassis && !top->m_Chassis);
  CUnitChassis& c = *tank->m_Chassis;
  // The record holds no absolute claimed or reserved tiles but a step for each axis: from the left
  // tile to the claimed one, then on to the reserved one. The values here give +1, -1, 0 and -1,
  // so all three step codes occur.
  c.m_TileLeftX = 20;
  c.m_TileLeftY = 30;
  c.m_ClaimedX = 21;
  c.m_ClaimedY = 29;
  c.m_ReservedNextX = 21;
  c.m_ReservedNextY = 28;
  // Destinations travel as tiles. The offsets 3 and 31 lie near both ends of a tile and must be
  // dropped by rounding down, giving 50 and 9.
  c.m_DestX = 50 * 32 + 3;
  c.m_DestY = 9 * 32 + 31;
  c.m_MoveTime = {29, 44};
  c.m_CurrentCommand.m_Kind = kCommandStraight;
  top->m_OwningBuilding = 0x00812345;

  struct Case {
    CUnit* unit;
    bool turret;
    int bits;
  };
  // The sizes show the optional blocks. A turret adds 5 bits to the tank (146 - 141) but 37 to the
  // unit without a chassis (117 - 80), whose turret block also carries the 32-bit owning building.
  // The chassis takes 141 - 80 = 61 bits.
  for (const Case& k : {Case{tank, true, 146}, Case{tank, false, 141}, Case{top, true, 117},
                        Case{top, false, 80}}) {
    // The turret is added or removed by hand, so each unit is written both ways whatever its
    // creator gave it.
    if (k.turret && !k.unit->m_Turret) k.unit->m_Turret = std::make_unique<CUnitTurret>();
    if (!k.turret) k.unit->m_Turret.reset();
    if (k.turret) k.unit->m_Turret->m_Heading = 27;
    auto m = Message([&](CNetMessage& out) { k.unit->WriteNet(out); });
    EXPECT_EQ(m->m_WritePos, k.bits);
    mkdata::NetUnitRecord r;
    r.type = static_cast<uint32_t>(k.unit->m_Type);
    r.id = k.unit->m_Id;
    r.side = static_cast<uint32_t>(k.unit->m_Side);
    r.tileX = k.unit == tank ? 20 : 40;
    r.tileY = k.unit == tank ? 30 : 41;
    r.cellX = r.tileX;
    r.cellY = r.tileY;
    // All fields of the expected record are filled in for every case. This flag and hasTurret
    // decide which of them are written, so a block that doesn't belong to the unit would show up
    // as a difference.
    r.hasChassis = k.unit == tank;
    r.steps[0] = 1;  // 20 -> 21
    r.steps[1] = 2;  // 30 -> 29
    r.steps[2] = 0;
    r.steps[3] = 2;  // 29 -> 28
    r.destTileX = 50;
    r.destTileY = 9;
    r.moveSeconds = 29;
    r.moveTick = 44;
    r.lineMove = true;
    r.hasTurret = k.turret;
    r.turretHeading = 27;
    r.owningBuilding = 0x00812345;
    mkdata::BitWriter w;
    mkdata::PutUnitRecord(w, r);
    EXPECT_EQ(Written(*m), w.Take()) << k.bits;
  }
}

TEST_F(NetRecordTest, UnitRecordOfACreatedUnitRoundTrips) {
  CUnit* tank = CreateUnit(20, 30, 1, kKindLightArtillery, 0);
  ASSERT_TRUE(tank && tank->m_Chassis);
  tank->m_Chassis->m_MoveTime = {12, 5};
  auto m = Message([&](CNetMessage& out) { tank->WriteNet(out); });
  UnitNetRecord r;
  ASSERT_TRUE(ParseUnitNet(*m, &r));
  EXPECT_EQ(r.type, kKindLightArtillery);
  EXPECT_EQ(r.id, tank->m_Id);
  EXPECT_EQ(r.side, 1);
  EXPECT_EQ(r.tileX, 20);
  EXPECT_EQ(r.tileY, 30);
  EXPECT_TRUE(r.hasChassis);
  EXPECT_EQ(r.destTileX, 20);
  EXPECT_EQ(r.moveTime.seconds, 12);
  EXPECT_EQ(r.moveTime.tick, 5);
  EXPECT_EQ(r.hasTurret, tank->m_Turret != nullptr);
  // The parser must stop exactly at the end of the record. Unit records vary in length and follow
  // one another in a message, so a single bit too many or too few would spoil the next one.
  EXPECT_EQ(m->m_ReadPos, m->m_WritePos);
}

TEST_F(NetRecordTest, AirRecordIs128BitsAndRoundTrips) {
  CUfo ufo;
  ufo.m_Kind = kKindCarryAll;
  // The record carries only the low 16 bits of the id: slot 7 in the lowest ten bits and serial 5
  // above them, 5127 together.
  ufo.m_Id = PackObjectId(kCategoryAirUnit, 0, 2, 7 + 5 * 1024);
  ufo.m_TargetX = 1000;
  ufo.m_TargetY = 2000;
  ufo.m_StartX = 60000;  // outside the map: skipped by the reader, not checked
  ufo.m_StartY = 2000;
  ufo.m_Side = 2;
  ufo.m_LaunchTime = {29, 59};
  auto m = Message([&](CNetMessage& out) { EXPECT_TRUE(ufo.WriteNet(out)); });
  EXPECT_EQ(m->m_WritePos, kUfoNetBits);
  mkdata::BitWriter w;
  mkdata::PutUfoRecord(w, {kKindCarryAll, 7 + 5 * 1024, 1000, 2000, 60000, 2000, 2, 29, 59});
  EXPECT_EQ(Written(*m), w.Take());
  UfoNetRecord r;
  ASSERT_TRUE(ParseUfoNet(*m, &r));
  EXPECT_EQ(r.kind, kKindCarryAll);
  EXPECT_EQ(r.low16, 7u + 5 * 1024);
  EXPECT_EQ(r.targetY, 2000);
  EXPECT_EQ(r.side, 2);
  EXPECT_EQ(r.launchTime.tick, 59);
}

TEST_F(NetRecordTest, BulletRecordsCarryTheirKindsExtrasAndTravelOnce) {
  struct Case {
    int kind;
    int extraBits;
  };
  // The extra bits depend on the kind alone and run from none for a panzer shot to 33 for a
  // capture ray.
  const Case cases[] = {{kBulletMissile, 32},    {kBulletSentryShell, 5}, {kBulletPanzerShot, 0},
                        {kBulletDebris, 8},      {kBulletTurretGreen, 7}, {kBulletBomb, 2},
                        {kBulletCaptureRay, 33}, {kBulletAdvancerGun, 32}};
  for (const Case& k : cases) {
    // Bombs start above the map: negative coordinates travel.
    CBullet* b = Fire(k.kind, 110, 300, -150, 310, 400, 1, 0x00812345);
    ASSERT_NE(b, nullptr) << k.kind;
    // 17 needs all five bits of the sentry shell's extra block. It would not fit into a bomb's
    // two, so the other kinds get 1.
    b->m_Variant = k.kind == kBulletSentryShell ? 17 : 1;
    b->m_PictureSet = 9;
    b->m_Speed = 77;
    b->m_RaySoundPlayed = 1;
    auto m = Message([&](CNetMessage& out) { EXPECT_TRUE(b->WriteNet(out)); });
    EXPECT_EQ(m->m_WritePos, kBulletNetBaseBits + k.extraBits) << k.kind;
    EXPECT_EQ(BulletNetExtraBits(k.kind), k.extraBits);
    // Every extra is set on both sides, whatever the kind, so the comparison also shows that both
    // writers pick the same ones for it.
    mkdata::NetBulletRecord e;
    e.kind = static_cast<uint32_t>(k.kind);
    e.side = 1;
    e.startX = 300;
    e.startY = -150;
    e.endX = 310;
    e.endY = 400;
    e.low16 = b->m_Id & 0xFFFF;
    e.damage = 110;
    e.launchSeconds = 30;
    e.target = 0x00812345;
    e.variant = static_cast<uint32_t>(b->m_Variant);
    e.speed = 77;
    e.picture = 9;
    e.raySound = 1;
    mkdata::BitWriter w;
    mkdata::PutBulletRecord(w, e);
    EXPECT_EQ(Written(*m), w.Take()) << k.kind;
    BulletNetRecord r;
    ASSERT_TRUE(ParseBulletNet(*m, &r)) << k.kind;
    EXPECT_EQ(r.startY, -150);
    EXPECT_EQ(r.endY, 400);
    EXPECT_EQ(r.damage, 110);
    // Once written, a bullet writes nothing again.
    CNetMessage again;
    EXPECT_FALSE(b->WriteNet(again));
    EXPECT_EQ(again.m_WritePos, 0);
    EXPECT_EQ(b->m_Sent, 1);
    // Frees the slot before the next kind is fired; the low ten bits of the id are the slot
    // number.
    RemoveBullet(1, static_cast<int>(b->m_Id & 1023));
  }
}

TEST_F(NetRecordTest, CapturedBuildingIsHandedOverNotDuplicated) {
  CBuilding* hostSide = CreateBuilding(10, 12, 0, kKindGoldMine, true, 0);
  const ObjectId id = hostSide->m_Id;
  auto record = Message([&](CNetMessage& out) { hostSide->WriteNet(out); });
  BecomeClient();
  // The client still has the mine as neutral on the same tile, under an id of its own. The reader
  // must turn this one into the host's building, side and id included, so the neutral count drops
  // to 0.
  CBuilding* clientSide = CreateBuilding(10, 12, 2, kKindGoldMine, true, 0);
  ASSERT_NE(clientSide, nullptr);
  ReadBuildingNet(*record);
  CBuilding* now = FindBuildingById(id);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->m_Side, 0);
  EXPECT_EQ(now->m_Confirmed, 1);
  EXPECT_EQ(g_BuildingCount[2], 0);
  // Read again: the same building is confirmed, nothing else happens.
  now->m_Confirmed = 0;
  record->m_ReadPos = 0;
  ReadBuildingNet(*record);
  // The same pointer shows that the building was kept and not made anew.
  EXPECT_EQ(FindBuildingById(id), now);
  EXPECT_EQ(now->m_Confirmed, 1);
  // Nothing on the tile: the client builds no such building itself.
  ClearRegistry();
  record->m_ReadPos = 0;
  ReadBuildingNet(*record);
  EXPECT_EQ(g_BuildingCount[0] + g_BuildingCount[1] + g_BuildingCount[2], 0);
}

TEST_F(NetRecordTest, SentryInAnOccupiedSlotReplacesTheOlderOne) {
  CBuilding* older = CreateBuilding(30, 30, 1, kKindGuardCannon, true, 0);
  ASSERT_NE(older, nullptr);
  const ObjectId olderId = older->m_Id;
  // The host's sentry in the same slot after a newer creation: another serial, another tile.
  const ObjectId id = olderId + 1024;
  mkdata::BitWriter w;
  mkdata::PutBuildingRecord(w, {kKindPlasmaMob, id, 40, 20, 1});
  const mkdata::Bytes bytes = w.Take();
  CNetMessage m;
  std::copy(bytes.begin(), bytes.end(), m.m_Payload);
  // The bytes are copied in without the message's own writer, so its end must be set by hand.
  m.m_WritePos = kBuildingNetBits;
  // Only the local player changes here. BecomeClient would clear the registry and with it the
  // older sentry that the record has to replace.
  g_LocalPlayer = 1;
  ReadBuildingNet(m);
  EXPECT_EQ(FindBuildingById(olderId), nullptr);
  CBuilding* made = FindBuildingById(id);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_Kind, kKindPlasmaMob);
  EXPECT_EQ(made->m_TileX, 40);
  EXPECT_EQ(made->m_Confirmed, 1);
}

TEST_F(NetRecordTest, UnitRecordsSetTheClientsTilesAndFinePath) {
  CUnit* still = CreateUnit(8, 9, 0, kKindLightPanzer, 0);
  CUnit* moving = CreateUnit(10, 10, 1, kKindMediumPanzer, 0);
  CUnit* line = CreateUnit(30, 10, 1, kKindLightFlamer, 0);
  CUnit* advancer = CreateUnit(50, 50, 1, kKindAdvancer, 0);
  // The left tile is set to the tile the unit stands on, because the claimed tile is sent as a
  // step from it and must lie no more than one tile away.
  for (CUnit* u : {still, moving, line, advancer}) {
    ASSERT_TRUE(u && u->m_Chassis);
    u->m_Chassis->m_TileLeftX = static_cast<int>(u->m_X / 32);
    u->m_Chassis->m_TileLeftY = static_cast<int>(u->m_Y / 32);
  }
  CUnitChassis& c = *moving->m_Chassis;
  c.m_ClaimedX = 11;
  c.m_ReservedNextX = 12;
  c.m_DestX = 20 * 32 + 16;
  c.m_MoveTime = {29, 30};
  CUnitChassis& l = *line->m_Chassis;
  // This unit moves like the one before, one tile claimed and one reserved, but under a straight
  // command, which changes where the client's path must end.
  l.m_ClaimedX = 31;
  l.m_ReservedNextX = 32;
  l.m_DestX = 40 * 32 + 16;
  l.m_CurrentCommand.m_Kind = kCommandStraight;
  // Taken now, since the units themselves don't outlive BecomeClient.
  const ObjectId ids[] = {still->m_Id, moving->m_Id, line->m_Id, advancer->m_Id};
  auto m = Message([&](CNetMessage& out) {
    for (CUnit* u : {still, moving, line, advancer}) u->WriteNet(out);
  });

  BecomeClient();
  // A unit of the host's slot that the client still has from before.
  CUnit* stale = CreateUnit(60, 60, 1, kKindLightPanzer, 0);
  // The stale unit must share the slot of the moving one, or the replacement would not be tested.
  // The two differ in type, so the check for a medium panzer below tells which one is left.
  ASSERT_EQ(ObjectIdSlot(stale->m_Id), ObjectIdSlot(ids[1]));
  // The readers take the records in the order in which they were written, each starting where the
  // last one ended.
  for (int i = 0; i < 4; ++i) ReadUnitNet(*m);

  CUnit* s = FindUnitById(ids[0]);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_NetConfirm, 1);
  ASSERT_EQ(s->m_Chassis->m_FinePath.GetSize(), 1);  // the centre of its tile
  EXPECT_EQ(s->m_Chassis->m_FinePath[0].x, 8 * 32 + 16);
  EXPECT_EQ(s->m_Chassis->m_FinePath[0].y, 9 * 32 + 16);

  CUnit* mv = FindUnitById(ids[1]);
  ASSERT_NE(mv, nullptr);
  EXPECT_EQ(mv->m_Type, kKindMediumPanzer);
  EXPECT_EQ(mv->m_Chassis->m_ClaimedX, 11);
  EXPECT_EQ(mv->m_Chassis->m_ReservedNextX, 12);
  EXPECT_EQ(mv->m_Chassis->m_DestX, static_cast<uint32_t>(20 * 32 + 16));
  EXPECT_EQ(mv->m_Chassis->m_MoveTime.tick, 30);
  // The path has one point for each pixel with both ends included: x from 10 * 32 + 16 = 336 to 11
  // * 32 + 16 = 368 makes 33 points.
  ASSERT_EQ(mv->m_Chassis->m_FinePath.GetSize(), 33);  // to the claimed tile's centre
  EXPECT_EQ(mv->m_Chassis->m_FinePath[32].x, 11 * 32 + 16);

  CUnit* ln = FindUnitById(ids[2]);
  ASSERT_NE(ln, nullptr);
  // A straight move runs past the claimed tile 31 to tile 40: ten tiles of 32 pixels, plus the
  // starting point, make 321 points.
  ASSERT_EQ(ln->m_Chassis->m_FinePath.GetSize(), 10 * 32 + 1);  // to the destination
  EXPECT_EQ(ln->m_Chassis->m_FinePath[320].x, 40 * 32 + 16);

  // The local player's new Advancer is announced.
  EXPECT_EQ(Announced(1, kEventAdvancerDestroyed), 1);
}

TEST_F(NetRecordTest, BulletInAnOccupiedSlotEndsTheOlderOneFirst) {
  // A bullet before it on the host: the host's slot is at its next serial.
  RemoveBullet(0, static_cast<int>(Fire(kBulletPanzerShot, 1, 0, 0, 9, 0, 0)->m_Id & 1023));
  CBullet* host = Fire(kBulletDebris, 80, 500, 500, 600, 600, 0);
  ASSERT_NE(host, nullptr);
  host->m_Speed = 71;
  const ObjectId id = host->m_Id;
  auto m = Message([&](CNetMessage& out) { host->WriteNet(out); });
  BecomeClient();
  CBullet* older = Fire(kBulletPanzerShot, 20, 100, 100, 900, 100, 0);
  // Both conditions are needed for the case under test: the same slot but a different id.
  ASSERT_EQ(older->m_Id & 1023, id & 1023);
  ASSERT_NE(older->m_Id, id);
  ReadBulletNet(*m);
  const CBullet* now = g_Bullets[0][id & 1023];
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->m_Id, id);
  EXPECT_EQ(now->m_Kind, kBulletDebris);
  EXPECT_EQ(now->m_Speed, 71);  // the host's, not the client's own draw
  EXPECT_EQ(now->m_LaunchTime.seconds, 30);
  // The same record again changes nothing.
  m->m_ReadPos = 0;
  // The message is rewound instead of written again, because a bullet writes its record only once.
  // The unchanged pointer below shows that a known id doesn't restart the bullet.
  ReadBulletNet(*m);
  EXPECT_EQ(g_Bullets[0][id & 1023], now);
}

}  // namespace
