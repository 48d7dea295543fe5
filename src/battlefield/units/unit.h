// A ground unit: tanks, walkers, the flying Advancer, the Rogon Bomb and the gun tops of
// sentries. A unit owns at most one turret (aiming and firing) and one chassis (movement,
// commands, body drawing); a gun top has no chassis and the Rogon Bomb has no turret.
#pragma once

#include <cstdint>
#include <memory>

#include "battlefield/registry/object_id.h"
#include "battlefield/units/turret.h"
#include "battlefield/units/unit_chassis.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CNetMessage;

constexpr uint16_t kUnitMagic = 0x76BE;
constexpr int kHoverOffsets = 42;
constexpr int kWreckTicks = 430;
constexpr int kUnitFlashes = 8;
constexpr int kUnitFlashTicks = 5;

// The values of a unit type that CUnit::Init and CUnitChassis::Init set.
enum UnitWeight : int {
  kWeightNone = 0,  // no wreck
  kWeightLight = 1,
  kWeightMedium = 2,
  kWeightHeavy = 3,
};
struct UnitTypeRow {
  int type;
  int maxHitPoints;
  int chassisKind;  // -1 none
  int headings;
  int speed;  // pixels per second
  int bodyFrames;
  int frameDelay;  // ticks
  int bodyYOffset;
  int weight;  // UnitWeight at death
};
constexpr int kUnitTypes = 27;
extern const UnitTypeRow kUnitTypeTable[kUnitTypes];
// The row of a type, or null.
const UnitTypeRow* FindUnitType(int type);

// The vertical bob of a flying unit by hover phase; filled at start-up.
extern int32_t g_HoverOffsets[kHoverOffsets];
void InitHoverOffsets();

// The heading (0 up, clockwise) from point 1 toward point 2 in 32, 16 or 8 headings; 0 for
// any other count.
int DirectionIndex(int x1, int y1, int x2, int y2, int headings);
// Turns the heading one step toward the desired one the shorter way (a half turn goes the
// second way), wrapping; returns the step (-1, 0, +1).
int StepDirectionToward(int& heading, int desired, int headings);

struct MapGrid;

// The gun tops of sentries (types 109-113): no chassis, never selected.
inline bool IsGunTopType(int type) {
  return type >= kKindTopSentryG10 && type <= kKindTopSentryG50;
}

class CUnit : public CObject {
  KORVANTH_DECLARE_SERIAL(CUnit)

 public:
  CUnit();
  ~CUnit() override;

  // Places the unit at the centre of the cell and makes its id when the given one is 0.
  void Init(int cellX, int cellY, int side, int type, int slot, ObjectId id);
  // Leaves the world before the unit is destroyed: a lost Advancer is recorded, its position
  // grid cell cleared, turret and chassis deleted.
  void Remove();
  // Once per frame over the frame's ticks; false when the unit is to be removed now.
  bool Update();
  // The death; true when the unit stays as a wreck, false when it goes at once.
  bool Destroy();
  // A wreck's countdown and final explosions; false when it is over.
  bool UpdateDying();
  // A random heading for an idle turret.
  void IdleTurret();

  // Orders from the player's control, the computer player and the host's order dispatcher.
  // keep false: the unit only moves toward the target and its turret picks targets itself.
  void Attack(ObjectId targetId, bool keep);
  // Advancer only.
  void OrderRepair(ObjectId buildingId);
  void OrderUpgrade(ObjectId buildingId);
  void OrderCapture(ObjectId buildingId);

  // Checks the attack target, clearing a vanished one.
  bool IsTargetAlive();
  // Runs the turret's scan for the unit's class into foundId; true when the ordered target
  // should be kept.
  bool FindTarget(ObjectId& foundId, int minRange, int maxRange);

  // Drawing passes of the scene, with the locked back buffer.
  void DrawBody(int pitch, uint16_t* pixels);
  void DrawTurret(int pitch, uint16_t* pixels);
  void DrawMuzzleFlash(int pitch, uint16_t* pixels);
  void DrawAirborne(int pitch, uint16_t* pixels);
  void DrawShadow(int pitch, uint16_t* pixels);
  void DrawHealthBar(int pitch, uint16_t* pixels);
  void SaveBackground();
  // Selection: the click test (both box edges excluded) and the rubber band.
  bool HitTest(uint32_t mapX, uint32_t mapY) const;
  bool IsInRect(int x1, int y1, int x2, int y2, int player, bool additive);
  // Eight half-blinks of 5 ticks.
  void Flash();

  // Schema 1, magic 0x76BE; fields, then the turret's and the chassis' records when present.
  // A loaded record whose position, side, type, death threshold or hover phase is out of range
  // raises CArchiveException::badIndex; the caller discards the half-read unit.
  void Serialize(CArchive& ar) override;
  // Appends the unit's snapshot record (battlefield/net_records.h).
  void WriteNet(CNetMessage& message);

  // Fields, in their declaration order. The unit owns its turret and chassis.
  std::unique_ptr<CUnitTurret> m_Turret;
  std::unique_ptr<CUnitChassis> m_Chassis;
  int32_t m_CreationCellX = 0, m_CreationCellY = 0;  // as given to Init
  uint32_t m_X = 0, m_Y = 0;                         // map pixels
  int32_t m_BoxLeft = -16, m_BoxTop = -16;           // selection box from the position
  int32_t m_BoxWidth = 32, m_BoxHeight = 30;
  uint8_t m_Dying = 0;  // a wreck, or about to be removed
  int32_t m_MaxHitPoints = 0;
  int32_t m_HitPoints = 0;
  int32_t m_DeathThreshold = 16;  // dies at or below; Advancer 20
  ObjectId m_Id = 0;
  int32_t m_Type = 0;  // ObjectKind
  int32_t m_Side = 0;
  uint8_t m_Selected[kMaxSides] = {};  // per player
  uint8_t m_Flying = 0;                // the Advancer
  uint8_t m_AntiAir = 0;               // types 1, 2, 3, 42, 110
  int32_t m_RevealRadius = 5;
  int32_t m_Reserved1 = 0, m_Reserved2 = 0;
  int32_t m_HitCountdown = 0;        // "hit marker": 180 after blast damage
  int32_t m_SecondHitCountdown = 0;  // "hit blink": 5 after blast damage
  int32_t m_HealthBarOffset = -25;   // Advancer -23
  ObjectId m_OwningBuilding = 0;     // gun tops: the sentry it sits on
  uint8_t m_Flashing = 0;
  int32_t m_FlashCountdown = 0, m_FlashVisible = 0, m_FlashesLeft = 0;
  ObjectId m_AttackTarget = 0;  // the ordered target
  ObjectId m_AirTarget = 0;     // last choice of the air scans
  int32_t m_HoverPhase = 0;     // index into g_HoverOffsets
  int32_t m_HoverHeight = -64;
  int32_t m_IdleCountdown = 0;
  int32_t m_DyingCountdown = 0;
  int32_t m_WreckWeight = 0;  // -1 until the wreck is confirmed
  uint8_t m_BurstsDone = 0;
  int32_t m_NetConfirm = 0;  // the last host snapshot carried the unit; not saved

  // The position grid of the unit (air for a flying unit) and the cell of its pixel position,
  // -1 when that lies off the grid.
  MapGrid& PositionGrid() const;
  int PositionCell() const;

 private:
  // The three Advancer orders: the work point at the building's door, the chassis' action,
  // a move there (on a network client: the order queued for the host).
  void OrderWork(int action, ObjectId buildingId);
  // Drawing helpers: the visible half of a flash, the hover drawn above a flying unit (0 on
  // the ground), the local player's selection.
  bool FlashShown() const;
  int HoverDrawOffset() const;
  bool SelectedByLocalPlayer() const;
  // The chassis has the wreck shadow and both wreck frames for its kind and heading.
  bool HasWreckSprites() const;
};
