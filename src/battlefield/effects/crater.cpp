#include "battlefield/effects/crater.h"

#include <initializer_list>

#include "battlefield/effects/effect_lists.h"
#include "battlefield/effects/effect_sprites.h"
#include "battlefield/record_io.h"
#include "display/blitters.h"

KORVANTH_IMPLEMENT_SERIAL(Crater, 1)

void Crater::Init(int x, int y, int picture) {
  m_X = x;
  m_Y = y;
  m_Picture = picture;
  m_RedrawCountdown = 1;
}

bool Crater::Draw(int pitch, uint16_t* pixels) {
  const int tileX = m_X / 32, tileY = m_Y / 32;
  // A crater read from a damaged record may lie off the map; it has no cell to test or clear.
  if (tileX >= 0 && tileX < kMapSize && tileY >= 0 && tileY < kMapSize) {
    const int cell = MapCell(tileX, tileY);
    if (g_Map.m_LayerA[cell] != 0) {
      g_CraterGrid[cell] = 0;
      return false;
    }
  }
  static const NamedSpriteSet craters("__extras\\pustkrat");
  DrawSpriteSubtractHalf(m_X, m_Y, 0, craters.Frame(m_Picture), pitch, pixels);
  return true;
}

void Crater::Serialize(CArchive& ar) {
  ar.ClassHeader(kCraterMagic);
  for (int32_t* v : {&m_X, &m_Y, &m_Picture, &m_RedrawCountdown}) record::Io(ar, *v);
}
