// The turret's frame and muzzle flash at the unit's position plus the mount, and the boxes
// they cover for the save-under pass.
#include <algorithm>

#include "battlefield/units/turret.h"
#include "battlefield/units/unit.h"
#include "display/blitters.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"

namespace {

// Frame `index` of a family's set, null for a set or index outside it.
const SpriteFrame* SetFrame(SpriteFrame* const* family, int sets, int perSet, int set, int index) {
  if (set < 0 || set >= sets) return nullptr;
  return FrameAt(family + set * perSet, perSet, index);
}

}  // namespace

int CUnitTurret::Side() const {
  return m_Unit ? m_Unit->m_Side : m_Weapon.m_Side;
}

const SpriteFrame* CUnitTurret::TurretFrame(bool blue) const {
  const int group = m_Firing ? m_Barrels[m_BarrelIndex].frameGroup : m_IdleFrames[m_IdleFrameIndex];
  return SetFrame(blue ? g_TurretSpritesBlue : g_TurretSpritesGreen, kTurretSets, kTurretFrames,
                  m_TurretSet, group * m_Headings + m_Heading);
}

const SpriteFrame* CUnitTurret::FlashFrame() const {
  const int flash = m_Barrels[m_BarrelIndex].flashFrame;
  if (!m_Firing || flash == -1) return nullptr;
  return SetFrame(g_MuzzleFlashSprites, kFireSets, kFireFrames, m_FlashSet,
                  flash * m_Headings + m_Heading);
}

void CUnitTurret::Draw(int x, int y, bool highlight, int pitch, uint16_t* pixels) {
  const int px = x + m_MountDx, py = y + m_MountDy;
  DrawSpriteShaded(px, py, 0, TurretFrame(Side() == 0), pitch, pixels);
  if (highlight) DrawSpriteAdditive(px, py, 0, TurretFrame(true), pitch, pixels);
}

void CUnitTurret::DrawMuzzleFlash(int x, int y, int pitch, uint16_t* pixels) {
  DrawSpriteAdditive(x + m_MountDx, y + m_MountDy, 0, FlashFrame(), pitch, pixels);
}

void CUnitTurret::SaveFlashBackground(int x, int y) {
  SaveUnderSprite(x + m_MountDx - g_ViewX, y + m_MountDy - g_ViewY, FlashFrame());
}

void CUnitTurret::GetRect(RECT& rect) {
  // The side's frame and the blue one of the highlight.
  rect = RECT{};
  bool any = false;
  for (const SpriteFrame* frame : {TurretFrame(Side() == 0), TurretFrame(true)}) {
    if (!frame) continue;
    const RECT box{m_MountDx - FrameHotX(frame), m_MountDy - FrameHotY(frame),
                   m_MountDx - FrameHotX(frame) + FrameWidth(frame),
                   m_MountDy - FrameHotY(frame) + FrameHeight(frame)};
    if (!any) {
      rect = box;
      any = true;
      continue;
    }
    rect.left = std::min(rect.left, box.left);
    rect.top = std::min(rect.top, box.top);
    rect.right = std::max(rect.right, box.right);
    rect.bottom = std::max(rect.bottom, box.bottom);
  }
}
