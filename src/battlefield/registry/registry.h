// The per-side slot tables of the world objects: creation, entry, lookup, removal, the hand-over
// of a building to a new owner and the selection helpers. The tables own their objects.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/registry/object_id.h"

class CUnit;
class CBuilding;
class CUfo;
class CBullet;

extern CUnit* g_Units[kMaxSides][kMaxUnits];
extern int g_UnitCount[kMaxSides];
extern CBuilding* g_Buildings[kMaxSides][kMaxBuildings];
extern int g_BuildingCount[kMaxSides];
extern CUfo* g_AirUnits[kMaxSides][kMaxAirUnits];
extern int g_AirUnitCount[kMaxSides];
extern CBullet* g_Bullets[kMaxSides][kMaxBullets];
extern int g_BulletCount[kMaxSides];

// What the registry needs from subsystems above it: the statistic counters, the announcements
// and the sound effects. Each owner installs its link; until then a link does nothing.
struct RegistryLinks {
  void (*countStatistic)(int side, int counter) = nullptr;
  void (*announce)(int side, int event, int x, int y) = nullptr;
  void (*playSfx)(int sound) = nullptr;
};
extern RegistryLinks g_RegistryLinks;

// Statistic counters and announcement raised by the registry.
constexpr int kStatBuildingsGained = 0;
constexpr int kStatUnitsProduced = 2;
constexpr int kStatSentriesBuilt = 4;
constexpr int kAnnounceBuildingCaptured = 1;
constexpr int kSfxSelectAdvancer = 54;
constexpr int kSfxSelectUnit = 60;

// Empties every table (destroying what it holds without side effects), the counts and serials.
void ClearRegistry();

// Lookups: null for a side outside 0..2, a slot outside the table, an empty slot or a stale id.
CBuilding* GetBuilding(int side, int slot);
CBuilding* FindBuildingById(ObjectId id);
CUnit* FindUnitById(ObjectId id);
// Categories 1 and 2: true when the object exists, else the id is set to 0. Others: false, the
// id is kept.
bool ValidateObjectId(ObjectId& id);
// The footprint centre in tiles, or (-1, -1).
void GetBuildingCentreById(ObjectId id, int& x, int& y);
bool IsBuildingDestroyed(ObjectId id);

CUnit* CreateUnit(int cellX, int cellY, int side, int kind, ObjectId id);
CBuilding* CreateBuilding(int tileX, int tileY, int side, int kind, bool fromScript, ObjectId id);
// Take ownership of an initialised object; 0 both for slot 0 and for a full table.
int RegisterBullet(CBullet* bullet, const CGameTime& launchTime, ObjectId id);
int RegisterAirUnit(CUfo* ufo, const CGameTime& launchTime, ObjectId id);

void RemoveBullet(int side, int slot);
void RemoveAirUnit(int side, int slot);
void RemoveUnit(int side, int slot);
void RemoveBuilding(int side, int slot);
void ClearUnitTargetRefs(ObjectId id);

// Re-creates the building for its new owner; null when the slot is empty or the new owner
// cannot take it.
CBuilding* TransferBuilding(int side, int slot, ObjectId id);

void SelectOnlyObject(ObjectId id, int player);
void SelectOnlyUnit(ObjectId id, int player);
void SelectOnlyBuilding(ObjectId id, int player);
