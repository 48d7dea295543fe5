// The turret of an armed unit: it turns toward its target one heading step at a time, searches
// for targets every 30 ticks and fires its weapon through a cycle of barrels.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "battlefield/units/weapon.h"
#include "display/display.h"
#include "display/sprite_frame.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CUnit;

constexpr uint16_t kTurretMagic = 0x393D;
constexpr int kTurretIdleFrames = 10;
constexpr int kTurretBarrels = 20;
constexpr int kTurretScanTicks = 30;
// Unit sprite sets 0-24 (turret sets) and muzzle-flash sets 0-8.
constexpr int kUnitSpriteSets = 25;
constexpr int kMuzzleFlashSets = 9;

// One barrel of the firing cycle; barrel 0 is the rest position {0, -1, -1, 1}.
struct TurretBarrel {
  int32_t frameGroup;
  int32_t flashFrame;  // -1 none
  int32_t muzzleRow;   // -1 no shot
  int32_t bullets;
};

class CUnitTurret : public CObject {
  KORVANTH_DECLARE_SERIAL(CUnitTurret)

 public:
  // The defaults and the type's row; false (no turret) for a type without one.
  bool Init(int side, int type);
  // One tick: weapon tick, target tracking, then the step of the weapon's state. The two
  // middle values are passed as 10 and 10 and not used; noSearch keeps a scanning turret from
  // searching.
  void Update(int unitX, int unitY, int unused1, int unused2, bool noSearch);
  // Aim point and desired heading from the target; turns one step every turn delay + 1 ticks.
  void TrackTarget();
  // The chassis turns an idle turret (weapon state 0) with the body.
  void SetIdleHeading(int heading);

  // Drawing and save-under for the unit's draw passes.
  void Draw(int x, int y, bool highlight, int pitch, uint16_t* pixels);
  void DrawMuzzleFlash(int x, int y, int pitch, uint16_t* pixels);
  void SaveFlashBackground(int x, int y);
  void GetRect(RECT& rect);

  // Schema 1, magic 0x393D; the int32 fields, idle frames, barrels, then the weapon's record.
  // A loaded record whose headings, sets, heading, frame, barrel or idle indexes, counts,
  // positions or countdowns are out of range raises CArchiveException::badIndex.
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  CUnit* m_Unit = nullptr;  // owner
  CWeapon m_Weapon;
  int32_t m_Headings = 32;   // walkers 16
  int32_t m_TurretSet = -1;  // unit sprite set 0-24; -1 none
  int32_t m_FlashSet = -1;   // muzzle-flash set 0-8; -1 none
  int32_t m_MountDx = 0, m_MountDy = 0;
  int32_t m_BoxWidth = 0, m_BoxHeight = 0;  // of frame 0 of the turret set; stored only
  int32_t m_Heading = 15;
  int32_t m_DesiredHeading = 15;
  int32_t m_TurnCountdown = 4, m_TurnDelay = 4;
  ObjectId m_Target = 0;
  int32_t m_ScanCountdown = 0;
  int32_t m_TargetX = 0, m_TargetY = 0;  // aim point, world pixels
  int32_t m_IdleFrameIndex = 0, m_IdleFrameCount = 1;
  int32_t m_IdleFrames[kTurretIdleFrames] = {};
  int32_t m_IdleCountdown = 10, m_IdleDelay = 10;
  int32_t m_BarrelIndex = 0, m_BarrelCount = 1;  // the rest barrel at least
  TurretBarrel m_Barrels[kTurretBarrels] = {};
  int32_t m_BarrelCountdown = 0, m_BarrelDelay = 0;
  int32_t m_Firing = 0;  // barrels are being fired (the flash shows)

 private:
  // The side of the unit (of the weapon without one), which picks the blue or green set.
  int Side() const;
  // The frame shown now from the blue or green set, and the muzzle flash's frame while the
  // current barrel shows one; null where the sets lack them.
  const SpriteFrame* TurretFrame(bool blue) const;
  const SpriteFrame* FlashFrame() const;
};
