// The savegame body, in this order: schema 1, magic 0x5A10; int32 level, shared random
// position, new-game mark; byte state changed; int32 minimap style, minimap blink, countdown
// minutes, countdown seconds; byte countdown fired; int32 carrier pack counter; per side the
// credits, research and wind-trap power and the slot serials (1000 unit, 300 building, 500
// bullet and 30 air-unit bytes); per side the lost-Advancer columns and rows (int32 count and
// values each); the map block; the panels, controls and statistics of players 0, 1 and 2; the
// campaign progress; "P2v3"; the announcements of players 0 to g_NetGame; "aS2n"; the crater
// grid row by row (16384 bytes); per side the unit table (int32 count, then per slot byte 0 or
// byte 1 and the unit's block); "Ua63"; the building tables; "B17u"; the bullet tables; the
// air-unit tables; int32 n and n craters; int32 n and n clouds; "Checksum".
#include <memory>
#include <utility>

#include "app/error_box.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_load.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/record_io.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/panel.h"
#include "saves/options.h"
#include "saves/passed_levels.h"
#include "saves/savegame.h"

namespace {

using record::Refuse;

// The section tags and the box a wrong one shows.
struct Tag {
  const char* text;
  const char* message;
};
constexpr Tag kPanelTag = {"P2v3", "The savegame is corrupted. (panel2 loading)"};
constexpr Tag kAnnouncementTag = {"aS2n", "The savegame is corrupted. (asituation loading)"};
constexpr Tag kUnitTag = {"Ua63", "The savegame is corrupted. (unit loading)"};
constexpr Tag kBuildingTag = {"B17u", "The savegame is corrupted. (building loading)"};
constexpr Tag kEndTag = {"Checksum", "The savegame is corrupted"};

// The smallest crater and cloud blocks (schema, magic and their int32 fields): a count that
// more blocks than the bytes left could hold is damaged.
constexpr uint64_t kCraterBlockBytes = 4 + 4 * 4;
constexpr uint64_t kCloudBlockBytes = 4 + 3 * 4;

// The players whose announcements are saved: 0 alone outside network games.
int LastAnnouncementPlayer() {
  return g_NetGame < 0 ? 0 : g_NetGame > 2 ? 2 : g_NetGame;
}

uint8_t Flag(uint8_t byte) {
  return byte ? 1 : 0;
}

void StoreTag(CArchive& ar, const Tag& tag) {
  ar << CString(tag.text);
}

// A wrong tag means the blocks before it did not read what was written: nothing after it can
// be trusted, so the load stops after the tag's box.
void ReadTag(CArchive& ar, const Tag& tag) {
  CString text;
  ar >> text;
  if (text == tag.text) return;
  ErrorBox(tag.message);
  throw SavegameRefused(CString());
}

// An int32 count of entries of at least entryBytes each; a negative count, or one the bytes
// left cannot hold, is damaged.
int32_t ReadCount(CArchive& ar, uint64_t entryBytes) {
  int32_t count = 0;
  ar >> count;
  if (count < 0 || static_cast<uint64_t>(count) > ar.BytesLeft() / entryBytes) Refuse();
  return count;
}

template <class T, int kSlots>
void StoreTable(CArchive& ar, T* const (&table)[kMaxSides][kSlots], const int (&count)[kMaxSides],
                int side) {
  ar << static_cast<int32_t>(count[side]);
  for (T* object : table[side]) {
    ar << static_cast<uint8_t>(object ? 1 : 0);
    if (object) object->Serialize(ar);
  }
}

// Reads one side's table into the registry. A present object beyond the stored count would be
// out of the registry's reach, and one whose id names another category, side or slot would be
// found, moved or removed as another object: both refuse the body.
template <class T, int kSlots>
void LoadTable(CArchive& ar, T* (&table)[kMaxSides][kSlots], int (&count)[kMaxSides], int side,
               int category) {
  int32_t stored = 0;
  ar >> stored;
  if (stored < 0 || stored > kSlots) Refuse();
  count[side] = stored;
  for (int slot = 0; slot < kSlots; ++slot) {
    delete table[side][slot];
    table[side][slot] = nullptr;
    uint8_t present = 0;
    ar >> present;
    if (!present) continue;
    if (slot >= stored) Refuse();
    auto object = std::make_unique<T>();
    object->Serialize(ar);
    const ObjectId id = object->m_Id;
    if (ObjectIdCategory(id) != category || ObjectIdSide(id) != side || ObjectIdSlot(id) != slot ||
        object->m_Side != side)
      Refuse();
    table[side][slot] = object.release();
  }
}

void StoreLossList(CArchive& ar, const CArray<int32_t>& list) {
  ar << static_cast<int32_t>(list.GetSize());
  for (const int32_t v : list) ar << v;
}

// The places are tiles, compared with building tiles by the computer player.
void LoadLossList(CArchive& ar, CArray<int32_t>& list) {
  list.RemoveAll();
  const int32_t count = ReadCount(ar, sizeof(int32_t));
  for (int32_t i = 0; i < count; ++i) {
    int32_t v = 0;
    ar >> v;
    if (v < 0 || v >= kMapSize) Refuse();
    list.Add(v);
  }
}

void StoreSerials(CArchive& ar, int side) {
  ar.Write(g_ObjectSerials.units[side], kMaxUnits);
  ar.Write(g_ObjectSerials.buildings[side], kMaxBuildings);
  ar.Write(g_ObjectSerials.bullets[side], kMaxBullets);
  ar.Write(g_ObjectSerials.airUnits[side], kMaxAirUnits);
}

// A serial above the largest would spill into the side bits of the next id made in its slot.
void LoadSerials(CArchive& ar, int side) {
  for (auto [bytes, count] : {std::pair{g_ObjectSerials.units[side], kMaxUnits},
                              std::pair{g_ObjectSerials.buildings[side], kMaxBuildings},
                              std::pair{g_ObjectSerials.bullets[side], kMaxBullets},
                              std::pair{g_ObjectSerials.airUnits[side], kMaxAirUnits}}) {
    ar.Read(bytes, static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i)
      if (bytes[i] > kMaxObjectSerial) Refuse();
  }
}

void StoreCraterGrid(CArchive& ar) {
  uint8_t rows[kMapCells];
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) rows[y * kMapSize + x] = g_CraterGrid[MapCell(x, y)];
  ar.Write(rows, sizeof rows);
}

void LoadCraterGrid(CArchive& ar) {
  uint8_t rows[kMapCells];
  ar.Read(rows, sizeof rows);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) g_CraterGrid[MapCell(x, y)] = Flag(rows[y * kMapSize + x]);
}

template <class T>
void DeleteAll(CArray<T*>& list) {
  for (T* entry : list) delete entry;
  list.RemoveAll();
}

// A crater record takes any place; one far off the map would overflow the drawing's sums.
void CheckEffect(const Crater& crater) {
  constexpr int kFar = 1 << 24;
  if (crater.m_X < -kFar || crater.m_X > kFar || crater.m_Y < -kFar || crater.m_Y > kFar) Refuse();
}
// A cloud checks its own record.
void CheckEffect(const CCloud&) {}

template <class T>
void LoadEffectList(CArchive& ar, CArray<T*>& list, uint64_t blockBytes) {
  const int32_t count = ReadCount(ar, blockBytes);
  for (int32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<T>();
    entry->Serialize(ar);
    CheckEffect(*entry);
    list.Add(entry.release());
  }
}

}  // namespace

SavegameRefused::SavegameRefused(const CString& text) : text_(text) {}

CString SavegameRefused::GetErrorMessage() const {
  return text_;
}

void StoreSavegameBody(CArchive& ar, CPassedLevels& progress) {
  ar.ClassHeader(kSavegameBodyMagic);
  ar << static_cast<int32_t>(g_LevelNumber) << static_cast<int32_t>(g_SyncRandom) << g_NewGameMark
     << g_StateChanged << g_MinimapStyle << g_MinimapBlink << g_CountdownMinutes
     << g_CountdownSeconds << g_CountdownFired << g_CarrierPackCounter;
  for (int side = 0; side < kMaxSides; ++side) {
    ar << g_Credits[side] << g_Research[side] << g_WindTrapPower[side];
    StoreSerials(ar, side);
  }
  for (int side = 0; side < kMaxSides; ++side) {
    StoreLossList(ar, g_AdvancerLossX[side]);
    StoreLossList(ar, g_AdvancerLossY[side]);
  }
  g_Map.Serialize(ar);
  for (CPanel2& panel : g_Panels) panel.Serialize(ar);
  for (CControl& control : g_Controls) control.Serialize(ar);
  for (CStatistic& statistic : g_Statistic) statistic.Serialize(ar);
  progress.Serialize(ar);
  StoreTag(ar, kPanelTag);
  for (int player = 0; player <= LastAnnouncementPlayer(); ++player)
    g_ActionSituation[player].Serialize(ar);
  StoreTag(ar, kAnnouncementTag);
  StoreCraterGrid(ar);
  for (int side = 0; side < kMaxSides; ++side) StoreTable(ar, g_Units, g_UnitCount, side);
  StoreTag(ar, kUnitTag);
  for (int side = 0; side < kMaxSides; ++side) StoreTable(ar, g_Buildings, g_BuildingCount, side);
  StoreTag(ar, kBuildingTag);
  for (int side = 0; side < kMaxSides; ++side) StoreTable(ar, g_Bullets, g_BulletCount, side);
  for (int side = 0; side < kMaxSides; ++side) StoreTable(ar, g_AirUnits, g_AirUnitCount, side);
  ar << static_cast<int32_t>(g_Craters.GetSize());
  for (Crater* crater : g_Craters) crater->Serialize(ar);
  ar << static_cast<int32_t>(g_Clouds.GetSize());
  for (CCloud* cloud : g_Clouds) cloud->Serialize(ar);
  StoreTag(ar, kEndTag);
}

void LoadSavegameBody(CArchive& ar) {
  ar.ClassHeader(kSavegameBodyMagic);
  int32_t level = 0;
  ar >> level;
  // Another number would load the first level's files in place of the saved one's.
  if (level < 0 || level > kMaxLevelNumber) Refuse();
  // The level's own boxes have told why it did not load.
  if (!LoadLevelMap(level, CString(), false)) throw SavegameRefused(CString());

  int32_t syncRandom = 0;
  uint8_t stateChanged = 0, countdownFired = 0;
  int32_t newGameMark = 0;
  ar >> syncRandom >> newGameMark >> stateChanged >> g_MinimapStyle >> g_MinimapBlink >>
      g_CountdownMinutes >> g_CountdownSeconds >> countdownFired >> g_CarrierPackCounter;
  g_SyncRandom = syncRandom;
  g_StateChanged = Flag(stateChanged);
  g_CountdownFired = Flag(countdownFired);
  for (int side = 0; side < kMaxSides; ++side) {
    ar >> g_Credits[side] >> g_Research[side] >> g_WindTrapPower[side];
    LoadSerials(ar, side);
  }
  for (int side = 0; side < kMaxSides; ++side) {
    LoadLossList(ar, g_AdvancerLossX[side]);
    LoadLossList(ar, g_AdvancerLossY[side]);
  }
  g_Map.Serialize(ar);
  for (CPanel2& panel : g_Panels) panel.Serialize(ar);
  for (CControl& control : g_Controls) control.Serialize(ar);
  for (CStatistic& statistic : g_Statistic) statistic.Serialize(ar);

  CPassedLevels progress;
  progress.Serialize(ar);
  ReadTag(ar, kPanelTag);

  for (int player = 0; player <= LastAnnouncementPlayer(); ++player)
    g_ActionSituation[player].Serialize(ar);
  ReadTag(ar, kAnnouncementTag);
  LoadCraterGrid(ar);
  for (int side = 0; side < kMaxSides; ++side)
    LoadTable(ar, g_Units, g_UnitCount, side, kCategoryUnit);
  ReadTag(ar, kUnitTag);
  for (int side = 0; side < kMaxSides; ++side)
    LoadTable(ar, g_Buildings, g_BuildingCount, side, kCategoryBuilding);
  ReadTag(ar, kBuildingTag);
  for (int side = 0; side < kMaxSides; ++side)
    LoadTable(ar, g_Bullets, g_BulletCount, side, kCategoryBullet);
  for (int side = 0; side < kMaxSides; ++side)
    LoadTable(ar, g_AirUnits, g_AirUnitCount, side, kCategoryAirUnit);
  LoadEffectList(ar, g_Craters, kCraterBlockBytes);
  DeleteAll(g_Clouds);
  LoadEffectList(ar, g_Clouds, kCloudBlockBytes);
  ReadTag(ar, kEndTag);

  // Loading a game can only add campaign progress: the stored record is merged into the file,
  // once the whole body has been read.
  g_PassedLevels.Load();
  g_PassedLevels.Merge(progress);
  g_PassedLevels.Save();
  g_Map.m_GroundRedraw = 2;
  g_Map.BuildGroundPathGrid();
  g_Map.BuildGroundPosGrid();
  g_Map.BuildGroundTileGrid();
  g_Map.BuildGroundNextTileGrid();
  g_Map.BuildAirPosGrid();
  g_Map.BuildAirTileGrid();
  g_Map.BuildAirNextTileGrid();
  g_Options[g_LocalPlayer].ApplyClouds();
  // The view drawn is the loaded game's.
  g_Map.ScrollBy(0, 0, g_LocalPlayer);
}

void CGameFrame::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The savegame carries the progress as the file holds it at this moment.
    g_PassedLevels.Load();
    StoreSavegameBody(ar, g_PassedLevels);
  } else {
    LoadSavegameBody(ar);
  }
  FillLocalRandomTable();
}
