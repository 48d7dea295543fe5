/*
 * Draws a bullet in flight, with its sparks, shadow and laser beam, and saves the background under
 * the same spots. Shared helpers turn the bullet's kind and counters into frames and positions,
 * and both the drawing methods and SaveBackground ask them, so the two passes agree as long as the
 * bullet does not change in between. Drawing passes map coordinates on, while saving first
 * subtracts the view origin g_ViewX, g_ViewY.
 */
#include "battlefield/projectiles/bullet.h"
#include "battlefield/projectiles/bullet_kinds.h"
#include "display/blitters.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"
#include "frontend/menu_main.h"

namespace {

enum class Blend { kPlain, kAdditive, kHalfAdd, kDarken };

struct Picture {
  const SpriteFrame* frame = nullptr;
  Blend blend = Blend::kPlain;
};

// The satellite laser: a column of copies 46 pixels apart above its head.
constexpr int kBeamCopies = 12;

// The turret sets lie one after another in a flat table, so set 2, frame 3 is entry 2 *
// kBoomFrames + 3. Both numbers index that table and are checked first; out of range gives null.
const SpriteFrame* TurretDebrisFrame(const CBullet& b) {
  SpriteFrame* const* sets = b.m_Kind == kBulletTurretBlue ? g_BoomSpritesBlue : g_BoomSpritesGreen;
  if (b.m_PictureSet < 0 || b.m_PictureSet >= kBoomSets || b.m_Frame < 0 ||
      b.m_Frame >= kBoomFrames)
    return nullptr;
  return sets[b.m_PictureSet * kBoomFrames + b.m_Frame];
}

// The pictures drawn at the bullet's position, in drawing order; returns how many.
int Pictures(const CBullet& b, Picture out[2]) {
  const BulletSprites& s = GetBulletSprites();
  const int f = b.m_Frame;
  switch (b.m_Kind) {
    case kBulletMissile:
      out[0] = {s.missile.Frame(b.m_Heading), Blend::kPlain};
      out[1] = {s.missileFlare.Frame(0), Blend::kAdditive};
      return 2;
    case kBulletSentryShell:
    case kBulletLightShell:
      out[0] = {s.shell.Frame(1), Blend::kPlain};
      return 1;
    case kBulletHeavyShell:
      out[0] = {s.shell.Frame(2), Blend::kPlain};
      return 1;
    case kBulletPlasma:
      out[0] = {s.plasma.Frame(f), Blend::kAdditive};
      return 1;
    case kBulletDebris:
      // A variant other than 1 falls back to the first set, which keeps the index inside the
      // two-entry array.
      out[0] = {s.debris[b.m_Variant == 1 ? 1 : 0].Frame(f), Blend::kPlain};
      return 1;
    case kBulletTurretBlue:
    case kBulletTurretGreen:
      out[0] = {TurretDebrisFrame(b), Blend::kPlain};
      return 1;
    case kBulletTriplerShot:
      out[0] = {s.triplerShot.Frame(f), Blend::kAdditive};
      return 1;
    case kBulletBomb:
      out[0] = {s.bomb[b.m_Variant == 1 ? 1 : 0].Frame(f), Blend::kPlain};
      return 1;
    case kBulletWreckSmoke:
      out[0] = {s.smoke.Frame(f), Blend::kDarken};
      return 1;
    case kBulletMeteorMedium:
      out[0] = {s.meteorMedium.Frame(f), Blend::kPlain};
      out[1] = {s.meteorMediumAura.Frame(f), Blend::kHalfAdd};
      return 2;
    case kBulletMeteorSmall:
      out[0] = {s.meteorSmall.Frame(f), Blend::kPlain};
      out[1] = {s.meteorSmallAura.Frame(f), Blend::kHalfAdd};
      return 2;
    case kBulletFighterMissile:
      out[0] = {s.fighterMissile.Frame(f), Blend::kPlain};
      return 1;
    case kBulletMediumSpecial:
      out[0] = {s.elektron.Frame(1 + f), Blend::kAdditive};
      return 1;
    case kBulletHeavySpecial:
    case kBulletAchilles:
    case kBulletMenuLaser:
      out[0] = {s.heavyLaser.Frame(0), Blend::kAdditive};
      return 1;
    case kBulletMenuLights:
      out[0] = {g_MenuLightSprites.Frame(0), Blend::kAdditive};
      return 1;
    case kBulletCougar:
      out[0] = {s.walkerBlast.Frame(0), Blend::kAdditive};
      return 1;
    default:
      // Kinds shown only as sparks or as the beam end up here, as do those with no picture of
      // their own.
      return 0;
  }
}

// The sparks of the repair and capture rays; null for the other kinds.
const NamedSpriteSet* SparkSprites(const CBullet& b) {
  if (b.m_Kind == kBulletRepairRay) return &GetBulletSprites().sparksBlue;
  if (b.m_Kind == kBulletCaptureRay) return &GetBulletSprites().sparksRed;
  return nullptr;
}

// Keeps the count within the 15 entries of the spark arrays: -1 gives 0, 9 gives 9 and 20 gives
// 15.
int SparkCount(const CBullet& b) {
  return b.m_Variant < 0 ? 0 : b.m_Variant < kBulletSparks ? b.m_Variant : kBulletSparks;
}

// The shadow's picture and the row it falls on.
const SpriteFrame* ShadowPicture(const CBullet& b, int* y) {
  // For arcing kinds the height added to the bullet's row gives the ground row: at row 300 and
  // height 40 the shadow falls on 340.
  const BulletSprites& s = GetBulletSprites();
  *y = b.m_Y + b.m_Height;
  switch (b.m_Kind) {
    case kBulletSentryShell:
    case kBulletLightShell:
      return s.shell.Frame(1);
    case kBulletHeavyShell:
      return s.shell.Frame(2);
    case kBulletDebris:
    case kBulletTurretBlue:
    case kBulletTurretGreen: {
      Picture pictures[2];
      return Pictures(b, pictures) > 0 ? pictures[0].frame : nullptr;
    }
    // The falling kinds keep the target's ground row itself in m_Height, so it replaces the sum
    // above: a bomb at row 100 with m_Height 400 has its shadow on row 400.
    case kBulletBomb:
    case kBulletMeteorMedium:
    case kBulletMeteorSmall:
    case kBulletFighterMissile: {
      *y = b.m_Height;
      Picture pictures[2];
      return Pictures(b, pictures) > 0 ? pictures[0].frame : nullptr;
    }
    default:
      return nullptr;
  }
}

// The head of the satellite laser's beam at the path's last point; false when it lies outside
// the rows the beam is drawn for.
bool BeamHead(const CBullet& b, int* x, int* y) {
  // m_PathEnd counts two values per point, so below 2 there is no point to read. With three points
  // it is 6 and the last pair sits at indices 4 and 5.
  if (b.m_Kind != kBulletSatelliteLaser || b.m_PathEnd < 2) return false;
  *x = b.m_Path[b.m_PathEnd - 2];
  *y = b.m_Path[b.m_PathEnd - 1] - 23;
  return *y >= g_ViewY && *y <= g_ViewY + 480;
}

}  // namespace

void CBullet::Draw(int pitch, uint16_t* pixels) {
  Picture pictures[2];
  const int n = Pictures(*this, pictures);
  for (int i = 0; i < n; ++i) {
    const SpriteFrame* frame = pictures[i].frame;
    switch (pictures[i].blend) {
      case Blend::kPlain:
        DrawSprite(m_X, m_Y, 0, frame, pitch, pixels);
        break;
      case Blend::kAdditive:
        DrawSpriteAdditive(m_X, m_Y, 0, frame, pitch, pixels);
        break;
      case Blend::kHalfAdd:
        DrawSpriteHalfAdd(m_X, m_Y, 0, frame, pitch, pixels);
        break;
      case Blend::kDarken:
        DrawSpriteSubtractQuarter(m_X, m_Y, 0, frame, pitch, pixels);
        break;
    }
  }
  if (const NamedSpriteSet* sparks = SparkSprites(*this))
    for (int i = 0; i < SparkCount(*this); ++i)
      DrawSpriteAdditive(m_X + m_SparkDx[i], m_Y + m_SparkDy[i], 0, sparks->Frame(m_SparkFrame[i]),
                         pitch, pixels);
}

void CBullet::DrawShadow(int pitch, uint16_t* pixels) {
  int y = 0;
  if (const SpriteFrame* frame = ShadowPicture(*this, &y))
    ::DrawShadow(m_X, y, frame, pitch, pixels, 1);
}

void CBullet::DrawBeam(int pitch, uint16_t* pixels) {
  int x = 0, y = 0;
  if (!BeamHead(*this, &x, &y)) return;
  const NamedSpriteSet& laser = GetBulletSprites().satelliteLaser;
  DrawSpriteAdditive(x, y, 0, laser.Frame(4 + m_Frame), pitch, pixels);
  // The loop includes k = 12, so 13 copies are drawn, from 46 to 598 rows above the head. That is
  // more than the 480 rows BeamHead allows, so the column passes the top of the view even with the
  // head at the bottom.
  for (int k = 0; k <= kBeamCopies; ++k)
    DrawSpriteAdditive(x, y - 46 - 46 * k, 0, laser.Frame(m_Frame), pitch, pixels);
}

// Must cover the same pictures at the same offsets as Draw, DrawShadow and DrawBeam. A change to
// an offset or frame there has to be repeated here, or the background saved would not match the
// area drawn over.
void CBullet::SaveBackground() {
  const int x = m_X - g_ViewX, y = m_Y - g_ViewY;
  Picture pictures[2];
  const int n = Pictures(*this, pictures);
  for (int i = 0; i < n; ++i) SaveUnderSprite(x, y, pictures[i].frame);
  if (const NamedSpriteSet* sparks = SparkSprites(*this))
    for (int i = 0; i < SparkCount(*this); ++i)
      SaveUnderSprite(x + m_SparkDx[i], y + m_SparkDy[i], sparks->Frame(m_SparkFrame[i]));
  int shadowY = 0;
  if (const SpriteFrame* frame = ShadowPicture(*this, &shadowY))
    SaveUnderSprite(x, shadowY - g_ViewY, frame);
  int beamX = 0, beamY = 0;
  if (BeamHead(*this, &beamX, &beamY)) {
    const NamedSpriteSet& laser = GetBulletSprites().satelliteLaser;
    SaveUnderSprite(beamX - g_ViewX, beamY - g_ViewY, laser.Frame(4 + m_Frame));
    for (int k = 0; k <= kBeamCopies; ++k)
      SaveUnderSprite(beamX - g_ViewX, beamY - 46 - 46 * k - g_ViewY, laser.Frame(m_Frame));
  }
}
