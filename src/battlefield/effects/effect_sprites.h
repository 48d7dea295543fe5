// A single sprite set of the loading screen found once by its package name, so that effects
// and bullets drawn every frame do not search the set list each time.
#pragma once

#include <cstring>

#include "display/sprite_frame.h"
#include "display/sprite_sets.h"

class NamedSpriteSet {
 public:
  explicit NamedSpriteSet(const char* name) : frames_(SpriteSet(name)) {
    for (int i = 0; i < kSingleSpriteSetCount && frames_; ++i)
      if (std::strcmp(kSingleSpriteSets[i].name, name) == 0) {
        capacity_ = kSingleSpriteSets[i].capacity;
        break;
      }
  }
  // The frame table (null for no such set) and its number of entries.
  SpriteFrame* const* Frames() const { return frames_; }
  int Capacity() const { return capacity_; }
  // Null for an index outside the set or a frame not loaded.
  SpriteFrame* Frame(int index) const { return FrameAt(frames_, capacity_, index); }

 private:
  SpriteFrame* const* frames_;
  int capacity_ = 0;
};
