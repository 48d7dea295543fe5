// A building, the five sentries included: it is built up from nothing when placed, produces
// ground units from its unlocked production slots, is repaired, upgraded and captured by
// Advancers, burns down with a chain of explosions and is then removed or handed over. Its
// static picture is drawn by its map object, which it keeps informed of its current frame.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/buildings/build_slot.h"
#include "battlefield/registry/object_id.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CNetMessage;

constexpr uint16_t kBuildingMagic = 0xEBB9;
constexpr int kBuildingKinds = 14;
constexpr int kFrameTableEntries = 8;
constexpr int kOccupancyMaskCells = 25;
constexpr int kBuildingRingPoints = 8;
constexpr int kLensFlarePoints = 10;
constexpr int kBuildingSmokePuffs = 10;
// Hit points moved per tick between the pending and the real hit points.
constexpr int kConstructionStep = 150;
// Half-blinks of a flash and their length in ticks.
constexpr int kBuildingFlashes = 8;
constexpr int kBuildingFlashTicks = 5;
constexpr int kRallyFlagFrames = 16;
constexpr int kRallyFlagTicks = 3;
constexpr int kHqAlarmCooldown = 240;
// Screen shakes of a destroyed sentry and of another building.
constexpr int kSentryShake = 60;
constexpr int kBuildingShake = 175;
// Tiles revealed round a new building's corners for the local player.
constexpr int kBuildingRevealRadius = 4;
// The cells of a placement test.
constexpr int kPlacementBlocked = 1;
constexpr int kPlacementFree = 2;
// Any other kind: hit points and hit points per bar pixel.
constexpr int kUnknownBuildingHitPoints = 50;
constexpr int kUnknownBuildingHitPointsPerPixel = 144;

// Animation states; state s shows the frames from frame-table entry s up to entry s + 1.
enum BuildingAnimState : int32_t {
  kAnimConstruction1 = 0,  // first third of the hit points
  kAnimConstruction2 = 1,
  kAnimConstruction3 = 2,
  kAnimIntact = 3,
  kAnimDamaged = 4,
  kAnimDestroyed = 5,
  kAnimNeutral = 6,
};

enum BurstMode : int32_t {
  kBurstNone = 0,
  kBurstBurning = 2,
};

// One row of the per-kind constants. Offsets are tiles from the top-left tile, -1 for none;
// the footprint rows run top to bottom with 'o' for an occupied cell.
struct BuildingKindRow {
  int kind;
  int maskIndex;
  int width, height;
  const char* footprint;
  int graphicsSet;
  int drawOffsetX, drawOffsetY;  // pixels from the top-left tile corner to the hot spot
  int frameDelay;                // ticks
  int spawnDx, spawnDy, exit1Dx, exit1Dy, exit2Dx, exit2Dy;
  int maxHitPoints;
  int hitPointsPerBarPixel;
  int kindBits;
  int frameTable[kFrameTableEntries];
  bool shadowFlag;  // only the Air Navigator
};
extern const BuildingKindRow kBuildingKindTable[kBuildingKinds];
// The row of a kind, or null.
const BuildingKindRow* FindBuildingKind(int kind);

// The footprint of a kind: its occupancy-mask index, size in tiles and, row by row with the
// width as row length, 1 for every occupied cell. An unknown kind has a 0 x 0 footprint.
struct BuildingFootprint {
  int maskIndex = 0;
  int width = 0;
  int height = 0;
  int mask[kOccupancyMaskCells] = {};
};
// False for an unknown kind, after the box "Asking for the building that does not exist!".
bool GetBuildingFootprint(int kind, BuildingFootprint* out);
// Maximum hit points and hit points per bar pixel of a kind (50 and 144 for unknown kinds).
void GetBuildingStrength(int kind, int* maxHitPoints, int* hitPointsPerBarPixel);
// Placement test of a building of the size at the tile for the side: ok is false when the
// rectangle reaches off the map (mask untouched); otherwise mask gets kPlacementBlocked or
// kPlacementFree per footprint cell, row by row (at most 25), and ok is false when any cell is
// blocked. A cell is blocked under a ground unit, a building or a building mask, and every cell
// is when no building of the side stands within two tiles.
void CheckBuildingPlacement(int tileX, int tileY, int width, int height, int side, int* mask,
                            bool* ok);

// Kinds 25-29.
bool IsSentryKind(int kind);

// A smoke puff over a damaged building; no operation in play adds one, but they are stored.
struct BuildingSmokePuff {
  int32_t x, y, frame, countdown, reserved;
};

class CBuilding : public CObject {
  KORVANTH_DECLARE_SERIAL(CBuilding)

 public:
  // Sets up a new building of the kind at the tile; makes its id when the given one is 0.
  void Init(int tileX, int tileY, int kind, int side, int slot, ObjectId id);
  // Once per frame over the frame's ticks; false when the burning has ended and the building
  // must be removed or handed over.
  bool Update();
  // Starts the destruction: bursts, view centring, shake, announcement, gun top removed.
  void Destroy();
  void StartBursts();
  // Two burning steps per tick; false when the last burst is over.
  bool UpdateBursts();
  // Tries to let one unit of the kind out of the building at the game time; true when it left
  // (or, on a network client, when the host will create it).
  bool ProduceUnit(int kind, const CGameTime& time);
  // One upgrade-ray hit; true when the building is at its last level or a slot was unlocked.
  bool AddUpgradeProgress();
  // Configures the five slots: (kind, upgrades allowed) for each; counts the non-empty ones.
  void SetProductionSlots(int kind1, int allowed1, int kind2, int allowed2, int kind3, int allowed3,
                          int kind4, int allowed4, int kind5, int allowed5);
  // Pending hit points go into the hit points at once.
  void FinishConstruction();
  // A WindTrap adds its level to g_WindTrapPower of its side.
  void AddWindTrapPower();
  // Eight half-blinks of 5 ticks, with the units whose owning building this is.
  void Flash();
  // The work cell of Advancers: tile column and row.
  int CentreTileX() const;
  int DoorTileY() const;
  // Writes the id into map layers A and F and 1 into layer E on every occupied cell; the
  // clearing counterpart vacates only cells that still hold this building.
  void MarkOccupied() const;
  void ClearOccupied() const;
  // Vacates the cells and removes the map object before the building is destroyed.
  void Remove();
  // The Headquarters' satellite defence against enemy Advancers.
  void UpdateHqDefence();
  // The ten lens-flare points while burning; per frame from the tick.
  void UpdateLensFlare();

  // Drawing in the scene's layers; hovered is true for the building under the local cursor.
  void SaveBackground(bool hovered);
  void SaveLensFlareBackground();
  void SaveSmokeBackground();
  void DrawAnimation(int pitch, uint16_t* pixels);
  void DrawOverlay(bool hovered, int pitch, uint16_t* pixels);
  void DrawLensFlare(int pitch, uint16_t* pixels);

  // Schema 1, magic 0xEBB9, then the fields in the record's order (see building_serialize.cpp).
  // A load that meets a bad magic word or a value out of range throws CArchiveException
  // (badIndex) and leaves the building as it was.
  void Serialize(CArchive& ar) override;
  // Appends the building's snapshot record (battlefield/net_records.h).
  void WriteNet(CNetMessage& message) const;

  // The current state's frames: whether it animates (every state but one of exactly one frame)
  // and the frame shown now; -1 for a state outside the table.
  bool StateAnimated(int state) const;
  int CurrentFrame() const;
  // Whether footprint cell (col, row) is occupied; false outside the footprint.
  bool CellOccupied(int col, int row) const;

  // Fields, in their declaration order.
  int32_t m_TileX = 0, m_TileY = 0;
  int32_t m_Right = 0, m_Bottom = 0;  // exclusive edges
  int32_t m_Width = 0, m_Height = 0;
  int32_t m_DrawOffsetX = 0, m_DrawOffsetY = 0;
  int32_t m_GraphicsSet = 0;
  int32_t m_FrameTable[kFrameTableEntries] = {};
  int32_t m_AnimState = -1;
  int32_t m_FrameInState = 0;
  int32_t m_FrameShown = -1;
  int32_t m_FrameCountdown = 0;
  int32_t m_FrameDelay = 0;
  int32_t m_RallyFlagFrame = 0;
  int32_t m_RallyFlagCountdown = 0;
  uint8_t m_Constructing = 0;
  uint8_t m_Destroyed = 0;
  int32_t m_PendingHitPoints = 0;
  int32_t m_MaxHitPoints = kUnknownBuildingHitPoints;
  int32_t m_HitPoints = 1;
  int32_t m_HitPointsPerBarPixel = kUnknownBuildingHitPointsPerPixel;
  int32_t m_DamagePoints[kMaxSides] = {};
  uint8_t m_Selected[kMaxSides] = {};
  int32_t m_Side = 0;
  ObjectId m_Id = 0;
  int32_t m_Kind = 0;
  int32_t m_OccupancyMask[kOccupancyMaskCells] = {};
  ObjectId m_AdvancerId = 0;  // Headquarters: the side's Advancer bound to it
  uint8_t m_DamageBurstsDone = 0;
  uint8_t m_DestructionBurstsDone = 0;
  int32_t m_BurstMode = kBurstNone;
  int32_t m_BurstCount = 5;  // sentries 2
  int32_t m_BurstsLeft = 0;
  int32_t m_BurstCountdown = 0;  // half-ticks
  int32_t m_SatelliteProtection = 0;
  int32_t m_Alarm = 0;
  int32_t m_AlarmCooldown = 0;
  int32_t m_HealthBarY = 0;
  int32_t m_SpawnDx = -1, m_SpawnDy = -1;
  int32_t m_Exit1Dx = -1, m_Exit1Dy = -1;
  int32_t m_Exit2Dx = -1, m_Exit2Dy = -1;
  int32_t m_Reserved1 = 1;  // stored, never read
  int32_t m_SlotsConfigured = 0;
  int32_t m_Level = 1;  // unlocked slots; the WindTrap's power
  int32_t m_UpgradeProgress = 0;
  uint8_t m_Flashing = 0;
  int32_t m_FlashCountdown = 0, m_FlashVisible = 0, m_FlashesLeft = 0;
  CBuildSlot m_Slots[kProductionSlots];
  int32_t m_RingPointX[kBuildingRingPoints] = {};
  int32_t m_RingPointY[kBuildingRingPoints] = {};
  int32_t m_AiScore = 0;   // computer player
  int32_t m_AiThreat = 0;  // computer player; not stored
  int32_t m_LensFlareX[kLensFlarePoints] = {};
  int32_t m_LensFlareY[kLensFlarePoints] = {};
  int32_t m_LensFlareVisible = 0;
  int32_t m_RallyX = -1, m_RallyY = -1;  // world pixels
  uint8_t m_Silent = 0;                  // no burst sounds
  BuildingSmokePuff m_SmokePuffs[kBuildingSmokePuffs] = {};
  int32_t m_SmokePuffCount = 0;
  int32_t m_Reserved2 = 0;  // stored, never read
  int32_t m_Confirmed = 0;  // the host's last snapshot named the building

 private:
  void SetRingPoints();
  bool RowOccupied(int row) const;
  // Update's steps.
  void RunConstructionTick();
  int WantedState();
  void ShowState(int wanted);
  void RunProduction();
  // The pixel centre of the centre tile, where views centre and shakes start.
  int CentreTilePixelX() const;
  int CentreTilePixelY() const;
  // ProduceUnit's release through one exit: false when its cell is taken or the unit could
  // not be made.
  bool ReleaseUnit(int kind, const CGameTime& time, int exit);
};
