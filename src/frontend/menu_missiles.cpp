/*
 * Keeps a few missiles crossing the menu: each update may launch one, then advances the missiles
 * and after them the effects. Finished objects are deleted here by hand, as the lists hold plain
 * pointers.
 */
#include "frontend/menu_missiles.h"

#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/projectiles/bullet.h"
#include "display/display.h"
#include "sound/audio.h"

namespace {

constexpr int kSfxLaunch = 31;

CBullet* MissileAt(int i) {
  return static_cast<CBullet*>(g_MenuMissiles[i]);
}

// A point on the top or the bottom edge, just outside the screen.
void EdgePoint(int* x, int* y) {
  *y = LocalRandom(2) == 0 ? -10 : g_ScreenHeight + 10;
  *x = LocalRandom(g_ScreenWidth);
}

}  // namespace

void UpdateMenuMissiles() {
  if (g_MenuMissiles.GetSize() < kMaxMenuMissiles) {
    int sx = 0, sy = 0, ex = 0, ey = 0;
    EdgePoint(&sx, &sy);
    // Both ends are drawn independently, so a missile may start and finish on the same edge.
    EdgePoint(&ex, &ey);
    auto* missile = new CBullet;
    missile->Init(kMenuMissileKind, 0, sx, sy, ex, ey, 0);
    missile->Launch();
    g_MenuMissiles.Add(missile);
    g_Audio.PlaySfx(kSfxLaunch, -1, -1, false, false);
  }
  // Going backwards, RemoveAt shifts only entries already handled. Impact needs the missile alive,
  // so it precedes the delete, and its explosion can get a first update in the loop below.
  for (int i = g_MenuMissiles.GetSize() - 1; i >= 0; --i) {
    CBullet* missile = MissileAt(i);
    if (missile->Update()) continue;
    missile->Impact();
    delete missile;
    g_MenuMissiles.RemoveAt(i);
  }
  for (int i = g_AnimSpritesB.GetSize() - 1; i >= 0; --i) {
    if (g_AnimSpritesB[i]->Update()) continue;
    delete g_AnimSpritesB[i];
    g_AnimSpritesB.RemoveAt(i);
  }
}

void DrawMenuMissiles(int pitch, uint16_t* pixels) {
  for (int i = 0; i < g_MenuMissiles.GetSize(); ++i) MissileAt(i)->Draw(pitch, pixels);
  for (int i = 0; i < g_AnimSpritesB.GetSize(); ++i) g_AnimSpritesB[i]->Draw(pitch, pixels);
}

void ClearMenuMissiles() {
  for (int i = 0; i < g_MenuMissiles.GetSize(); ++i) delete MissileAt(i);
  g_MenuMissiles.RemoveAll();
}
