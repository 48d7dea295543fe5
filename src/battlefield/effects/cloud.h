// A drifting cloud, drawn 200 pixels above its position, with its shadow 100 pixels right.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

constexpr uint16_t kCloudMagic = 0x500C;

class CCloud : public CObject {
  KORVANTH_DECLARE_SERIAL(CCloud)

 public:
  // Calls Respawn.
  CCloud();
  // A new start 401 to 800 pixels left of the map at a random height, speed and picture.
  void Respawn();
  // A random place over the map, for clouds added by the options.
  void Scatter();
  // Over the frame's ticks; false once the cloud has crossed the map (the tick respawns it).
  bool Move();
  void Draw(int pitch, uint16_t* pixels);
  void DrawShadow(int pitch, uint16_t* pixels);
  void SaveBackground();
  // Schema 1, magic 0x500C; int32 x, y, speed (the picture is not stored).
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  int32_t m_X = 0, m_Y = 0;
  int32_t m_Speed = 0;    // row of the speed-step table, 10-39
  int32_t m_Picture = 0;  // frame of "extras\bigexplo\clouds"
};
