// A track mark of a tank on soft ground: three fading stages.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

constexpr uint16_t kUnitFootMagic = 0x2D0E;

class CUnitFoot : public CObject {
  KORVANTH_DECLARE_SERIAL(CUnitFoot)

 public:
  CUnitFoot() = default;
  // frame is the unit's heading; kind 0 light, 1 medium, 2 heavy (others light).
  CUnitFoot(int x, int y, int frame, int kind);
  // Over the frame's ticks; false at the end of the third stage.
  bool Update();
  void Draw(int pitch, uint16_t* pixels);
  void SaveBackground();
  // Schema 1, magic 0x2D0E; no savegame calls it.
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  int32_t m_X = 0, m_Y = 0;
  int32_t m_StageCountdown = 0;
  int32_t m_Frame = 0;  // heading + 32 per stage
  int32_t m_Kind = 0;   // "extras\pasy_light", "extras\pasy_medium", "extras\pasy_heavy"
};
