/*
 * Keeps a ground mark that fades in stages and then ends. The constructor sets the stage length
 * from the kind, Update advances the picture by one block of frames per stage, and Draw and
 * SaveBackground look up that same picture.
 */
#include "battlefield/effects/unit_foot.h"

#include <initializer_list>

#include "app/game_clock.h"
#include "battlefield/effects/effect_sprites.h"
#include "battlefield/record_io.h"
#include "display/blitters.h"
#include "display/save_under.h"

KORVANTH_IMPLEMENT_SERIAL(CUnitFoot, 1)

namespace {

constexpr int kStageTicks = 120;
constexpr int kStageFrames = 32;

const NamedSpriteSet& TrackSprites(int kind) {
  static const NamedSpriteSet sets[3] = {NamedSpriteSet("extras\\pasy_light"),
                                         NamedSpriteSet("extras\\pasy_medium"),
                                         NamedSpriteSet("extras\\pasy_heavy")};
  return sets[kind >= 0 && kind <= 2 ? kind : 0];
}

}  // namespace

CUnitFoot::CUnitFoot(int x, int y, int frame, int kind) {
  m_X = x;
  m_Y = y;
  m_Frame = frame;
  // Only three kinds have pictures and stage lengths; a negative kind would make the stage
  // countdown negative and the mark fade in one tick.
  m_Kind = kind > 2 || kind < 0 ? 0 : kind;
  // A stage lasts 120, 240 or 360 ticks for kinds 0, 1 and 2.
  m_StageCountdown = m_Kind * kStageTicks + kStageTicks;
}

bool CUnitFoot::Update() {
  for (int t = 0; t < g_StepsThisFrame; ++t) {
    if (--m_StageCountdown > 0) continue;
    m_StageCountdown = m_Kind * kStageTicks + kStageTicks;
    // Judged before the frame advances: heading 5 shows frames 5, 37 and 69, and 69 >= 64 ends the
    // mark.
    const bool lastStage = m_Frame >= 2 * kStageFrames;
    m_Frame += kStageFrames;
    if (lastStage) return false;
  }
  return true;
}

void CUnitFoot::Draw(int pitch, uint16_t* pixels) {
  DrawSpriteSubtractQuarter(m_X, m_Y, 1, TrackSprites(m_Kind).Frame(m_Frame), pitch, pixels);
}

void CUnitFoot::SaveBackground() {
  SaveUnderSprite(m_X - g_ViewX, m_Y - g_ViewY, TrackSprites(m_Kind).Frame(m_Frame));
}

void CUnitFoot::Serialize(CArchive& ar) {
  ar.ClassHeader(kUnitFootMagic);
  for (int32_t* v : {&m_X, &m_Y, &m_StageCountdown, &m_Frame, &m_Kind}) record::Io(ar, *v);
  // The kind also scales the stage length, so the fallback in TrackSprites alone would not be
  // enough.
  if (ar.IsLoading() && (m_Kind < 0 || m_Kind > 2)) m_Kind = 0;
}
