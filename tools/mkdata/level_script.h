// Writer of level scripts (".edt" campaign levels, ".net" network levels; one format): uint16
// schema, uint16 magic 0x268E, int32 level number, the 368-byte level header, then tagged
// records (int32 tag, then the record) up to the end tag. All integers little-endian.
//
// Level header: 92 int32 values, per-side values as triples for sides 0, 1, 2. Values 0..2
// credits; 3..5 "Bomber Attack" (kind 30) stocks; 6..8 "Meteor Storm" (34); 9..11 "CarryAll" (31);
// 12..14 "Tripler Strafe" (33); 15..17 "Fighter Assault" (32); bytes 84..103 the panel switch
// bytes, ten for side 0 then ten for side 1 (the first five of each make the support items
// 25..29 available); 29..31 Advancer work rate; 32..34 no-Advancer flag; 35..37 research;
// 62 terrain set; 63 countdown active; 64 countdown minutes; 65 countdown outcome. The rest is
// not used and written as 0.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

constexpr int kLevelHeaderBytes = 368;
constexpr uint16_t kLevelScriptMagic = 0x268E;
constexpr int32_t kScriptTagBuilding = 123;
constexpr int32_t kScriptTagUnit = 224;
constexpr int32_t kScriptTagEnd = 7656;

// Countdown outcomes: the mission is won or lost when the countdown runs out, or neither.
constexpr int32_t kCountdownWins = 0;
constexpr int32_t kCountdownLoses = 1;
constexpr int32_t kCountdownNeither = 2;

struct LevelHeaderDesc {
  std::array<int32_t, 3> credits{};
  // Strike stocks per side, by kind.
  std::array<int32_t, 3> bombers{};    // 30
  std::array<int32_t, 3> meteors{};    // 34
  std::array<int32_t, 3> carryAlls{};  // 31
  std::array<int32_t, 3> triplers{};   // 33
  std::array<int32_t, 3> fighters{};   // 32
  // Panel switch bytes of sides 0 and 1; [side][0..4] enable the support items 25..29.
  std::array<std::array<uint8_t, 10>, 2> switches{};
  std::array<int32_t, 3> advancerRate{10, 10, 0};
  std::array<int32_t, 3> noAdvancer{};
  std::array<int32_t, 3> research{};
  int32_t terrainSet = 0;
  int32_t countdownActive = 0;
  int32_t countdownMinutes = 0;
  int32_t countdownOutcome = kCountdownNeither;
};

// Tag 123. Production slots as (kind, upgrades allowed) pairs; the hit points field is not
// read by the game; the percentage exists from schema 4 on.
struct ScriptBuilding {
  int32_t kind = 0;
  int32_t level = 1;
  std::array<int32_t, 5> slotKinds{};
  std::array<int32_t, 5> slotUpgrades{};
  int32_t hitPoints = 0;
  int32_t side = 0;
  int32_t satelliteProtection = 0;
  int32_t tileX = 0, tileY = 0;
  int32_t hitPercent = 100;
};

// Tag 224: a unit at a pixel position (it stands in the cell x / 32, y / 32).
struct ScriptUnit {
  int32_t kind = 0;
  int32_t side = 0;
  int32_t x = 0, y = 0;
};

// Any other tag: the game skips it and reads the next int32 as the next tag.
struct ScriptOtherTag {
  int32_t tag = 0;
};

using ScriptRecord = std::variant<ScriptBuilding, ScriptUnit, ScriptOtherTag>;

struct LevelScriptDesc {
  uint16_t schema = 4;
  uint16_t magic = kLevelScriptMagic;
  int32_t level = 0;
  LevelHeaderDesc header;
  std::vector<ScriptRecord> records;
  bool endTag = true;  // false: the file stops after the last record
};

// The 368 header bytes.
Bytes LevelHeaderBytes(const LevelHeaderDesc& header);
// The whole script file.
Bytes LevelScriptBytes(const LevelScriptDesc& script);

}  // namespace mkdata
