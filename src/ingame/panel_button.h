// The sprite button of the whole interface: the side panel's icons, the tutorial's arrow and
// every front-end screen. A button has a position (optionally anchored to the right or bottom
// screen edge), a target it slides toward, a hit rectangle relative to its position, up to four
// sprites and three sounds.
#pragma once

#include <cstdint>

#include "platform/classlib/object.h"

struct SpriteFrame;

class CPanel2Button : public CObject {
  KORVANTH_DECLARE_SERIAL(CPanel2Button)

 public:
  // Draw modes.
  static constexpr int kDrawPlain = 0;
  static constexpr int kDrawAdditive = 1;
  static constexpr int kDrawDimmed = 2;  // half-additive

  CPanel2Button() = default;
  ~CPanel2Button() override = default;
  // Copying takes every field except the inactive and hidden flags, which keep their value (a
  // new button's are clear).
  CPanel2Button(const CPanel2Button& other);
  CPanel2Button& operator=(const CPanel2Button& other);

  // Position and target := (x, y); the slide stops.
  void SetPos(int x, int y);
  void SetHitRect(int left, int top, int right, int bottom);
  // A missing hover or pressed sprite becomes the normal one.
  void SetSprites(const SpriteFrame* normal, const SpriteFrame* hover = nullptr,
                  const SpriteFrame* pressed = nullptr);
  // True when the screen point lies strictly inside the hit rectangle. Entering plays the hover
  // sound and leaving the leave sound, unless a press countdown runs. An inactive button is
  // never hit.
  bool HitTest(int x, int y);
  // Starts the press countdown and plays the click sound.
  void Press(int ticks);
  // For each tick of the frame: the press countdown runs down and the position slides
  // slide-speed steps toward the target.
  void Tick();
  // Draws the pressed, hover or normal sprite with its hot spot at the screen point, or the
  // outline of the hit rectangle in yellow when the button has no sprite. Hidden: nothing.
  void Draw(uint16_t* pixels, int pitch);
  // Registers the save-under rectangle of the sprite Draw would use (nothing when hidden or
  // without sprites).
  void AddDirtyRect();

  // The screen point of the position: the screen width or height added on anchored axes.
  int ScreenX() const;
  int ScreenY() const;
  // The sprite Draw would use, or null.
  const SpriteFrame* CurrentSprite() const;

  // Fields, in their order.
  int32_t m_X = -500, m_Y = -500;
  int32_t m_TargetX = -500, m_TargetY = -500;
  int32_t m_SlideSpeed = 0;
  int32_t m_HitLeft = 0, m_HitTop = 0, m_HitRight = 0, m_HitBottom = 0;
  const SpriteFrame* m_Normal = nullptr;
  const SpriteFrame* m_Hover = nullptr;
  const SpriteFrame* m_Pressed = nullptr;
  const SpriteFrame* m_Overlay = nullptr;
  int32_t m_PressCountdown = 0;
  int32_t m_DrawMode = kDrawPlain;
  int32_t m_Outside = 1;
  int32_t m_Number = 0;
  int32_t m_Value = 0;
  uint8_t m_Inactive = 0;
  uint8_t m_Hidden = 0;
  int32_t m_LeaveSound = -1, m_HoverSound = -1, m_ClickSound = -1;
  uint8_t m_AnchorRight = 0, m_AnchorBottom = 0;

 private:
  void CopyFrom(const CPanel2Button& other);
  // The sprite of the pressed, hovered or normal case, and whether that case adds the overlay.
  const SpriteFrame* SpriteInUse(bool* withOverlay) const;
};
