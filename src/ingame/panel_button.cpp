/*
 * Carries a button from input to screen through a few shared fields. HitTest records in m_Outside
 * whether the cursor is over it, Press starts m_PressCountdown, and Tick runs that down while
 * moving the position toward its target. Draw and AddDirtyRect both pick the sprite from this
 * state through SpriteInUse, so they agree as long as nothing changes it between the two calls.
 */
#include "ingame/panel_button.h"

#include "app/game_clock.h"
#include "app/numeric.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/save_under.h"
#include "display/screen_prims.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CPanel2Button, 1)

namespace {

// A negative slot, the default of all three sound fields, means silence.
void PlayButtonSound(int slot) {
  if (slot >= 0) g_Audio.PlaySfx(slot, -1, -1, false, false);
}

}  // namespace

CPanel2Button::CPanel2Button(const CPanel2Button& other) : CObject() {
  CopyFrom(other);
}

CPanel2Button& CPanel2Button::operator=(const CPanel2Button& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// m_Inactive and m_Hidden are left out on purpose: when CPanel2::RemoveStrike shifts buttons down
// the array, these flags stay with the array place. A new field must be added here or copies lose
// it.
void CPanel2Button::CopyFrom(const CPanel2Button& o) {
  m_X = o.m_X;
  m_Y = o.m_Y;
  m_TargetX = o.m_TargetX;
  m_TargetY = o.m_TargetY;
  m_SlideSpeed = o.m_SlideSpeed;
  m_HitLeft = o.m_HitLeft;
  m_HitTop = o.m_HitTop;
  m_HitRight = o.m_HitRight;
  m_HitBottom = o.m_HitBottom;
  m_Normal = o.m_Normal;
  m_Hover = o.m_Hover;
  m_Pressed = o.m_Pressed;
  m_Overlay = o.m_Overlay;
  m_PressCountdown = o.m_PressCountdown;
  m_DrawMode = o.m_DrawMode;
  m_Outside = o.m_Outside;
  m_Number = o.m_Number;
  m_Value = o.m_Value;
  m_LeaveSound = o.m_LeaveSound;
  m_HoverSound = o.m_HoverSound;
  m_ClickSound = o.m_ClickSound;
  m_AnchorRight = o.m_AnchorRight;
  m_AnchorBottom = o.m_AnchorBottom;
}

// Cancels a slide, so a caller that wants one sets the target and speed afterwards, as AddStrike
// does.
void CPanel2Button::SetPos(int x, int y) {
  m_X = m_TargetX = x;
  m_Y = m_TargetY = y;
  m_SlideSpeed = 0;
}

void CPanel2Button::SetHitRect(int left, int top, int right, int bottom) {
  m_HitLeft = left;
  m_HitTop = top;
  m_HitRight = right;
  m_HitBottom = bottom;
}

void CPanel2Button::SetSprites(const SpriteFrame* normal, const SpriteFrame* hover,
                               const SpriteFrame* pressed) {
  m_Normal = normal;
  m_Hover = hover ? hover : normal;
  m_Pressed = pressed ? pressed : normal;
}

int CPanel2Button::ScreenX() const {
  // On an anchored axis m_X is an offset from the far edge: -100 on an 800 pixel wide screen gives
  // 700.
  return m_AnchorRight ? m_X + g_ScreenWidth : m_X;
}

int CPanel2Button::ScreenY() const {
  return m_AnchorBottom ? m_Y + g_ScreenHeight : m_Y;
}

bool CPanel2Button::HitTest(int x, int y) {
  if (m_Inactive) {
    // Marked as left without a sound, so the hover sprite does not stay on.
    m_Outside = 1;
    return false;
  }
  // The point is brought into the button's own coordinates. Both bounds are exclusive: m_X 31 with
  // hit edges -30 and 28 accepts x from 2 to 58.
  if (m_AnchorRight) x -= g_ScreenWidth;
  if (m_AnchorBottom) y -= g_ScreenHeight;
  const bool inside =
      m_X + m_HitLeft < x && x < m_X + m_HitRight && m_Y + m_HitTop < y && y < m_Y + m_HitBottom;
  if (inside) {
    // Sounds only on a change of m_Outside, which is updated even when a countdown mutes the
    // sound, so a muted one is not played late.
    if (m_Outside == 1 && m_PressCountdown == 0) PlayButtonSound(m_HoverSound);
    m_Outside = 0;
    return true;
  }
  if (m_Outside == 0 && m_PressCountdown == 0) PlayButtonSound(m_LeaveSound);
  m_Outside = 1;
  return false;
}

void CPanel2Button::Press(int ticks) {
  m_PressCountdown = ticks;
  PlayButtonSound(m_ClickSound);
}

void CPanel2Button::Tick() {
  for (int step = 0; step < g_StepsThisFrame; ++step) {
    if (m_PressCountdown > 0) --m_PressCountdown;
    if (m_X != m_TargetX || m_Y != m_TargetY)
      StepToward(m_X, m_Y, m_TargetX, m_TargetY, m_SlideSpeed);
  }
}

const SpriteFrame* CPanel2Button::CurrentSprite() const {
  return SpriteInUse(nullptr);
}

const SpriteFrame* CPanel2Button::SpriteInUse(bool* withOverlay) const {
  bool overlay = true;
  const SpriteFrame* sprite = nullptr;
  if (m_Pressed && m_PressCountdown > 0) {
    sprite = m_Pressed;
  } else if (m_Hover && m_Outside == 0) {
    // SetSprites fills a missing hover sprite with the normal one, so such a button still gets its
    // overlay here.
    sprite = m_Hover;
  } else {
    sprite = m_Normal;
    overlay = false;  // the overlay shines over a pressed or hovered button only
  }
  if (withOverlay) *withOverlay = overlay;
  return sprite;
}

void CPanel2Button::Draw(uint16_t* pixels, int pitch) {
  if (m_Hidden) return;
  const int x = ScreenX(), y = ScreenY();
  bool withOverlay = false;
  const SpriteFrame* sprite = SpriteInUse(&withOverlay);
  if (!sprite) {
    // Full red and green, in 5-6-5 or 5-5-5 bits.
    const uint16_t yellow = g_PixelFormat == kPixelFormat565 ? 0xFFE0 : 0x7FE0;
    const int l = x + m_HitLeft, t = y + m_HitTop, r = x + m_HitRight - 1, b = y + m_HitBottom - 1;
    DrawLine(l, t, r, t, yellow, pitch, pixels);
    DrawLine(r, t, r, b, yellow, pitch, pixels);
    DrawLine(l, b, r, b, yellow, pitch, pixels);
    DrawLine(l, t, l, b, yellow, pitch, pixels);
    return;
  }
  // The blitters place sprites in the world: the view origin is added so that they take it
  // off again.
  const int wx = x + g_ViewX, wy = y + g_ViewY;
  switch (m_DrawMode) {
    case kDrawAdditive:
      DrawSpriteAdditive(wx, wy, 0, sprite, pitch, pixels);
      break;
    case kDrawDimmed:
      DrawSpriteHalfAdd(wx, wy, 0, sprite, pitch, pixels);
      break;
    default:
      DrawSprite(wx, wy, 0, sprite, pitch, pixels);
      break;
  }
  if (withOverlay && m_Overlay) DrawSpriteAdditive(wx, wy, 0, m_Overlay, pitch, pixels);
}

void CPanel2Button::AddDirtyRect() {
  if (m_Hidden) return;
  // Takes plain screen coordinates, without the view origin Draw adds.
  if (const SpriteFrame* sprite = CurrentSprite()) SaveUnderSprite(ScreenX(), ScreenY(), sprite);
}
