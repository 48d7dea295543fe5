/*
 * Keeps the units, buildings, air units and bullets in per-side slot tables and controls their
 * lifetime. Creation first tries the slot named by a given id, otherwise it takes the first free
 * one, and then enters the object before initialising or launching it. Removal runs the object's
 * own closing step, deletes it, empties the entry and lowers the count. Loops elsewhere run up to
 * the count and skip null entries, so table and count must change together. A building changes
 * owner by being removed and created again.
 */
#include "battlefield/registry/registry.h"

#include <cstring>

#include "app/globals.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/units/unit.h"

CUnit* g_Units[kMaxSides][kMaxUnits];
// One more than the highest used slot, not the number of units: with slots 0 and 2 in use it is 3,
// and slot 1 is a hole.
int g_UnitCount[kMaxSides];
CBuilding* g_Buildings[kMaxSides][kMaxBuildings];
int g_BuildingCount[kMaxSides];
CUfo* g_AirUnits[kMaxSides][kMaxAirUnits];
int g_AirUnitCount[kMaxSides];
CBullet* g_Bullets[kMaxSides][kMaxBullets];
int g_BulletCount[kMaxSides];
RegistryLinks g_RegistryLinks;

namespace {

// Sides unpacked from an id need this test, since ObjectIdSide gives -1 for id 0 and can give up
// to 7 for others.
bool ValidSide(int side) {
  return side >= 0 && side < kMaxSides;
}

void CountStatistic(int side, int counter) {
  if (g_RegistryLinks.countStatistic) g_RegistryLinks.countStatistic(side, counter);
}

// The slot a given id asks for, or -1 when the id cannot name a slot of this table.
int GivenSlot(ObjectId id, int category, int side, int capacity) {
  if (id == 0 || ObjectIdCategory(id) != category || ObjectIdSide(id) != side) return -1;
  const int slot = ObjectIdSlot(id);
  // An id has room for slots up to 1023, more than any table holds, so the slot is tested against
  // the capacity.
  return slot < capacity ? slot : -1;
}

// Steps 2 and 3 of choosing a slot: the first hole below the count, else the entry at the
// count; -1 when the table is full.
template <typename T>
int FreeSlot(T* const* table, int& count, int capacity) {
  for (int i = 0; i < count; ++i)
    if (!table[i]) return i;
  // Raises the count at once, so the caller must fill the returned entry.
  if (count < capacity) return count++;
  return -1;
}

// Drops every empty entry at the end, not just the last: if only slots 0 and 3 were used, emptying
// slot 3 takes the count from 4 to 1. Call it after the entry is set to null, or the count stays
// put.
template <typename T>
void LowerCount(T* const* table, int& count) {
  while (count > 0 && !table[count - 1]) --count;
}

template <typename T, int N>
void DeleteAll(T* (&table)[kMaxSides][N]) {
  // Walks the full capacity rather than the count, and skips the Remove and Impact calls that the
  // single removals make.
  for (auto& row : table)
    for (T*& entry : row) {
      delete entry;
      entry = nullptr;
    }
}

}  // namespace

void ClearRegistry() {
  DeleteAll(g_Units);
  DeleteAll(g_Buildings);
  DeleteAll(g_AirUnits);
  DeleteAll(g_Bullets);
  for (int side = 0; side < kMaxSides; ++side)
    g_UnitCount[side] = g_BuildingCount[side] = g_AirUnitCount[side] = g_BulletCount[side] = 0;
  std::memset(&g_ObjectSerials, 0, sizeof g_ObjectSerials);
}

CBuilding* GetBuilding(int side, int slot) {
  if (!ValidSide(side) || slot < 0 || slot >= kMaxBuildings) return nullptr;
  return g_Buildings[side][slot];
}

CBuilding* FindBuildingById(ObjectId id) {
  if (ObjectIdCategory(id) != kCategoryBuilding) return nullptr;
  CBuilding* b = GetBuilding(ObjectIdSide(id), ObjectIdSlot(id));
  // The whole id is compared, so an id whose serial belongs to an earlier building in this slot
  // finds nothing.
  return b && b->m_Id == id ? b : nullptr;
}

CUnit* FindUnitById(ObjectId id) {
  if (ObjectIdCategory(id) != kCategoryUnit) return nullptr;
  const int side = ObjectIdSide(id), slot = ObjectIdSlot(id);
  if (!ValidSide(side) || slot < 0 || slot >= kMaxUnits) return nullptr;
  CUnit* u = g_Units[side][slot];
  return u && u->m_Id == id ? u : nullptr;
}

bool ValidateObjectId(ObjectId& id) {
  const int category = ObjectIdCategory(id);
  bool found;
  if (category == kCategoryUnit)
    found = FindUnitById(id) != nullptr;
  else if (category == kCategoryBuilding)
    found = FindBuildingById(id) != nullptr;
  else
    return false;
  if (!found) id = 0;
  return found;
}

void GetBuildingCentreById(ObjectId id, int& x, int& y) {
  x = y = -1;
  if (id == 0) return;
  const CBuilding* b = GetBuilding(ObjectIdSide(id), ObjectIdSlot(id));
  if (!b) return;
  // Halves round down: a building 3 tiles wide at tile 10 gives 11.
  x = b->m_TileX + b->m_Width / 2;
  y = b->m_TileY + b->m_Height / 2;
}

bool IsBuildingDestroyed(ObjectId id) {
  if (id == 0) return true;
  const CBuilding* b = GetBuilding(ObjectIdSide(id), ObjectIdSlot(id));
  return !b || b->m_Destroyed;
}

CUnit* CreateUnit(int cellX, int cellY, int side, int kind, ObjectId id) {
  // A side without a table or a cell off the map would index outside the tables and layers.
  if (!ValidSide(side) || cellX < 0 || cellY < 0 || cellX >= g_MapWidth || cellY >= g_MapHeight)
    return nullptr;
  CUnit** table = g_Units[side];
  int& count = g_UnitCount[side];
  int slot = GivenSlot(id, kCategoryUnit, side, kMaxUnits);
  // A given id is honoured only while its slot is empty; otherwise it is dropped and the unit goes
  // to a free slot, so no living unit is overwritten.
  if (slot >= 0 && !table[slot]) {
    if (count < slot + 1) count = slot + 1;
    CountStatistic(side, kStatUnitsProduced);
  } else {
    id = 0;
    slot = FreeSlot(table, count, kMaxUnits);
    if (slot < 0) return nullptr;
  }
  CUnit* unit = new CUnit;
  table[slot] = unit;
  unit->Init(cellX, cellY, side, kind, slot, id);
  return unit;
}

CBuilding* CreateBuilding(int tileX, int tileY, int side, int kind, bool fromScript, ObjectId id) {
  if (!ValidSide(side)) return nullptr;
  // A footprint reaching off the map would stamp cells outside the layers. (An unknown kind is
  // told about once, by Init.)
  const BuildingKindRow* row = FindBuildingKind(kind);
  const int w = row ? row->width : 1;
  const int h = row ? row->height : 1;
  if (tileX < 0 || tileY < 0 || tileX + w > g_MapWidth || tileY + h > g_MapHeight) return nullptr;
  CBuilding** table = g_Buildings[side];
  int& count = g_BuildingCount[side];
  int slot = GivenSlot(id, kCategoryBuilding, side, kMaxBuildings);
  if (slot >= 0) {
    // The given id names the slot and stays authoritative: an occupant is removed first, so
    // no building is ever overwritten.
    if (table[slot]) RemoveBuilding(side, slot);
    // Must follow the removal, which may have lowered the count below this slot.
    if (count < slot + 1) count = slot + 1;
  } else {
    id = 0;
    slot = FreeSlot(table, count, kMaxBuildings);
    if (slot < 0) return nullptr;
  }
  CBuilding* building = new CBuilding;
  table[slot] = building;
  building->Init(tileX, tileY, kind, side, slot, id);
  // Starts with all five pairs of base kind and allowed upgrades at zero; TransferBuilding fills
  // them in afterwards.
  building->SetProductionSlots(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (fromScript) {
    building->FinishConstruction();
    // Scripted buildings of side 2 start at half strength, for example 250 of 500 points.
    if (side == 2) building->m_HitPoints = building->m_MaxHitPoints / 2;
  } else {
    CountStatistic(side, kind >= kKindGuardCannon && kind <= kKindDefragmentator
                             ? kStatSentriesBuilt
                             : kStatBuildingsGained);
  }
  return building;
}

namespace {

// Enters an object that already carries its side, and owns it from the call on. When the table is
// full the object is deleted and -1 returned, so the caller must not touch it again.
template <typename T>
int Register(T* object, T** table, int& count, int capacity, int category,
             const CGameTime& launchTime, ObjectId id) {
  const int side = object->m_Side;
  int slot = GivenSlot(id, category, side, capacity);
  // Noted before the id can be reset below, so an object whose requested slot was taken still gets
  // its first update marked as pending.
  const bool given = id != 0;
  if (slot >= 0 && !table[slot]) {
    if (count < slot + 1) count = slot + 1;
  } else {
    id = 0;
    slot = FreeSlot(table, count, capacity);
    if (slot < 0) {
      delete object;
      return -1;
    }
  }
  table[slot] = object;
  // A kept id does not advance the slot's serial; only a newly made one does.
  object->m_Id = id != 0 ? id : MakeObjectId(category, 0, side, slot);
  object->m_LaunchTime = launchTime;
  if (given) object->m_FirstUpdatePending = 1;
  return slot;
}

}  // namespace

int RegisterBullet(CBullet* bullet, const CGameTime& launchTime, ObjectId id) {
  if (!bullet) return 0;
  if (!ValidSide(bullet->m_Side)) {
    delete bullet;
    return 0;
  }
  const int side = bullet->m_Side;
  const int slot = Register(bullet, g_Bullets[side], g_BulletCount[side], kMaxBullets,
                            kCategoryBullet, launchTime, id);
  // The bullet has already been deleted here, so the lines below must not be reached.
  if (slot < 0) return 0;
  bullet->m_Sent = 0;
  // Launch comes last, when the bullet has its slot, id and launch time.
  bullet->Launch();
  return slot;
}

int RegisterAirUnit(CUfo* ufo, const CGameTime& launchTime, ObjectId id) {
  if (!ufo) return 0;
  if (!ValidSide(ufo->m_Side)) {
    delete ufo;
    return 0;
  }
  const int side = ufo->m_Side;
  const int slot = Register(ufo, g_AirUnits[side], g_AirUnitCount[side], kMaxAirUnits,
                            kCategoryAirUnit, launchTime, id);
  return slot < 0 ? 0 : slot;
}

void RemoveBullet(int side, int slot) {
  if (!ValidSide(side) || slot < 0 || slot >= kMaxBullets || !g_Bullets[side][slot]) return;
  CBullet* bullet = g_Bullets[side][slot];
  // The bullet stays in its entry during Impact, so a bullet registered meanwhile cannot be given
  // this slot.
  bullet->Impact();
  delete bullet;
  g_Bullets[side][slot] = nullptr;
  LowerCount(g_Bullets[side], g_BulletCount[side]);
}

void RemoveAirUnit(int side, int slot) {
  if (!ValidSide(side) || slot < 0 || slot >= kMaxAirUnits || !g_AirUnits[side][slot]) return;
  delete g_AirUnits[side][slot];
  g_AirUnits[side][slot] = nullptr;
  LowerCount(g_AirUnits[side], g_AirUnitCount[side]);
}

void RemoveUnit(int side, int slot) {
  if (!ValidSide(side) || slot < 0 || slot >= kMaxUnits || !g_Units[side][slot]) return;
  CUnit* unit = g_Units[side][slot];
  // Done while the unit still exists, because its id is read from it; attackers would otherwise
  // keep aiming at an id that is gone.
  ClearUnitTargetRefs(unit->m_Id);
  unit->Remove();
  delete unit;
  g_Units[side][slot] = nullptr;
  LowerCount(g_Units[side], g_UnitCount[side]);
}

void RemoveBuilding(int side, int slot) {
  CBuilding* building = GetBuilding(side, slot);
  if (!building) return;
  building->Remove();
  delete building;
  g_Buildings[side][slot] = nullptr;
  LowerCount(g_Buildings[side], g_BuildingCount[side]);
}

void ClearUnitTargetRefs(ObjectId id) {
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (CUnit* u = g_Units[side][i]; u && u->m_AttackTarget == id) u->m_AttackTarget = 0;
}

CBuilding* TransferBuilding(int side, int slot, ObjectId id) {
  const CBuilding* old = GetBuilding(side, slot);
  if (!old) return nullptr;
  // Everything needed later is copied now, since RemoveBuilding deletes the old object.
  const int tileX = old->m_TileX, tileY = old->m_TileY, kind = old->m_Kind;
  const int oldOwner = old->m_Side, oldLevel = old->m_Level;
  const int width = old->m_Width, height = old->m_Height;
  int baseKind[kProductionSlots], allowed[kProductionSlots];
  for (int i = 0; i < kProductionSlots; ++i) {
    baseKind[i] = old->m_Slots[i].m_BaseKind;
    allowed[i] = old->m_Slots[i].m_UpgradesAllowed;
  }

  int newOwner = -1;
  if (id != 0) {
    newOwner = ObjectIdSide(id);
  } else {
    int best = 0;
    for (int s = 0; s < kMaxSides; ++s) {
      if (s == oldOwner) continue;
      // The strict comparison gives a tie to the lower side and ignores sides without damage: with
      // side 0 as owner and points 0, 40, 40, side 1 wins.
      if (old->m_DamagePoints[s] > best) {
        best = old->m_DamagePoints[s];
        newOwner = s;
      }
    }
    if (newOwner < 0) newOwner = g_NetGame ? SyncRandom(2) : 1;
  }

  // The old building has to go first to free its slot and tiles; if the creation then fails,
  // nothing stands there.
  RemoveBuilding(side, slot);
  CBuilding* building = CreateBuilding(tileX, tileY, newOwner, kind, false, id);
  if (!building) return nullptr;
  building->SetProductionSlots(baseKind[0], allowed[0], baseKind[1], allowed[1], baseKind[2],
                               allowed[2], baseKind[3], allowed[3], baseKind[4], allowed[4]);
  // The level carries over only from side 2, or when it was 0; in other cases the new building
  // keeps the level it was created with.
  if (oldOwner == 2) building->m_Level = oldLevel;
  if (oldLevel == 0) building->m_Level = 0;
  // The position is the exact centre at 32 units per tile: tile 10 with width 3 gives 23 * 16 =
  // 368, that is 11.5 tiles.
  if (kind != kKindHeadquarters && g_RegistryLinks.announce)
    g_RegistryLinks.announce(newOwner, kAnnounceBuildingCaptured, (2 * tileX + width) * 16,
                             (2 * tileY + height) * 16);
  return building;
}

// Both calls are needed: the one whose table lacks the id clears the player's earlier selection
// there.
void SelectOnlyObject(ObjectId id, int player) {
  SelectOnlyUnit(id, player);
  SelectOnlyBuilding(id, player);
}

void SelectOnlyUnit(ObjectId id, int player) {
  if (!ValidSide(player)) return;
  bool otherUnit = false;
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < g_UnitCount[side]; ++i) {
      CUnit* u = g_Units[side][i];
      if (!u) continue;
      const bool match = u->m_Id == id;
      // Only this player's flag changes, so the other players' selections stay as they are.
      u->m_Selected[player] = match ? 1 : 0;
      if (!match) continue;
      if (u->m_Type == kKindAdvancer) {
        if (g_RegistryLinks.playSfx) g_RegistryLinks.playSfx(kSfxSelectAdvancer);
      } else {
        otherUnit = true;
      }
    }
  }
  // Played after the loops, and only for a matched unit that is not an advancer, which has its own
  // sound above.
  if (otherUnit && g_RegistryLinks.playSfx) g_RegistryLinks.playSfx(kSfxSelectUnit);
}

// An id that matches no building deselects them all for this player, and no sound is played.
void SelectOnlyBuilding(ObjectId id, int player) {
  if (!ValidSide(player)) return;
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (CBuilding* b = g_Buildings[side][i]) b->m_Selected[player] = b->m_Id == id ? 1 : 0;
}
