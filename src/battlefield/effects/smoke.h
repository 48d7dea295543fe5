// The smoke emitter of a wreck: it launches a rising smoke puff (bullet kind 22) every 20 ticks.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

constexpr uint16_t kSmokeMagic = 0xBAE5;

class Smoke : public CObject {
  KORVANTH_DECLARE_SERIAL(Smoke)

 public:
  // All fields 0.
  Smoke() = default;
  void Init(int x, int y, int spare, int suppressed, int puffs, int firstDelay);
  // Over the frame's ticks; false once no puff is left.
  bool Update();
  // Schema 1, magic 0xBAE5; no savegame calls it.
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  int32_t m_X = 0, m_Y = 0;
  int32_t m_Spare = 0;       // stored, not read
  int32_t m_Suppressed = 0;  // non-zero: counts down but emits nothing
  int32_t m_PuffsLeft = 0;
  int32_t m_Countdown = 0;  // ticks to the next puff
};
