// A crater left in the ground by an impact; drawn by the map's ground drawing.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

constexpr uint16_t kCraterMagic = 0x57A9;

class Crater : public CObject {
  KORVANTH_DECLARE_SERIAL(Crater)

 public:
  Crater() = default;
  // Redraw countdown := 1.
  void Init(int x, int y, int picture);
  // False (and the crater grid cell cleared) when a building now covers the tile; the ground
  // drawing then destroys the crater.
  bool Draw(int pitch, uint16_t* pixels);
  // Schema 1, magic 0x57A9; int32 x, y, picture, redraw countdown.
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  int32_t m_X = 0, m_Y = 0;
  int32_t m_Picture = 0;  // frame of "__extras\pustkrat"
  int32_t m_RedrawCountdown = 0;
};
