// An air unit of a strike: Bomber Attack, CarryAll, Fighter Assault, Tripler Strafe and the
// invisible emitter of a Meteor Storm. It enters from off the map, flies along the target's row
// at an altitude, drops its bombs, missiles, shots or cargo and leaves, or crashes when shot
// down.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/registry/object_id.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CNetMessage;

constexpr uint16_t kUfoMagic = 0xA2E2;
constexpr int kUfoFlags = 5;
// Entry and exit lie this far outside the map's left and right edges.
constexpr int kUfoEntryMargin = 400;

// The CarryAll's unit packs: the unit type per cell of a 4 x 2 block, in the order (column 0,
// row 0), (column 0, row 1), (column 1, row 0), ...; 0 an empty cell.
constexpr int kCarryAllPacks = 18;
constexpr int kCarryAllPackCells = 8;
extern const int kCarryAllPack[kCarryAllPacks][kCarryAllPackCells];
// The pack of the next CarryAll launched: 1, 2, ..., 9, 0, shared by every launch; saved.
extern int32_t g_CarrierPackCounter;

class CUfo : public CObject {
  KORVANTH_DECLARE_SERIAL(CUfo)

 public:
  // Sets up the strike of the kind on the target for the side: statistic, panel display,
  // entry side and the kind's values; draws a provisional id.
  void Launch(int kind, int targetX, int targetY, int side);
  // One step per tick since the last update; false when the unit must be removed.
  bool Update();
  // The kind's weapon; frame is the Tripler's current frame.
  void Fire(int frame);
  // Creates the pack's units in the free cells around the target tile.
  void DropCargo(int tileX, int tileY);
  // One tick of crashing; false when the crash is over.
  bool Crash();

  // Drawing in the scene's layers and the save-under pass.
  void Draw(int pitch, uint16_t* pixels);
  void DrawShadow(int pitch, uint16_t* pixels);
  void SaveBackground();

  // Schema 1, magic 0xA2E2 (see ufo_serialize.cpp).
  void Serialize(CArchive& ar) override;
  // Appends the air unit's snapshot record (battlefield/net_records.h); true.
  bool WriteNet(CNetMessage& message) const;

  // Fields, in their declaration order.
  int32_t m_X = 0, m_Y = 0;  // ground position; drawn altitude pixels higher
  int32_t m_TargetX = 0, m_TargetY = 0;
  int32_t m_Altitude = 200;  // Fighter 120
  int32_t m_XOffset = 0;     // Bomber +-50: anti-air fire aims at x + x offset
  ObjectId m_Id = 0;
  int32_t m_Side = 0;
  int32_t m_Speed = 120;  // pixels per second
  int32_t m_Kind = 0;     // 30-34
  int32_t m_HitPoints = 0;
  uint8_t m_Drawn = 0;             // set while the scene draws the air units in y order
  int32_t m_Direction = 0;         // 1 flying right, 0 flying left
  int32_t m_CrashCountdown = 180;  // Fighter 0
  int32_t m_CrashTimer = 0;
  int32_t m_Frame = 0, m_FrameCount = 1, m_FrameCountdown = 0, m_FrameDelay = 1000;
  // CarryAll rear exhaust.
  int32_t m_AnimAFrame = 0, m_AnimACount = 0, m_AnimACountdown = 0, m_AnimADelay = 0;
  // CarryAll landing gear.
  int32_t m_AnimBFrame = 0, m_AnimBCount = 0, m_AnimBCountdown = 0, m_AnimBDelay = 0;
  int32_t m_ShotCountdown = 0;  // Fighter: salvo counter
  int32_t m_Stage = 0;          // Tripler: firing stage; Meteor Storm: meteors left
  int32_t m_BombOffset = 0;     // Bomber +-45
  int32_t m_DrawOffsetX = 0, m_DrawOffsetY = 0;
  uint8_t m_Firing = 0;  // Tripler in firing position
  int32_t m_Pack = 0;    // CarryAll
  // Landing sound played, take-off sound played, three that nothing sets in flight.
  uint8_t m_Flags[kUfoFlags] = {};
  int32_t m_FighterSoundPending = 0;
  int32_t m_StartX = 0, m_StartY = 0;
  CGameTime m_LaunchTime;
  // Set by RegisterAirUnit for a given id: the first update counts from the launch time.
  uint8_t m_FirstUpdatePending = 0;
  int32_t m_Confirmed = 0;  // the host's last snapshot named the air unit; not saved
  // Bomber: steps to its next engine sound, at most 9; not part of the record. It starts at 0,
  // so the engine is heard on the first step and then every 9 steps.
  int32_t m_EngineSoundCounter = 0;

 private:
  // The kinds' steps with the step's tick number; false removes the unit.
  void StepBomber(int tick);
  void StepCarryAll(int tick);
  void StepFighter();
  void StepTripler();
  bool StepMeteorStorm();
};
