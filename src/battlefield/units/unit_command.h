// A movement command of a unit's queue and the kinds of command and of Advancer work.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

constexpr uint16_t kUnitCommandMagic = 0x1685;

enum UnitCommandKind : int32_t {
  kCommandIdle = 0,
  kCommandMove = 1,      // along a searched path
  kCommandStraight = 2,  // straight line without search (leaving a factory)
  kCommandScripted = 3,  // searched, keeping the re-plan countdown
};

// The chassis' action field.
enum AdvancerAction : int32_t {
  kActionNone = 0,
  kActionCapture = 1,  // ray bullet kind 21
  kActionRepair = 2,   // kind 19
  kActionUpgrade = 3,  // kind 20
};

class CUnitCommand : public CObject {
  KORVANTH_DECLARE_SERIAL(CUnitCommand)

 public:
  // Sets the fields and marks the command valid.
  void Set(int kind, int x, int y, int spare1, int spare2);
  // Schema 1, magic 0x1685; int32 kind, x, y, spare 1, spare 2; byte valid.
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  uint8_t m_Valid = 1;
  int32_t m_Kind = kCommandIdle;
  int32_t m_X = 0, m_Y = 0;  // map pixels
  int32_t m_Spare1 = 0, m_Spare2 = 0;
};

// Unit vectors of 8 directions times the distances 0..31; filled at start-up, read by nothing.
extern int32_t g_DirRayX[8][32];
extern int32_t g_DirRayY[8][32];
void InitDirectionRays();
