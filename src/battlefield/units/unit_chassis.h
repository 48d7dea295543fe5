// The moving part of a unit: headings, speed and body animation, destination and the tiles it
// occupies and claims, the long path of the path finder and the fine path of pixel points it
// walks, the command queue and the Advancer's work and tool.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/registry/object_id.h"
#include "battlefield/units/unit_command.h"
#include "battlefield/units/weapon.h"
#include "display/display.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/object.h"

class CUnit;

constexpr uint16_t kChassisMagic = 0x3462;
constexpr int kChassisSchema = 2;
// Tiles between searches of the long path.
constexpr int kReplanTiles = 6;

// Chassis kinds: the chassis sprite sets.
enum ChassisKind : int32_t {
  kChassisNone = -1,
  kChassisLight = 0,     // "Units\chA"
  kChassisMedium = 1,    // "Units\chB"
  kChassisHeavy = 2,     // "Units\chC"
  kChassisAdvancer = 3,  // "Units\chI1"
  kChassisWalker = 4,    // "Units\chW"
  kChassisRogon = 5,     // "Units\chN"
};

// A point of the long path (tiles) or of the fine path (pixels).
struct PathPoint {
  int32_t x, y;
};

class CUnitChassis : public CObject {
  KORVANTH_DECLARE_SERIAL(CUnitChassis)

 public:
  // Per-type values; false for a type without a chassis.
  bool Init(int side, int type, ObjectId id);
  // One tick with the unit's position, which it may change.
  void Update(uint32_t& x, uint32_t& y, const CGameTime& tickTime);
  // The three movement branches: single play, network play, standing.
  void MoveStep(uint32_t& x, uint32_t& y, const CGameTime& tickTime);
  void MoveTimed(uint32_t& x, uint32_t& y, const CGameTime& tickTime);
  void UpdateIdle(const CGameTime& tickTime);
  // Steps to the next tile when the fine path has run out (single play, network host).
  bool AdvanceTile(int x, int y);
  bool AdvanceTileReserved(int x, int y);
  // Replaces the fine path by the Bresenham line from point 1 to point 2, point 1 first.
  void BuildLinePath(int x1, int y1, int x2, int y2);
  // One turning step toward the desired heading; an idle turret turns with the body.
  void TurnStep();
  // Sets the sprite index, except for the Advancer (whose body animation sets it).
  void SetSpriteIndex(int index);
  // The unit flies (the Advancer): it moves on the Air grids.
  bool IsFlying() const;

  // Searches on the grids. The long path from the unit's pixel position to the destination.
  bool FindPath(int x, int y, int dropLast, bool flying);
  bool FindPathAir(int x, int y, int dropLast);
  // The next tile to claim, toward a waypoint up to six tiles ahead on the long path.
  bool FindDetour(int x, int y, bool flying);
  bool FindDetourAir(int x, int y);
  // The same one tile further (network host), called with the claimed tile's centre.
  bool FindDetourReserved(int x, int y, bool flying);
  bool FindDetourReservedAir(int x, int y);
  // Moves the destination to the nearest cell the unit can still reach; false when none.
  bool AdjustDestination(int x, int y);
  bool AdjustDestinationAir();
  // Stamps every tile reachable over unclaimed tiles with the returned label.
  int32_t FloodReachable(int x, int y);
  // A tile from which the unit can fire at the target, range steps from it; (-1, -1) and false
  // when none.
  bool FindApproachTile(int tileX, int tileY, ObjectId targetId, int range, int& outX, int& outY);
  bool FindApproachTileAir(int tileX, int tileY, ObjectId targetId, int range, int& outX,
                           int& outY);

  // Commands. SetCommand replaces the queue by one command; AppendCommand queues one behind
  // the others; StartCommand starts the head.
  void SetCommand(int kind, int x, int y, int seconds, int tick);
  void AppendCommand(int kind, int x, int y, int spare1, int spare2);
  void StartCommand();
  // Moves a unit with an attack target into range of it.
  void ApproachTarget(const CGameTime& time);
  // The Advancer's work on a building from the work point (x, y).
  void OrderRepair(int x, int y, ObjectId buildingId);
  void OrderUpgrade(int x, int y, ObjectId buildingId);
  void OrderCapture(int x, int y, ObjectId buildingId);
  void ClearAction();
  // The Advancer's tick before its movement: body animation, idle announcement, rays.
  void UpdateAdvancer(int x, int y);

  // Drawing at the unit position plus the draw offsets.
  void DrawBody(int x, int y, bool flash, int pitch, uint16_t* pixels);
  void DrawAirborne(int x, int y, bool flash, int pitch, uint16_t* pixels);
  void DrawShadow(int x, int y, int pitch, uint16_t* pixels);
  void GetSpriteRect(RECT& rect);

  // Schema 2, magic 0x3462 (see chassis.cpp for the order).
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  CUnit* m_Owner = nullptr;
  int32_t m_Headings = 32;  // tanks, Advancer; walkers and the Rogon Bomb 16
  int32_t m_Type = 0;
  int32_t m_Side = 0;
  ObjectId m_Id = 0;    // the value written into the grids
  int32_t m_Speed = 0;  // pixels per second
  int32_t m_ChassisKind = kChassisNone;
  int32_t m_FrameExtentX = 0, m_FrameExtentY = 0;  // saved, read by nothing else
  int32_t m_DrawOffsetX = 0, m_DrawOffsetY = 0;
  int32_t m_Heading = 0;
  int32_t m_DesiredHeading = 0;
  int32_t m_TurnCountdown = 4, m_TurnDelay = 4;
  int32_t m_SpriteIndex = 0;  // heading + animation frame x headings
  int32_t m_AnimFrame = 0;
  int32_t m_AnimFrames = 0;
  int32_t m_AnimCountdown = 0;
  int32_t m_AnimDelay = 1000;
  int32_t m_AdvancerFrameCountdown = 0;
  int32_t m_Reserved = 0;
  uint32_t m_DestX = 0, m_DestY = 0;  // pixels; the unit's position when it stands
  int32_t m_TileLeftX = 0, m_TileLeftY = 0;
  int32_t m_ClaimedX = 0, m_ClaimedY = 0;            // stamped in the tile grid
  int32_t m_ReservedNextX = 0, m_ReservedNextY = 0;  // stamped in the next-tile grid
  uint8_t m_Waiting = 0;
  int32_t m_ReplanCountdown = 0;  // tiles until the long path is searched again
  CArray<PathPoint> m_LongPath;   // tiles
  CArray<PathPoint> m_FinePath;   // pixels
  CArray<CUnitCommand> m_CommandQueue;
  CUnitCommand m_CurrentCommand;  // copy of the head made at each tick
  int32_t m_ActionX = 0, m_ActionY = 0;
  int32_t m_Action = kActionNone;
  ObjectId m_ActionBuilding = 0;
  CWeapon m_Tool;  // the Advancer's ray weapon
  uint8_t m_UpgradeMark = 0;
  int32_t m_IdleCounter = 0;
  int32_t m_AttackRange = 1;  // cells
  uint8_t m_AttackingBuilding = 0;
  int32_t m_RaySoundCountdown = 0;
  int32_t m_TrackCountdown = 0;
  CGameTime m_MoveTime;  // network play: when the current stretch began
  int32_t m_HeadingAtMoveStart = 0;
  // A fine path starting in tile row 0 has been logged for this unit; not saved.
  bool m_RowZeroLogged = false;
};

// The pixel steps of the ticks from `from` (inclusive) to `to` (exclusive) at this speed, in
// constant time from the sums of the speed-step table; 0 when `to` is not later or the speed
// lies outside the table.
int64_t SpeedStepsBetween(const CGameTime& from, const CGameTime& to, int speed);
