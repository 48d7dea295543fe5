// What the bullet kinds fly and show: speed, trail, animation in flight, impact explosion and
// sound, and the sprite sets of their pictures and effects. Shared by the bullet's files.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "battlefield/effects/anim_sprite.h"
#include "battlefield/effects/effect_sprites.h"

struct BulletKindRow {
  int speed;         // pixels per second, before the random part of kinds 13, 14 and 32
  int trailPeriod;   // points between trail animations; 0 for no trail
  int frameCount;    // animation in flight
  int frameDelay;    // ticks per frame
  int explosionSet;  // impact explosion (AnimSprite::InitExplosion), -1 for none
  int impactSound;   // explosion sound slot at the impact, -1 for none
};

constexpr int kBulletKinds = 36;
// The row of a kind; kinds outside 1..35 and those the game never creates have a zero speed
// and nothing to show.
const BulletKindRow& BulletKindOf(int kind);

// Kinds whose path points carry a height (their arc or debris fall).
inline bool BulletArcs(int kind) {
  return kind == 2 || kind == 3 || kind == 4 || kind == 13 || kind == 15 || kind == 16;
}
// Kinds that fall onto the row of their target, kept in the height field.
inline bool BulletFalls(int kind) {
  return kind == 17 || kind == 18 || kind == 24 || kind == 25 || kind == 26;
}

// The points of the Bresenham line from (x0, y0) toward (x1, y1), one per step of the major
// axis, the start excluded and the end included, at most `limit`; returns how many.
template <class Emit>
int BulletLinePoints(int x0, int y0, int x1, int y1, int limit, Emit&& emit) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  const bool xMajor = adx > ady;
  const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  int err = 2 * minor - major;
  int x = x0, y = y0, n = 0;
  while (n < major && n < limit) {
    if (xMajor) {
      x += sx;
      if (err >= 0) y += sy;
    } else {
      y += sy;
      if (err >= 0) x += sx;
    }
    err += err >= 0 ? 2 * (minor - major) : 2 * minor;
    emit(n++, x, y);
  }
  return n;
}

// The last row of the speed-step table.
constexpr int kLastBulletSpeedRow = 2398;

struct BulletSprites {
  NamedSpriteSet missile{"extras\\missile"};
  NamedSpriteSet missileFlare{"extras\\MissileFlare"};
  NamedSpriteSet missileSmoke{"extras\\missileSmoke"};
  NamedSpriteSet shell{"__extras\\gula2"};
  NamedSpriteSet plasma{"__extras\\plasma"};
  NamedSpriteSet debris[2] = {NamedSpriteSet("extras\\wreck_bu1"),
                              NamedSpriteSet("extras\\wreck_bu2")};
  NamedSpriteSet triplerShot{"specials\\tripler_ph"};
  NamedSpriteSet bomb[2] = {NamedSpriteSet("specials\\bomba_l"),
                            NamedSpriteSet("specials\\bomba_r")};
  NamedSpriteSet bombBlast{"specials\\bomba_ex"};
  NamedSpriteSet sparksBlue{"extras\\bodky_b"};
  NamedSpriteSet sparksYellow{"extras\\bodky_y"};
  NamedSpriteSet sparksRed{"extras\\bodky_r"};
  NamedSpriteSet sparksGreen{"extras\\bodky_g"};
  NamedSpriteSet smoke{"specials\\fighter_smoke"};
  NamedSpriteSet meteorMedium{"specials\\meteor_medium"};
  NamedSpriteSet meteorMediumAura{"specials\\meteor_medium_aura"};
  NamedSpriteSet meteorMediumSmoke{"specials\\meteor_medium_smoke"};
  NamedSpriteSet meteorSmall{"specials\\meteor_small"};
  NamedSpriteSet meteorSmallAura{"specials\\meteor_small_aura"};
  NamedSpriteSet meteorSmallSmoke{"specials\\meteor_small_smoke"};
  NamedSpriteSet fighterMissile{"specials\\fighter_bomb"};
  NamedSpriteSet fighterBlast{"specials\\fighter_ex"};
  NamedSpriteSet elektron{"extras\\elektron"};
  NamedSpriteSet heavyLaser{"extras\\heavylaser"};
  NamedSpriteSet walkerBlast{"extras\\walker_blast"};
  NamedSpriteSet fallLight{"extras\\specialfall_light"};
  NamedSpriteSet fallMedium{"extras\\specialfall_medium"};
  NamedSpriteSet fallHeavy{"extras\\specialfall_heavy"};
  NamedSpriteSet flamerSmall{"extras\\flamerburst_sma"};
  NamedSpriteSet flamerBig{"extras\\flamerburst_big"};
  NamedSpriteSet blastVerySmall{"extras\\blast_verysmall"};
  NamedSpriteSet satelliteLaser{"extras\\satlaser"};
  NamedSpriteSet chainBlast{"extras\\bigexplo\\e_unit2"};
};
const BulletSprites& GetBulletSprites();

// A new animation of frames first .. end - 1 (repeat times) in draw mode 6, appended to
// effect list B.
AnimSprite* AddBulletAnimation(int x, int y, int delay, SpriteFrame* const* set, int first, int end,
                               int repeat = 1);
