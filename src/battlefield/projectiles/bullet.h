// Every moving shot: unit and sentry weapons, the Advancer's rays and gun, the satellite laser,
// bombs, missiles and meteors of air strikes, building debris, thrown turrets, wreck smoke, the
// Rogon Bomb's chain of blasts and the menus' decorative missiles. A bullet flies along a path
// computed once at launch; its impact runs when the registry removes it.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/registry/object_id.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CNetMessage;

enum BulletKind : int32_t {
  kBulletMissile = 1,          // anti-air units, A.A. Avenger, Top Sentry A20; direct hit
  kBulletSentryShell = 2,      // Top Sentry G50; arc
  kBulletLightShell = 3,       // Light Artillery; arc
  kBulletHeavyShell = 4,       // Medium and Heavy Artillery; higher arc
  kBulletPanzerShot = 6,       // panzers, Top Sentry G10
  kBulletGatlingShot = 7,      // Gatling, Top Sentry G40
  kBulletSmallFlame = 8,       // never created
  kBulletFlame = 9,            // flamers
  kBulletSatelliteLaser = 10,  // Headquarters defence; direct hit
  kBulletPlasma = 11,          // Top Sentry G30
  kBulletDebris = 13,          // building debris with a picture
  kBulletDebrisFast = 14,      // building debris without one
  kBulletTurretBlue = 15,      // thrown turret of a dying unit of side 0
  kBulletTurretGreen = 16,     // of the other sides
  kBulletTriplerShot = 17,     // ring of blasts
  kBulletBomb = 18,            // bomber; accelerates
  kBulletRepairRay = 19,
  kBulletUpgradeRay = 20,
  kBulletCaptureRay = 21,
  kBulletWreckSmoke = 22,  // no impact at all
  kBulletMeteorMedium = 24,
  kBulletMeteorSmall = 25,
  kBulletFighterMissile = 26,
  kBulletLightSpecial = 27,  // Light Special, Kodiak
  kBulletMediumSpecial = 28,
  kBulletHeavySpecial = 29,
  kBulletAchilles = 30,     // spares the side's own Achilles
  kBulletAdvancerGun = 31,  // direct hit
  kBulletMenuLights = 32,   // front-end menus
  kBulletMenuLaser = 33,    // front-end menus
  kBulletCougar = 34,
  kBulletRogonChain = 35,  // a chain of blasts, no path
};

constexpr uint16_t kBulletMagic = 0x5D2A;
constexpr int kBulletSchema = 3;
constexpr int kMaxBulletPathPoints = 800;
constexpr int kBulletSparks = 15;
// The chain of kind 35: its budget at creation.
constexpr int kRogonChainBudget = 20;

class CBullet : public CObject {
  KORVANTH_DECLARE_SERIAL(CBullet)

 public:
  // Sets the fields (position := start); kinds 28, 29 and 31 play their launch sound. The
  // firer may then set the target and the picture set before registering.
  void Init(int kind, int damage, int startX, int startY, int endX, int endY, int side);
  // Called by RegisterBullet once the id and launch time are stored: computes the path and
  // moves to the point at the path index.
  void Launch();
  // The points (and heights) from (x0, y0) toward (x1, y1), skipping offset points at launch.
  void ComputePath(int x0, int y0, int x1, int y1, int offset);
  // Per frame; false when the bullet has arrived or its animation or chain has ended.
  bool Update();
  // The end of the bullet: sounds, effects and the kind's damage rule. Runs for every removal.
  void Impact();
  // Kinds 19, 20, 21: the ray's sound at the bullet; sets the ray-sound flag.
  void PlayRaySound();

  // Drawing in the scene's layers and the save-under pass.
  void Draw(int pitch, uint16_t* pixels);
  void DrawShadow(int pitch, uint16_t* pixels);
  void DrawBeam(int pitch, uint16_t* pixels);
  void SaveBackground();

  // Schema 3, magic 0x5D2A; older schemas as the record says (see bullet_serialize.cpp).
  void Serialize(CArchive& ar) override;
  // Appends the bullet's snapshot record (battlefield/net_records.h) and counts it as sent;
  // false, writing nothing, for a bullet sent before.
  bool WriteNet(CNetMessage& message);

  // Fields, in their declaration order.
  int32_t m_X = 0, m_Y = 0;
  int32_t m_SparkDx[kBulletSparks] = {};
  int32_t m_SparkDy[kBulletSparks] = {};
  int32_t m_SparkFrame[kBulletSparks] = {};
  // Arcing kinds: height above the ground point; falling kinds 17, 18, 24, 25, 26: the ground
  // row of the target.
  int32_t m_Height = 0;
  int32_t m_Heights[kMaxBulletPathPoints] = {};   // one per path point
  int32_t m_Path[2 * kMaxBulletPathPoints] = {};  // (x, y) pairs in flight order
  int32_t m_PathIndex = 0;                        // counted in int32 values, 2 per point
  int32_t m_PathEnd = 0;                          // 2 x number of points
  int32_t m_TrailCountdown = 0, m_TrailPeriod = 100;
  int32_t m_Heading = 0;  // kind 1: 0-31
  int32_t m_Kind = 0;
  int32_t m_Reserved1 = -1;
  int32_t m_Damage = 0;
  int32_t m_Speed = 0;  // pixels per second
  int32_t m_Reserved2 = 0;
  int32_t m_Side = 0;
  int32_t m_Frame = 0, m_FrameCount = 1, m_FrameCountdown = 1, m_FrameDelay = 1000;
  int32_t m_PictureSet = 0;  // kinds 15, 16: the thrown turret's set 0-14
  int32_t m_Reserved3 = 0;
  ObjectId m_Target = 0;  // direct-hit target, or the building of a ray
  // Spark count of kinds 19-21, picture variant of kinds 13 and 18, colour group of kind 31.
  int32_t m_Variant = 0;
  ObjectId m_Id = 0;
  int32_t m_StartX = 0, m_StartY = 0, m_EndX = 0, m_EndY = 0;
  int32_t m_StartOffset = 0;  // points skipped at launch
  CGameTime m_LaunchTime;
  // Set by RegisterBullet: the first update counts from the launch time.
  uint8_t m_FirstUpdatePending = 0;
  // The host has sent this bullet's record.
  int32_t m_Sent = 0;
  uint8_t m_RaySoundPlayed = 0;
  int32_t m_ChainBudget = 0, m_ChainStep = 0;  // kind 35

 private:
  // The kind's trail animation at the bullet.
  void AddTrail();
  // Kind 35: one blast per pixel of the frame over the rings around the bomb.
  bool UpdateChain(int pixels);
};

// Area damage of an impact at (x, y): ground units within 32 pixels and the building on the
// tile, by the bullet kind's rules.
void BlastDamage(int x, int y, int damage, int attackerSide, int bulletKind);

// The tripler's ring: 34 pixel offsets in use, followed by two stored ones.
constexpr int kBlastRingOffsets = 34;
extern int32_t g_BlastRingOffsets[kBlastRingOffsets + 2][2];
void InitBlastRingOffsets();

// The 200 debris paths of building bursts, rebuilt at every new game from the shared stream.
constexpr int kDebrisPaths = 200;
constexpr int kMaxDebrisPoints = 150;
struct DebrisPath {
  int16_t points[kMaxDebrisPoints][2];  // offsets from the start, heights already applied
  int32_t heights[kMaxDebrisPoints];
  int32_t count;
};
extern DebrisPath g_DebrisPaths[kDebrisPaths];
void BuildDebrisPaths();
