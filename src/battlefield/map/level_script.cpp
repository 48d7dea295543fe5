#include "battlefield/map/level_script.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "app/error_box.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "ingame/panel.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CEditorScript, 1)

namespace {

// The strike kinds in the order the header's stocks are handed out, with their value index.
struct StrikeStock {
  int kind, index;
};
constexpr StrikeStock kStrikeStocks[] = {
    {30, kHeaderBomberStock},  {34, kHeaderMeteorStock},  {31, kHeaderCarryAllStock},
    {33, kHeaderTriplerStock}, {32, kHeaderFighterStock},
};

bool ValidSide(int side) {
  return side >= 0 && side < kMaxSides;
}

// What a production slot may make: a ground unit, an influx item, an air strike, a walker or
// the Rogon Bomb; 0 is an empty slot.
bool ValidSlotKind(int kind) {
  return (kind >= 0 && kind <= kKindEnergyInflux3) ||
         (kind >= kKindBomberAttack && kind <= kKindMeteorStorm) ||
         (kind >= kKindKodiak && kind <= kKindRogonBomb);
}

int32_t SaturatingTimes(int32_t value, int factor) {
  const int64_t product = static_cast<int64_t>(value) * factor;
  return static_cast<int32_t>(std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t ReadInt(CArchive& ar) {
  int32_t v = 0;
  ar >> v;
  return v;
}

// The values that both passes copy into the running game.
void ApplyHeader(const LevelHeader& h, int levelNumber) {
  const int factor = levelNumber == 0 ? 4 : 1;
  for (int side = 0; side < 2; ++side) {
    g_AdvancerRate[side] = SaturatingTimes(h.values[kHeaderAdvancerRate + side], factor);
    g_NoAdvancer[side] = h.values[kHeaderNoAdvancer + side];
  }
  g_TerrainSet = h.values[kHeaderTerrainSet];
  // Of each side's ten switch bytes only the first five are support items; the panel holds
  // nothing more.
  for (int side = 0; side < 2; ++side) {
    const uint8_t* bytes = h.Bytes() + kHeaderSwitchBytes + side * kHeaderSwitchBytesPerSide;
    std::memcpy(g_Panels[side].m_SupportEnabled, bytes, sizeof g_Panels[side].m_SupportEnabled);
  }
  for (int player = 0; player < 3; ++player) g_Panels[player].Reset(player);
  g_CountdownMinutes = h.values[kHeaderCountdownMinutes];
  g_CountdownSeconds = 0;
  g_CountdownFired = 0;
  g_CountdownActive = h.values[kHeaderCountdownActive];
  g_CountdownOutcome = h.values[kHeaderCountdownOutcome];
}

// Strikes, credits and research of sides 0 and 1.
void HandOutStocks(const LevelHeader& h) {
  g_Panels[0].ClearStrikes();
  g_Panels[1].ClearStrikes();
  g_Audio.CloseSoundGate();
  for (int side = 0; side < 2; ++side)
    for (const StrikeStock& stock : kStrikeStocks) {
      const int count = std::clamp(h.values[stock.index + side], 0, kMaxScriptStrikes);
      for (int i = 0; i < count; ++i) g_Panels[side].AddStrike(stock.kind);
    }
  for (int side = 0; side < 2; ++side)
    g_Credits[side] = std::clamp(h.values[kHeaderCredits + side], 0, kMaxCredits);
  g_Audio.OpenSoundGate();
  for (int side = 0; side < 2; ++side)
    g_Research[side] = std::clamp(h.values[kHeaderResearch + side], 0, kMaxResearch);
}

void ReadUnitRecord(CArchive& ar) {
  const int kind = ReadInt(ar);
  const int side = ReadInt(ar);
  const int x = ReadInt(ar);
  const int y = ReadInt(ar);
  // The editor stores the gun tops of sentries, which the sentries create themselves.
  if (kind >= kKindTopSentryG10 && kind <= kKindTopSentryG50) return;
  if (!FindUnitType(kind) || !ValidSide(side) || x < 0 || y < 0) return;
  if (kind == kKindAdvancer && g_LevelHeader.values[kHeaderNoAdvancer + side] == 1) return;
  // CreateUnit refuses a cell off the map.
  CreateUnit(x / 32, y / 32, side, kind, 0);
}

void ReadBuildingRecord(CArchive& ar, int schema) {
  const int kind = ReadInt(ar);
  const int level = ReadInt(ar);
  int slotKinds[kProductionSlots], allowed[kProductionSlots];
  for (int& k : slotKinds) k = ReadInt(ar);
  for (int& a : allowed) a = ReadInt(ar);
  ReadInt(ar);  // hit points: not used
  const int side = ReadInt(ar);
  const int satellite = ReadInt(ar);
  const int tileX = ReadInt(ar);
  const int tileY = ReadInt(ar);
  const int percent = schema >= kLevelScriptPercentSchema ? ReadInt(ar) : 100;

  if (!FindBuildingKind(kind) || !ValidSide(side)) return;
  // CreateBuilding refuses a footprint that reaches off the map.
  CBuilding* b = CreateBuilding(tileX, tileY, side, kind, true, 0);
  if (!b) return;
  for (int& k : slotKinds)
    if (!ValidSlotKind(k)) k = 0;
  b->SetProductionSlots(slotKinds[0], allowed[0], slotKinds[1], allowed[1], slotKinds[2],
                        allowed[2], slotKinds[3], allowed[3], slotKinds[4], allowed[4]);
  // The level counts the unlocked slots.
  b->m_Level = std::clamp(level, 0, kProductionSlots);
  if (side != 2) {
    const int64_t points = static_cast<int64_t>(percent) * b->m_MaxHitPoints / 100;
    b->m_HitPoints = static_cast<int32_t>(std::clamp<int64_t>(points, 0, b->m_MaxHitPoints));
  }
  b->m_SatelliteProtection = satellite;
  b->m_AlarmCooldown = 0;
}

// Each Advancer, in side and slot order, goes to the first Headquarters of its side that has
// none yet.
void BindAdvancers() {
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_UnitCount[side]; ++i) {
      const CUnit* u = g_Units[side][i];
      if (!u || u->m_Type != kKindAdvancer) continue;
      for (int j = 0; j < g_BuildingCount[side]; ++j) {
        CBuilding* b = g_Buildings[side][j];
        if (b && b->m_Kind == kKindHeadquarters && b->m_AdvancerId == 0) {
          b->m_AdvancerId = u->m_Id;
          break;
        }
      }
    }
}

// Opens the script and reads it through an archive; a failure shows its box and resets the
// header.
template <typename Read>
bool ReadScriptFile(const CString& path, Read read) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
    ErrorBox("UnableToOpenFile '" + path + "'");
    CEditorScript::ResetHeader();
    return false;
  }
  try {
    CArchive ar(&file, CArchive::load, 4096);
    read(ar);
    ar.Close();
    file.Close();
  } catch (const CException& e) {
    file.Abort();
    ErrorBox("Cannot load script.\nCause: " + e.GetErrorMessage());
    CEditorScript::ResetHeader();
    return false;
  }
  return true;
}

}  // namespace

void CEditorScript::Load(const CString& name, bool create) {
  LoadFile(name + ".edt", create, false);
}

void CEditorScript::LoadFile(const CString& path, bool create, bool useNetSettings) {
  ReadScriptFile(path, [&](CArchive& ar) { Serialize(ar, create, useNetSettings); });
}

void CEditorScript::Serialize(CArchive& ar, bool create, bool useNetSettings) {
  int level = 0;
  const int schema = ReadHeader(ar, &g_LevelHeader, &level);
  if (useNetSettings) g_LevelHeader = g_NetGameSettings;
  ApplyHeader(g_LevelHeader, level);
  if (!create) return;

  HandOutStocks(g_LevelHeader);
  for (;;) {
    const int32_t tag = ReadInt(ar);
    if (tag == kScriptEnd) break;
    if (tag == kScriptUnit)
      ReadUnitRecord(ar);
    else if (tag == kScriptBuilding)
      ReadBuildingRecord(ar, schema);
    // Any other tag stands alone: the next value is the next tag.
  }
  BindAdvancers();
}

bool CEditorScript::LoadHeaderFile(const CString& path, LevelHeader* header, int* level) {
  // The caller's buffer changes only when the whole header was read.
  LevelHeader read{};
  int number = 0;
  if (!ReadScriptFile(path, [&](CArchive& ar) { ReadHeader(ar, &read, &number); })) return false;
  *header = read;
  *level = number;
  return true;
}

int CEditorScript::ReadHeader(CArchive& ar, LevelHeader* header, int* level) {
  uint16_t schema = 0, magic = 0;
  ar >> schema >> magic;
  if (magic != kLevelScriptMagic) throw CArchiveException(CArchiveException::badIndex);
  *level = ReadInt(ar);
  // Stored little-endian, as the values are held.
  static_assert(std::endian::native == std::endian::little);
  ar.Read(header->Bytes(), sizeof(LevelHeader));
  return schema;
}

void CEditorScript::ResetHeader() {
  g_LevelHeader = LevelHeader{};
  g_LevelHeader.values[kHeaderAdvancerRate] = kDefaultAdvancerRate;
  g_LevelHeader.values[kHeaderAdvancerRate + 1] = kDefaultAdvancerRate;
}
