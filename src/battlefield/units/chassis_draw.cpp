// The chassis' body drawing at the unit's position plus the draw offsets: body, shadow, wreck,
// the airborne body of the Advancer and the box the sprites cover.
#include <algorithm>

#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "display/blitters.h"
#include "display/sprite_sets.h"

namespace {

// Frame `index` of the chassis kind's part of a family table of `perKind` frames per kind.
const SpriteFrame* KindFrame(SpriteFrame* const* table, int perKind, int kind, int index) {
  if (kind < 0 || kind >= kChassisSets) return nullptr;
  return FrameAt(table + kind * perKind, perKind, index);
}

const SpriteFrame* Body(const CUnitChassis& c, bool blue) {
  return KindFrame(blue ? g_ChassisSpritesBlue : g_ChassisSpritesGreen, kChassisFrames,
                   c.m_ChassisKind, c.m_SpriteIndex);
}

const SpriteFrame* BodyShadow(const CUnitChassis& c) {
  return KindFrame(g_ChassisShadows, kChassisFrames, c.m_ChassisKind, c.m_SpriteIndex);
}

void Unite(RECT& rect, bool& any, const SpriteFrame* frame, int dx, int dy) {
  if (!frame) return;
  const RECT box{dx - FrameHotX(frame), dy - FrameHotY(frame),
                 dx - FrameHotX(frame) + FrameWidth(frame),
                 dy - FrameHotY(frame) + FrameHeight(frame)};
  if (!any) {
    rect = box;
    any = true;
    return;
  }
  rect.left = std::min(rect.left, box.left);
  rect.top = std::min(rect.top, box.top);
  rect.right = std::max(rect.right, box.right);
  rect.bottom = std::max(rect.bottom, box.bottom);
}

}  // namespace

void CUnitChassis::DrawBody(int x, int y, bool flash, int pitch, uint16_t* pixels) {
  const int px = x + m_DrawOffsetX, py = y + m_DrawOffsetY;
  if (m_Owner && m_Owner->m_Dying) {
    // The wreck, only when the kind has all three wreck frames for this heading.
    const SpriteFrame* shadow =
        KindFrame(g_ChassisSmokeShadows, kChassisFrames, m_ChassisKind, m_Heading);
    const SpriteFrame* blue =
        KindFrame(g_ChassisSmokeBlue, kChassisSmokeFrames, m_ChassisKind, m_Heading);
    const SpriteFrame* green =
        KindFrame(g_ChassisSmokeGreen, kChassisSmokeFrames, m_ChassisKind, m_Heading);
    if (!shadow || !blue || !green) return;
    DrawShadowMasked(px, py, shadow, pitch, pixels);
    DrawSpriteShaded(px, py, 0, m_Side == 0 ? blue : green, pitch, pixels);
    return;
  }
  if (const SpriteFrame* shadow = BodyShadow(*this))
    DrawShadowMasked(px, py, shadow, pitch, pixels);
  DrawSpriteShaded(px, py, 0, Body(*this, m_Side == 0), pitch, pixels);
  if (flash) DrawSpriteAdditive(px, py, 0, Body(*this, true), pitch, pixels);
}

void CUnitChassis::DrawAirborne(int x, int y, bool flash, int pitch, uint16_t* pixels) {
  const int px = x + m_DrawOffsetX, py = y + m_DrawOffsetY;
  DrawSprite(px, py, 0, Body(*this, m_Side == 0), pitch, pixels);
  if (flash) DrawSpriteAdditive(px, py, 0, Body(*this, true), pitch, pixels);
}

void CUnitChassis::DrawShadow(int x, int y, int pitch, uint16_t* pixels) {
  ::DrawShadow(x + m_DrawOffsetX, y + m_DrawOffsetY, BodyShadow(*this), pitch, pixels, 0);
}

void CUnitChassis::GetSpriteRect(RECT& rect) {
  rect = RECT{};
  bool any = false;
  Unite(rect, any, Body(*this, true), m_DrawOffsetX, m_DrawOffsetY);
  Unite(rect, any, BodyShadow(*this), m_DrawOffsetX, m_DrawOffsetY);
}
