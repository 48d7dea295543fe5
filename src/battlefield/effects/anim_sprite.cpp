/*
 * Plays a list of sprite frames at a world position. The Init methods fill the list and choose
 * timing and draw mode; Update then moves the current index on by game ticks, and Draw and
 * SaveBackground both read that index. SaveBackground repeats the offsets Draw uses for each mode,
 * so the two must change together. The animation ends when Update returns false, after the last
 * frame or once its move target has been reached.
 */
#include "battlefield/effects/anim_sprite.h"

#include <initializer_list>

#include "app/game_clock.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/effects/effect_sprites.h"
#include "battlefield/record_io.h"
#include "display/blitters.h"
#include "display/save_under.h"

KORVANTH_IMPLEMENT_SERIAL(AnimSprite, 1)

using record::Io;

namespace {

// Draw mode 12: a column of copies 46 pixels apart above the point.
constexpr int kColumnCopies = 14;

// The table is built on the first call, so the names are looked up once. Its order must match
// ExplosionSet and kExplosionFrames, and the index is not checked here.
const NamedSpriteSet& ExplosionSprites(int set) {
  static const NamedSpriteSet sets[kExplosionSets] = {
      NamedSpriteSet("extras\\blast_verysmall"), NamedSpriteSet("extras\\blast_small"),
      NamedSpriteSet("extras\\blast_medium"),    NamedSpriteSet("extras\\blast_big"),
      NamedSpriteSet("extras\\blast2_defrag"),   NamedSpriteSet("extras\\blast2_artligh"),
      NamedSpriteSet("extras\\blast2_artheav")};
  return sets[set];
}

}  // namespace

AnimSprite::AnimSprite() = default;

// A null set still adds repeat * (end - first) null entries, so the animation keeps its length.
// Draw mode and movement are reset, so callers set them afterwards.
void AnimSprite::Init(int x, int y, int delay, SpriteFrame* const* set, int first, int end,
                      int repeat, uint8_t flag) {
  m_X = x;
  m_Y = y;
  m_FrameDelay = m_FrameCountdown = delay;
  m_NoOcclusion = flag;
  m_DrawMode = kDrawSprite;
  m_CurrentFrame = 0;
  m_TargetX = m_TargetY = m_MoveSpeed = 0;
  m_Frames.RemoveAll();
  for (int r = 0; r < repeat; ++r)
    for (int i = first; i < end; ++i) m_Frames.Add(set ? set[i] : nullptr);
  m_FrameCount = m_Frames.GetSize();
}

void AnimSprite::InitExplosion(int x, int y, int set) {
  if (set < 0 || set >= kExplosionSets) set = kExplosionVerySmall;
  Init(x, y, 4, ExplosionSprites(set).Frames(), 0, kExplosionFrames[set], 1, 1);
  m_DrawMode = kDrawAdditive;
  m_ExplosionSetPlus1 = set + 1;
}

void AnimSprite::InitFire(int x, int y) {
  static const NamedSpriteSet fires[2] = {NamedSpriteSet("extras\\fire_sm1"),
                                          NamedSpriteSet("extras\\fire_sm2")};
  SpriteFrame* const* set = fires[LocalRandom(2)].Frames();
  // The first run starts at a random frame and 4 to 16 full runs follow. With start 6 and 4 loops
  // that is 3 + 36 = 39 frames, or 195 ticks.
  const int start = LocalRandom(9);
  Init(x, y, 5, set, start, 9, 1, 0);
  const int loops = LocalRandom(13) + 4;
  for (int r = 0; r < loops; ++r)
    for (int i = 0; i < 9; ++i) m_Frames.Add(set ? set[i] : nullptr);
  // Init counted only the first run; without this Update would end the fire after it.
  m_FrameCount = m_Frames.GetSize();
  m_DrawMode = kDrawAdditiveMasked;
}

// The current index stays as it is, so skipping after playback has begun also jumps ahead in the
// sequence.
void AnimSprite::SkipFrames(int n) {
  const int count = n < m_Frames.GetSize() ? n : m_Frames.GetSize();
  if (count > 0) m_Frames.RemoveAt(0, count);
  m_FrameCount = m_Frames.GetSize();
}

bool AnimSprite::Update() {
  for (int t = 0; t < g_StepsThisFrame; ++t) {
    if (--m_FrameCountdown <= 0) {
      m_FrameCountdown = m_FrameDelay;
      ++m_CurrentFrame;
    }
    if (m_DrawMode == kDrawBlend50 && --m_RiseCountdown <= 0) {
      m_RiseCountdown = m_RiseDelay;
      --m_Y;
    }
    // Tested inside the tick loop so that leftover ticks cannot run past the end; the emptied list
    // makes Draw return early.
    if (m_CurrentFrame >= m_FrameCount) {
      m_Frames.RemoveAll();
      return false;
    }
  }
  if (m_MoveSpeed > 0) {
    // Tested before the step, so an animation that arrives during this call still returns true and
    // ends at the next one.
    if (m_X == m_TargetX && m_Y == m_TargetY) return false;
    // The speed is a row of the step table, capped at its last row: 3000 uses row 2398.
    const int row = m_MoveSpeed < 2398 ? m_MoveSpeed : 2398;
    int steps = 0;
    for (int t = 0; t < g_StepsThisFrame; ++t) steps += g_SpeedSteps[row][g_StepTicks[t]];
    StepToward(m_X, m_Y, m_TargetX, m_TargetY, steps);
  }
  return true;
}

void AnimSprite::Draw(int pitch, uint16_t* pixels) {
  if (m_CurrentFrame < 0 || m_CurrentFrame >= m_Frames.GetSize()) return;
  const SpriteFrame* frame = m_Frames[m_CurrentFrame];
  const uint8_t mask = m_NoOcclusion == 1 ? 0 : 1;
  switch (m_DrawMode) {
    case kDrawAdditive:
      DrawSpriteAdditive(m_X, m_Y, mask, frame, pitch, pixels);
      break;
    case kDrawAdditiveDouble:
      DrawSpriteAdditiveDouble(m_X, m_Y, mask, frame, pitch, pixels);
      break;
    case kDrawAdditiveMasked:
      DrawSpriteAdditiveMasked(m_X, m_Y, mask, frame, pitch, pixels);
      break;
    case kDrawHalfAdd:
      DrawSpriteHalfAdd(m_X, m_Y, mask, frame, pitch, pixels);
      break;
    case kDrawBlend50:
    case kDrawBlend50Still:
      DrawSpriteBlend50(m_X, m_Y, frame, pitch, pixels);
      break;
    // The lowest copy is 23 pixels above the point and the highest 23 + 46 * 13 = 621.
    case kDrawAdditiveColumn:
      for (int k = 0; k < kColumnCopies; ++k)
        DrawSpriteAdditive(m_X, m_Y - 23 - 46 * k, mask, frame, pitch, pixels);
      break;
    case kDrawHeatHaze:
      DrawHeatHaze(m_X, m_Y, frame, pitch, pixels);
      break;
    case kDrawSubtractQuarter:
      DrawSpriteSubtractQuarter(m_X, m_Y, 0, frame, pitch, pixels);
      break;
    case kDrawSubtractHalf:
      DrawSpriteSubtractHalf(m_X, m_Y, 0, frame, pitch, pixels);
      break;
    default:
      DrawSprite(m_X, m_Y, mask, frame, pitch, pixels);
      break;
  }
}

void AnimSprite::SaveBackground() {
  if (m_CurrentFrame < 0 || m_CurrentFrame >= m_Frames.GetSize()) return;
  const SpriteFrame* frame = m_Frames[m_CurrentFrame];
  // The save-under calls take positions relative to the view, while Draw passes world positions.
  const int x = m_X - g_ViewX, y = m_Y - g_ViewY;
  if (m_DrawMode == kDrawAdditiveDouble) {
    SaveUnderSprite2x(x, y, frame);
  } else if (m_DrawMode == kDrawAdditiveColumn) {
    for (int k = 0; k < kColumnCopies; ++k) SaveUnderSprite(x, y - 23 - 46 * k, frame);
  } else {
    SaveUnderSprite(x, y, frame);
  }
}

// The record: the int32 fields in order with the no-occlusion byte after the rise delay. The
// frames are pointers into loaded sprite files and are not stored: a loaded animation has none
// and ends at its next update.
void AnimSprite::Serialize(CArchive& ar) {
  ar.ClassHeader(kAnimSpriteMagic);
  // Y comes before X; one loop both reads and writes, so reordering it changes the record format.
  for (int32_t* v : {&m_Y, &m_X, &m_FrameCountdown, &m_FrameDelay, &m_RiseCountdown, &m_RiseDelay})
    Io(ar, *v);
  Io(ar, m_NoOcclusion);
  for (int32_t* v : {&m_DrawMode, &m_CurrentFrame, &m_FrameCount, &m_ExplosionSetPlus1, &m_TargetX,
                     &m_TargetY, &m_MoveSpeed})
    Io(ar, *v);
  if (ar.IsLoading()) {
    m_Frames.RemoveAll();
    m_FrameCount = 0;
    if (m_MoveSpeed < 0) m_MoveSpeed = 0;
  }
}
