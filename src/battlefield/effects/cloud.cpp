#include "battlefield/effects/cloud.h"

#include <algorithm>

#include "app/game_clock.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/effects/effect_sprites.h"
#include "battlefield/map/play_map.h"
#include "battlefield/record_io.h"
#include "display/blitters.h"
#include "display/save_under.h"

KORVANTH_IMPLEMENT_SERIAL(CCloud, 1)

namespace {

constexpr int kLastSpeedRow = 2398;

const NamedSpriteSet& CloudSprites() {
  static const NamedSpriteSet set("extras\\bigexplo\\clouds");
  return set;
}

// LocalRandom's bound for a span of the map; an empty or negative span gives 0.
uint16_t Span(int pixels) {
  return static_cast<uint16_t>(std::clamp(pixels, 0, 0xFFFF));
}

// Clouds pass beyond the map by this many tiles before they start again.
int RightEdge() {
  return (g_MapWidth + 25) * 32;
}

}  // namespace

CCloud::CCloud() {
  Respawn();
}

void CCloud::Respawn() {
  m_X = LocalRandom(400) - 800;
  m_Y = LocalRandom(Span(g_MapHeight * 32 - 200)) + 100;
  m_Speed = LocalRandom(30) + 10;
  m_Picture = LocalRandom(5);
}

void CCloud::Scatter() {
  m_X = LocalRandom(Span(RightEdge())) - 400;
  m_Y = LocalRandom(Span(g_MapHeight * 32));
}

bool CCloud::Move() {
  const int row = std::clamp(m_Speed, 0, kLastSpeedRow);
  for (int t = 0; t < g_StepsThisFrame; ++t) m_X += g_SpeedSteps[row][g_StepTicks[t]];
  return m_X <= RightEdge();
}

void CCloud::Draw(int pitch, uint16_t* pixels) {
  DrawSpriteAdditive(m_X, m_Y - 200, 0, CloudSprites().Frame(m_Picture), pitch, pixels);
}

void CCloud::DrawShadow(int pitch, uint16_t* pixels) {
  DrawSpriteSubtractQuarter(m_X + 100, m_Y, 0, CloudSprites().Frame(m_Picture), pitch, pixels);
}

void CCloud::SaveBackground() {
  const SpriteFrame* frame = CloudSprites().Frame(m_Picture);
  SaveUnderSprite(m_X + 100 - g_ViewX, m_Y - g_ViewY, frame);
  SaveUnderSprite(m_X - g_ViewX, m_Y - 200 - g_ViewY, frame);
}

void CCloud::Serialize(CArchive& ar) {
  ar.ClassHeader(kCloudMagic);
  int32_t x = m_X, y = m_Y, speed = m_Speed;
  record::Io(ar, x);
  record::Io(ar, y);
  record::Io(ar, speed);
  if (ar.IsStoring()) return;
  // The speed is a row of the speed-step table; one outside it would read past the table, and
  // a position far off the map would overflow as the cloud moves on.
  constexpr int kFar = 1 << 24;
  if (speed < 0 || speed > kLastSpeedRow || x < -kFar || x > kFar || y < -kFar || y > kFar)
    record::Refuse();
  m_X = x;
  m_Y = y;
  m_Speed = speed;
}
