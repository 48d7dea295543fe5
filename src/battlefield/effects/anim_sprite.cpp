#include "battlefield/effects/anim_sprite.h"

KORVANTH_IMPLEMENT_SERIAL(AnimSprite, 1)

AnimSprite::AnimSprite() = default;

void AnimSprite::Init(int, int, int, SpriteFrame* const*, int, int, int, uint8_t) {
  // Not built yet.
}

void AnimSprite::InitExplosion(int, int, int) {
  // Not built yet.
}

void AnimSprite::InitFire(int, int) {
  // Not built yet.
}

void AnimSprite::SkipFrames(int) {
  // Not built yet.
}

bool AnimSprite::Update() {
  // Not built yet.
  return false;
}

void AnimSprite::Draw(int, uint16_t*) {
  // Not built yet.
}

void AnimSprite::SaveBackground() {
  // Not built yet.
}

void AnimSprite::Serialize(CArchive&) {
  // Not built yet.
}
