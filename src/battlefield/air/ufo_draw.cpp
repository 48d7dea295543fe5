// An air unit in the scene: its body at altitude with the CarryAll's gear and exhaust, its
// shadow on the ground below, and the save-under rectangles of both. The Meteor Storm shows
// nothing.
#include <cstdlib>

#include "battlefield/air/ufo.h"
#include "display/blitters.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"

namespace {

// A single sprite set with the capacity the loading screen gives it.
struct UfoSet {
  const char* name;
  int capacity;
  const SpriteFrame* Frame(int index) const { return FrameAt(SpriteSet(name), capacity, index); }
};

constexpr UfoSet kBomberLeft{"specials\\bomber_l", 10};
constexpr UfoSet kBomberRight{"specials\\bomber_r", 10};
constexpr UfoSet kCarryAll{"specials\\carryAll", 20};
constexpr UfoSet kCarryAllDown{"specials\\carryAll_down", 10};
constexpr UfoSet kCarryAllRear{"specials\\carryAll_rear", 10};
constexpr UfoSet kTripler{"specials\\tripler", 10};
constexpr UfoSet kFighter{"specials\\fighter", 10};

// The CarryAll's gear is drawn this much above its body.
constexpr int kGearRise = 3;

const SpriteFrame* BodyFrame(const CUfo& u) {
  switch (u.m_Kind) {
    case kKindBomberAttack:
      return (u.m_Direction == 1 ? kBomberRight : kBomberLeft).Frame(u.m_Frame);
    case kKindCarryAll:
      return kCarryAll.Frame(u.m_Frame);
    case kKindFighterAssault:
      return kFighter.Frame(0);
    case kKindTriplerStrafe:
      return kTripler.Frame(u.m_Frame);
    default:
      return nullptr;
  }
}

// The CarryAll's landing gear while it hangs low short of its target, and its rear exhaust
// while it is not over the target; null otherwise.
const SpriteFrame* GearFrame(const CUfo& u) {
  if (u.m_Kind != kKindCarryAll || u.m_Frame != 4 || std::abs(u.m_X - u.m_TargetX) <= 1)
    return nullptr;
  return kCarryAllDown.Frame(u.m_AnimBFrame);
}

const SpriteFrame* RearFrame(const CUfo& u) {
  if (u.m_Kind != kKindCarryAll || (u.m_X >= u.m_TargetX - 2 && u.m_X <= u.m_TargetX + 15))
    return nullptr;
  return kCarryAllRear.Frame(u.m_AnimAFrame);
}

}  // namespace

void CUfo::Draw(int pitch, uint16_t* pixels) {
  const SpriteFrame* body = BodyFrame(*this);
  if (!body) return;
  const int x = m_X + m_DrawOffsetX, y = m_Y + m_DrawOffsetY - m_Altitude;
  DrawSprite(x, y, 0, body, pitch, pixels);
  if (const SpriteFrame* gear = GearFrame(*this))
    DrawSpriteAdditive(x, y - kGearRise, 0, gear, pitch, pixels);
  if (const SpriteFrame* rear = RearFrame(*this)) DrawSpriteAdditive(x, y, 0, rear, pitch, pixels);
}

void CUfo::DrawShadow(int pitch, uint16_t* pixels) {
  if (const SpriteFrame* body = BodyFrame(*this))
    ::DrawShadow(m_X + m_DrawOffsetX, m_Y + m_DrawOffsetY, body, pitch, pixels, 1);
}

void CUfo::SaveBackground() {
  const SpriteFrame* body = BodyFrame(*this);
  if (!body) return;
  const int x = m_X + m_DrawOffsetX - g_ViewX, y = m_Y + m_DrawOffsetY - g_ViewY;
  SaveUnderSprite(x, y, body);
  SaveUnderSprite(x, y - m_Altitude, body);
  if (const SpriteFrame* gear = GearFrame(*this))
    SaveUnderSprite(x, y - m_Altitude - kGearRise, gear);
  if (const SpriteFrame* rear = RearFrame(*this)) SaveUnderSprite(x, y - m_Altitude, rear);
}
