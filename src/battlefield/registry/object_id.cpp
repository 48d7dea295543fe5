/*
 * Packs object ids and hands out the reuse serials that tell a slot's present occupant from an
 * earlier one. MakeObjectId draws a serial from g_ObjectSerials through SerialEntry and advances
 * it, so each call for a tabled slot changes shared state, while PackObjectId only joins the parts
 * it is given. The two kind functions supply the small codes for the kind bits.
 */
#include "battlefield/registry/object_id.h"

ObjectSerialTables g_ObjectSerials;

namespace {

// Returns null for a side, slot or category outside the tables; MakeObjectId then uses serial 0
// and advances nothing.
uint8_t* SerialEntry(int category, int side, int slot) {
  if (side < 0 || side >= kMaxSides || slot < 0) return nullptr;
  switch (category) {
    case kCategoryUnit:
      return slot < kMaxUnits ? &g_ObjectSerials.units[side][slot] : nullptr;
    case kCategoryBuilding:
      return slot < kMaxBuildings ? &g_ObjectSerials.buildings[side][slot] : nullptr;
    case kCategoryAirUnit:
      return slot < kMaxAirUnits ? &g_ObjectSerials.airUnits[side][slot] : nullptr;
    case kCategoryBullet:
      return slot < kMaxBullets ? &g_ObjectSerials.bullets[side][slot] : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

ObjectId MakeObjectId(int category, int kindBits, int side, int slot) {
  uint32_t serial = static_cast<uint32_t>(category);
  const bool tabled = category == kCategoryUnit || category == kCategoryBuilding ||
                      category == kCategoryAirUnit || category == kCategoryBullet;
  if (tabled) {
    serial = 0;
    if (uint8_t* entry = SerialEntry(category, side, slot)) {
      serial = *entry;
      *entry = serial + 1 > kMaxObjectSerial ? 0 : static_cast<uint8_t>(serial + 1);
    }
  }
  // A bullet (category 5) of side 1 in slot 7 with serial 2 and kind bits 0 gets 7 + 2048 + 65536
  // + 20971520, which is 0x1410807.
  return static_cast<uint32_t>(slot) + serial * 1024u + static_cast<uint32_t>(side) * 65536u +
         static_cast<uint32_t>(kindBits) * 524288u + static_cast<uint32_t>(category) * 4194304u;
}

// Each part is masked to its field here, so an oversized value loses its high bits instead of
// changing a neighbour.
ObjectId PackObjectId(int category, int kindBits, int side, uint32_t low16) {
  const uint32_t high =
      ((static_cast<uint32_t>(category & 7) << 3 | static_cast<uint32_t>(kindBits & 7)) << 3 |
       static_cast<uint32_t>(side & 7));
  return high << 16 | (low16 & 0xFFFF);
}

int UnitKindBits(int kind) {
  switch (kind) {
    case kKindTopSentryG10:
    case kKindTopSentryG30:
    case kKindTopSentryG40:
    case kKindTopSentryG50:
      return 3;
    case kKindAdvancer:
      return 4;
    case kKindLightAntiAir:
    case kKindMediumAntiAir:
    case kKindHeavyAntiAir:
    case kKindAAAvenger:
      return 5;
    case kKindTopSentryA20:
      return 6;
    default:
      return 1;
  }
}

int BuildingKindBits(int kind) {
  switch (kind) {
    case kKindGuardCannon:
    case kKindPlasmaMob:
    case kKindLedStorm:
    case kKindDefragmentator:
      return 3;
    case kKindAADefence:
      return 6;
    case kKindLightFactory:
    case kKindAirNavigator:
    case kKindGoldMine:
    case kKindResearchLab:
    case kKindWindTrap:
      return 7;
    default:
      return 0;
  }
}
