// Object identifiers: every world object is named by a 32-bit id made of its slot, the slot's
// reuse serial, its side, a coarse kind and its category. The parts are added, not masked, so
// an out-of-range part spills into the next one exactly as it always has.
#pragma once

#include <cstdint>

using ObjectId = uint32_t;

enum ObjectCategory : int {
  kCategoryNone = 0,
  kCategoryUnit = 1,
  kCategoryBuilding = 2,
  kCategoryAirUnit = 4,
  kCategoryBullet = 5,
};

// The object-kind code space shared by units, buildings, production items, panel items, info
// texts and network records.
enum ObjectKind : int {
  kKindLightAntiAir = 1,
  kKindMediumAntiAir = 2,
  kKindHeavyAntiAir = 3,
  kKindLightArtillery = 4,
  kKindMediumArtillery = 5,
  kKindHeavyArtillery = 6,
  kKindLightPanzer = 7,
  kKindMediumPanzer = 8,
  kKindHeavyPanzer = 9,
  kKindLightFlamer = 10,
  kKindMediumFlamer = 11,
  kKindHeavyFlamer = 12,
  kKindLightSpecial = 13,
  kKindMediumSpecial = 14,
  kKindHeavySpecial = 15,
  kKindGoldInflux1 = 16,
  kKindGoldInflux2 = 17,
  kKindGoldInflux3 = 18,
  kKindResearchInflux1 = 19,
  kKindResearchInflux2 = 20,
  kKindResearchInflux3 = 21,
  kKindEnergyInflux1 = 22,
  kKindEnergyInflux2 = 23,
  kKindEnergyInflux3 = 24,
  kKindGuardCannon = 25,
  kKindAADefence = 26,
  kKindPlasmaMob = 27,
  kKindLedStorm = 28,
  kKindDefragmentator = 29,
  kKindBomberAttack = 30,
  kKindCarryAll = 31,
  kKindFighterAssault = 32,
  kKindTriplerStrafe = 33,
  kKindMeteorStorm = 34,
  kKindAdvancer = 40,
  kKindKodiak = 41,
  kKindAAAvenger = 42,
  kKindCougar = 43,
  kKindGatling = 44,
  kKindAchilles = 45,
  kKindRogonBomb = 46,
  kKindHeadquarters = 100,
  kKindLightFactory = 101,
  kKindMediumFactory = 102,
  kKindHeavyFactory = 103,
  kKindAirNavigator = 104,
  kKindGoldMine = 105,
  kKindResearchLab = 106,
  kKindWindTrap = 107,
  kKindWalkerFactory = 108,
  kKindTopSentryG10 = 109,
  kKindTopSentryA20 = 110,
  kKindTopSentryG30 = 111,
  kKindTopSentryG40 = 112,
  kKindTopSentryG50 = 113,
  kKindRadar = 115,
};

// Slot-table capacities per side.
constexpr int kMaxSides = 3;
constexpr int kMaxUnits = 1000;
constexpr int kMaxBuildings = 300;
constexpr int kMaxAirUnits = 30;
constexpr int kMaxBullets = 500;
// A slot's serials run 0..kMaxObjectSerial and start again at 0.
constexpr int kMaxObjectSerial = 60;

// The reuse serial of every slot; saved with a game and zeroed for a new one.
struct ObjectSerialTables {
  uint8_t units[kMaxSides][kMaxUnits];
  uint8_t buildings[kMaxSides][kMaxBuildings];
  uint8_t airUnits[kMaxSides][kMaxAirUnits];
  uint8_t bullets[kMaxSides][kMaxBullets];
};
extern ObjectSerialTables g_ObjectSerials;

// Takes the serial of (side, slot) in the category's table and advances it; categories without
// a table touch nothing and put the category itself in the serial bits.
ObjectId MakeObjectId(int category, int kindBits, int side, int slot);
constexpr ObjectId MinObjectId() {
  return 0x400000;
}
// Rebuilds an id from its category, kind bits, side and the low 16 bits (slot and serial).
ObjectId PackObjectId(int category, int kindBits, int side, uint32_t low16);

inline int ObjectIdCategory(ObjectId id) {
  return static_cast<int>((id >> 22) & 7);
}
inline int ObjectIdKind(ObjectId id) {
  return static_cast<int>((id >> 19) & 7);
}
inline int ObjectIdSide(ObjectId id) {
  return id == 0 ? -1 : static_cast<int>((id >> 16) & 7);
}
inline int ObjectIdSlot(ObjectId id) {
  return id == 0 ? -1 : static_cast<int>(id & 1023);
}
inline int ObjectIdSerial(ObjectId id) {
  return static_cast<int>((id >> 10) & 63);
}

// The kind bits an object of this kind puts into its id.
int UnitKindBits(int kind);
int BuildingKindBits(int kind);
