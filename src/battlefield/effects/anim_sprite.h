// A sprite animation: explosions, fires, sparks, trails, teleport and order markers.
#pragma once

#include <cstdint>

#include "display/sprite_frame.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/object.h"

constexpr uint16_t kAnimSpriteMagic = 0x9315;

// Blitter of an animation; every value not listed draws with DrawSprite.
enum AnimDrawMode : int32_t {
  kDrawSprite = 0,
  kDrawAdditive = 6,
  kDrawAdditiveDouble = 7,
  kDrawAdditiveMasked = 8,
  kDrawHalfAdd = 9,
  kDrawBlend50 = 10,  // also rises by one pixel every rise delay ticks
  kDrawBlend50Still = 11,
  kDrawAdditiveColumn = 12,  // 14 copies 46 pixels apart
  kDrawHeatHaze = 13,
  kDrawSubtractQuarter = 14,
  kDrawSubtractHalf = 15,
};

// The explosion sets of AnimSprite::InitExplosion and the frames each uses.
enum ExplosionSet : int {
  kExplosionVerySmall = 0,  // "extras\blast_verysmall"
  kExplosionSmall = 1,      // "extras\blast_small"
  kExplosionMedium = 2,     // "extras\blast_medium"
  kExplosionBig = 3,        // "extras\blast_big"
  kExplosionDefrag = 4,     // "extras\blast2_defrag"
  kExplosionArtLight = 5,   // "extras\blast2_artligh"
  kExplosionArtHeavy = 6,   // "extras\blast2_artheav"
};
constexpr int kExplosionSets = 7;
constexpr int kExplosionFrames[kExplosionSets] = {22, 22, 22, 22, 23, 30, 30};

class AnimSprite : public CObject {
  KORVANTH_DECLARE_SERIAL(AnimSprite)

 public:
  AnimSprite();
  // A general animation: frames first .. end - 1 of the set, repeat times, each shown for
  // delay ticks; flag 1 draws without the occlusion test. The draw mode starts at 0.
  void Init(int x, int y, int delay, SpriteFrame* const* set, int first, int end, int repeat,
            uint8_t flag);
  // An explosion of one of the seven sets (draw mode 6, delay 4).
  void InitExplosion(int x, int y, int set);
  // A ground fire of random length (draw mode 8, delay 5).
  void InitFire(int x, int y);
  // Removes up to n frames from the front.
  void SkipFrames(int n);
  // Over the frame's ticks; false when the last frame has been shown.
  bool Update();
  void Draw(int pitch, uint16_t* pixels);
  void SaveBackground();
  // Schema 1, magic 0x9315; no savegame calls it.
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order.
  int32_t m_Y = 0, m_X = 0;  // world pixels of the hot spot
  int32_t m_FrameCountdown = 0;
  int32_t m_FrameDelay = 0;
  int32_t m_RiseCountdown = 0, m_RiseDelay = 0;  // draw mode 10 only
  uint8_t m_NoOcclusion = 0;
  CArray<const SpriteFrame*> m_Frames;  // in playing order
  int32_t m_DrawMode = kDrawSprite;
  int32_t m_CurrentFrame = 0;
  int32_t m_FrameCount = 0;
  int32_t m_ExplosionSetPlus1 = 0;  // written by InitExplosion, not read
  int32_t m_TargetX = 0, m_TargetY = 0;
  int32_t m_MoveSpeed = 0;  // pixels per second toward the target; 0 stays
};
