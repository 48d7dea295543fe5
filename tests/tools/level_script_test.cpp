// The level script writer against scripts built here byte by byte from the format's layout, so
// that the writer and the game's reader cannot drift apart together.
#include "mkdata/level_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(Bytes& b, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  Put16(b, u & 0xFFFF);
  Put16(b, u >> 16);
}
void Set32(Bytes& b, size_t offset, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

// A header with every field distinct, and the 368 bytes it must give.
mkdata::LevelHeaderDesc DistinctHeader() {
  mkdata::LevelHeaderDesc h;
  h.credits = {1000, 2000, 3000};
  h.bombers = {1, 2, 3};
  h.meteors = {4, 5, 6};
  h.carryAlls = {7, 8, 9};
  h.triplers = {10, 11, 12};
  h.fighters = {13, 14, 15};
  for (int i = 0; i < 10; ++i) {
    h.switches[0][i] = static_cast<uint8_t>(0x40 + i);
    h.switches[1][i] = static_cast<uint8_t>(0x50 + i);
  }
  h.advancerRate = {16, 17, 18};
  h.noAdvancer = {1, 0, 2};
  h.research = {400, 500, 600};
  h.terrainSet = 2;
  h.countdownActive = 1;
  h.countdownMinutes = 7;
  h.countdownOutcome = 1;
  return h;
}

Bytes DistinctHeaderBytes() {
  Bytes b(368, 0);
  const int32_t triples[][4] = {
      // byte offset of side 0, values of sides 0, 1, 2
      {0, 1000, 2000, 3000},  // credits
      {12, 1, 2, 3},          // Bomber Attack
      {24, 4, 5, 6},          // Meteor Storm
      {36, 7, 8, 9},          // CarryAll
      {48, 10, 11, 12},       // Tripler Strafe
      {60, 13, 14, 15},       // Fighter Assault
      {116, 16, 17, 18},      // Advancer rate
      {128, 1, 0, 2},         // no Advancer
      {140, 400, 500, 600},   // research
  };
  for (const auto& t : triples)
    for (int side = 0; side < 3; ++side)
      Set32(b, static_cast<size_t>(t[0] + 4 * side), t[1 + side]);
  for (int i = 0; i < 10; ++i) {
    b[84 + i] = static_cast<uint8_t>(0x40 + i);
    b[94 + i] = static_cast<uint8_t>(0x50 + i);
  }
  Set32(b, 248, 2);  // terrain set
  Set32(b, 252, 1);  // countdown active
  Set32(b, 256, 7);  // minutes
  Set32(b, 260, 1);  // outcome
  return b;
}

TEST(LevelScriptWriter, HeaderFieldsLieWhereTheLayoutPutsThem) {
  EXPECT_EQ(mkdata::LevelHeaderBytes(DistinctHeader()), DistinctHeaderBytes());
  // A default header: all zero but the Advancer rates of sides 0 and 1 and the outcome "neither".
  Bytes plain(368, 0);
  Set32(plain, 116, 10);
  Set32(plain, 120, 10);
  Set32(plain, 260, 2);
  EXPECT_EQ(mkdata::LevelHeaderBytes({}), plain);
}

TEST(LevelScriptWriter, RecordsFollowTheHeaderTagByTag) {
  mkdata::ScriptBuilding factory;
  factory.kind = 101;
  factory.level = 2;
  factory.slotKinds = {7, 4, 0, 0, 0};
  factory.slotUpgrades = {2, 1, 0, 0, 0};
  factory.hitPoints = 13536;
  factory.side = 1;
  factory.satelliteProtection = 1;
  factory.tileX = 20;
  factory.tileY = 21;
  factory.hitPercent = 150;
  const mkdata::ScriptUnit unit{40, 0, 112, 80};

  for (const uint16_t schema : {3, 4}) {
    for (const bool endTag : {true, false}) {
      SCOPED_TRACE(testing::Message() << "schema " << schema << (endTag ? "" : ", no end tag"));
      mkdata::LevelScriptDesc script;
      script.schema = schema;
      script.level = 17;
      script.header = DistinctHeader();
      script.records = {factory, mkdata::ScriptOtherTag{55}, unit};
      script.endTag = endTag;

      Bytes want;
      Put16(want, schema);
      Put16(want, 0x268E);
      Put32(want, 17);
      const Bytes header = DistinctHeaderBytes();
      want.insert(want.end(), header.begin(), header.end());
      for (int32_t v : {123, 101, 2, 7, 4, 0, 0, 0, 2, 1, 0, 0, 0, 13536, 1, 1, 20, 21})
        Put32(want, v);
      if (schema >= 4) Put32(want, 150);
      Put32(want, 55);
      for (int32_t v : {224, 40, 0, 112, 80}) Put32(want, v);
      if (endTag) Put32(want, 7656);
      EXPECT_EQ(mkdata::LevelScriptBytes(script), want);
    }
  }
}

}  // namespace
