/*
 * Emits smoke puffs from a fixed point until their count runs out. Init sets the count and first
 * delay; Update counts down and registers each new bullet with the time of its own tick.
 */
#include "battlefield/effects/smoke.h"

#include <initializer_list>

#include "app/game_clock.h"
#include "app/random.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/record_io.h"
#include "battlefield/registry/registry.h"

KORVANTH_IMPLEMENT_SERIAL(Smoke, 1)

namespace {

constexpr int kPuffInterval = 20;

}  // namespace

void Smoke::Init(int x, int y, int spare, int suppressed, int puffs, int firstDelay) {
  m_X = x;
  m_Y = y;
  m_Spare = spare;
  m_Suppressed = suppressed;
  m_PuffsLeft = puffs;
  m_Countdown = firstDelay;
}

bool Smoke::Update() {
  CGameTime time = g_PrevGameTime;
  for (int t = 0; t < g_StepsThisFrame; ++t) {
    // Tested before the countdown, so the false result comes one tick after the last puff, perhaps
    // in the next call.
    if (m_PuffsLeft < 1) return false;
    if (--m_Countdown <= 0) {
      m_Countdown = kPuffInterval;
      --m_PuffsLeft;
      if (!m_Suppressed) {
        // The puff drifts to a point 80 to 159 pixels right and 80 to 119 up.
        const int endX = m_X + 80 + LocalRandom(80);
        const int endY = m_Y - 80 - LocalRandom(40);
        auto* puff = new CBullet;
        puff->Init(kBulletWreckSmoke, 0, m_X, m_Y, endX, endY, 0);
        RegisterBullet(puff, time, 0);
      }
    }
    if (++time.tick == 60) {
      time.tick = 0;
      ++time.seconds;
    }
  }
  return true;
}

void Smoke::Serialize(CArchive& ar) {
  ar.ClassHeader(kSmokeMagic);
  for (int32_t* v : {&m_X, &m_Y, &m_Spare, &m_Suppressed, &m_PuffsLeft, &m_Countdown})
    record::Io(ar, *v);
}
