// Level scripts (".edt" campaign, ".net" network): a header of starting settings for both
// sides followed by tagged records of the buildings and units standing on the map at the
// start. Level loading reads each script twice: a header pass and a create pass.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

constexpr uint16_t kLevelScriptMagic = 0x268E;
// Scripts of this schema and later carry the hit-point percentage of building records.
constexpr int kLevelScriptPercentSchema = 4;

enum LevelScriptTag : int32_t {
  kScriptBuilding = 123,
  kScriptUnit = 224,
  kScriptEnd = 7656,
};

// The 368-byte header: 92 int32 values; per-side values come in triples for sides 0, 1, 2.
constexpr int kLevelHeaderValues = 92;
struct LevelHeader {
  int32_t values[kLevelHeaderValues];
  // The header as its 368 bytes, for the panel switch bytes.
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(values); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(values); }
};
static_assert(sizeof(LevelHeader) == 368);

// Value indexes of the header (the first of a triple).
enum LevelHeaderIndex : int {
  kHeaderCredits = 0,
  kHeaderBomberStock = 3,    // kind 30
  kHeaderMeteorStock = 6,    // kind 34
  kHeaderCarryAllStock = 9,  // kind 31
  kHeaderTriplerStock = 12,  // kind 33
  kHeaderFighterStock = 15,  // kind 32
  kHeaderAdvancerRate = 29,  // repair, upgrade and capture per ray
  kHeaderNoAdvancer = 32,    // 1: no Advancer from the script and none replaced
  kHeaderResearch = 35,
  kHeaderTerrainSet = 62,  // 2: soft ground
  kHeaderCountdownActive = 63,
  kHeaderCountdownMinutes = 64,
  kHeaderCountdownOutcome = 65,
};
// Byte offsets of the panel switch bytes: ten for side 0, then ten for side 1; the first five
// of each group make the support items 25..29 available.
constexpr int kHeaderSwitchBytes = 84;
constexpr int kHeaderSwitchBytesPerSide = 10;
// The Advancer rate after ResetHeader.
constexpr int kDefaultAdvancerRate = 10;
// A script gives a side at most this many strikes of a kind.
constexpr int kMaxScriptStrikes = 99;

// The header of the current level, and the chosen network level's header as edited in the
// lobby (same layout).
extern LevelHeader g_LevelHeader;
extern LevelHeader g_NetGameSettings;
// Header values copied into the running game: the Advancer work rate and the no-Advancer flag
// of each side.
extern int32_t g_AdvancerRate[kMaxSides];
extern int32_t g_NoAdvancer[kMaxSides];

// A stateless reader, made on the stack by the loaders.
class CEditorScript : public CObject {
  KORVANTH_DECLARE_SERIAL(CEditorScript)

 public:
  // Reads name + ".edt"; create also gives out stocks, credits and research and creates the
  // objects. A failure shows its box and resets the header.
  void Load(const CString& name, bool create);
  // Reads a script by its full path (network games: the ".net" file chosen in the lobby).
  void LoadFile(const CString& path, bool create, bool useNetSettings);
  // Reads a script from the archive (the script body, not the virtual serialisation).
  using CObject::Serialize;
  void Serialize(CArchive& ar, bool create, bool useNetSettings);
  // Reads only the level number and the header into the caller's buffer, applying nothing;
  // false after a box (the header of the game is then reset).
  bool LoadHeaderFile(const CString& path, LevelHeader* header, int* level);
  // Schema, magic, level number and header; returns the schema. A wrong magic word throws
  // CArchiveException::badIndex.
  int ReadHeader(CArchive& ar, LevelHeader* header, int* level);
  // Zeroes g_LevelHeader and sets the Advancer rates of sides 0 and 1 to 10.
  static void ResetHeader();
};
