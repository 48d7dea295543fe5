// The per-type values of turrets and their weapons: sprite sets, mount, the firing cycle of
// barrels, range, spread, reload, bursts, the bullet and the shot's sound.
#pragma once

#include <cstdint>

// The barrels of a type's firing cycle after the rest barrel; the longest cycle has six.
constexpr int kMaxCycleBarrels = 6;

struct TurretCycleBarrel {
  int8_t frameGroup;
  int8_t flashFrame;  // -1 none
  int8_t muzzleRow;   // -1 no shot
  int8_t bullets;
};

struct TurretTypeRow {
  int type;  // ObjectKind
  int turretSet;
  int flashSet;  // -1 none
  int headings;
  int mountDy;
  int barrelCount;  // firing barrels, without the rest barrel
  TurretCycleBarrel barrels[kMaxCycleBarrels];
  int barrelDelay;
  int rangeMin, rangeMax;  // rings
  int spread;              // pixels
  int reload, jitter;      // ticks
  int bursts;
  int bulletKind;
  int damage;
  int shotSound;  // sound slot, -1 none
  bool pitchJitter;
};

constexpr int kTurretTypes = 26;
extern const TurretTypeRow kTurretTypeTable[kTurretTypes];
// The row of a unit type, or null for a type without a turret.
const TurretTypeRow* FindTurretType(int type);
