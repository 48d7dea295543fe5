/*
 * Draws a unit's parts, saves the screen beneath them and decides whether a point or a dragged
 * rectangle catches the unit. The draw methods hand map positions to chassis and turret; a dying
 * unit still shows its body, without flashing, but no turret, muzzle flash or health bar.
 * SaveBackground has to run before they draw and repeats their offsets, so moving something drawn
 * means changing it there too.
 */
#include <algorithm>

#include "app/globals.h"
#include "battlefield/map/play_map.h"
#include "battlefield/units/unit.h"
#include "display/save_under.h"
#include "display/screen_prims.h"

namespace {

// A zeroed RECT counts as empty, which lets SaveBackground join the rectangle of a missing chassis
// or turret.
bool IsEmpty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// The smallest rectangle holding both; an empty one adds nothing.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT Moved(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

}  // namespace

bool CUnit::FlashShown() const {
  return m_Flashing && m_FlashVisible;
}

int CUnit::HoverDrawOffset() const {
  return m_Flying ? m_HoverHeight + g_HoverOffsets[m_HoverPhase] : 0;
}

bool CUnit::SelectedByLocalPlayer() const {
  return g_LocalPlayer >= 0 && g_LocalPlayer < kMaxSides && m_Selected[g_LocalPlayer];
}

void CUnit::DrawBody(int pitch, uint16_t* pixels) {
  if (m_Chassis)
    m_Chassis->DrawBody(static_cast<int>(m_X), static_cast<int>(m_Y), FlashShown() && !m_Dying,
                        pitch, pixels);
}

void CUnit::DrawTurret(int pitch, uint16_t* pixels) {
  if (m_Dying || !m_Turret) return;
  m_Turret->Draw(static_cast<int>(m_X), static_cast<int>(m_Y), FlashShown(), pitch, pixels);
}

void CUnit::DrawMuzzleFlash(int pitch, uint16_t* pixels) {
  if (m_Dying || !m_Turret || m_Turret->m_FlashSet == -1) return;
  m_Turret->DrawMuzzleFlash(static_cast<int>(m_X), static_cast<int>(m_Y), pitch, pixels);
}

void CUnit::DrawAirborne(int pitch, uint16_t* pixels) {
  if (!m_Chassis) return;
  const int hover = m_HoverHeight + g_HoverOffsets[m_HoverPhase];
  m_Chassis->DrawAirborne(static_cast<int>(m_X), static_cast<int>(m_Y) + hover, FlashShown(), pitch,
                          pixels);
}

void CUnit::DrawShadow(int pitch, uint16_t* pixels) {
  // No hover is added, so the shadow stays at the ground position.
  if (m_Chassis) m_Chassis->DrawShadow(static_cast<int>(m_X), static_cast<int>(m_Y), pitch, pixels);
}

void CUnit::DrawHealthBar(int pitch, uint16_t* pixels) {
  if (m_Dying || !SelectedByLocalPlayer()) return;
  DrawStatusBar(m_MaxHitPoints, m_HitPoints, m_DeathThreshold, static_cast<int>(m_X),
                static_cast<int>(m_Y) + m_HealthBarOffset + HoverDrawOffset(), pitch, pixels, 0);
}

void CUnit::SaveBackground() {
  const int b = HoverDrawOffset();
  const int x = static_cast<int>(m_X), y = static_cast<int>(m_Y);
  if (SelectedByLocalPlayer()) {
    RECT bar;
    GetStatusBarRect(&bar, m_MaxHitPoints, m_HitPoints, m_DeathThreshold, x,
                     y + m_HealthBarOffset + b);
    SaveRectLTRB(bar);
  }
  RECT body{}, turret{};
  if (m_Chassis) m_Chassis->GetSpriteRect(body);
  if (m_Turret) m_Turret->GetRect(turret);
  // The sprite rectangles are relative to the unit: x 500 with the view at 300 shifts them 200 to
  // the right.
  const RECT rect = Moved(Union(body, turret), x - g_ViewX, y - g_ViewY);
  if (!IsEmpty(rect)) {
    SaveRectLTRB(rect);
    // A flying unit needs two places saved, the ground position of its shadow and the raised one
    // of its body.
    if (m_Flying) SaveRectLTRB(Moved(rect, 0, b));
  }
  if (m_Turret && m_Turret->m_FlashSet != -1) m_Turret->SaveFlashBackground(x, y);
}

bool CUnit::HitTest(uint32_t mapX, uint32_t mapY) const {
  if (m_Dying || IsGunTopType(m_Type)) return false;
  const uint32_t h = m_Flying ? static_cast<uint32_t>(m_HoverHeight) : 0;
  const uint32_t left = m_X + static_cast<uint32_t>(m_BoxLeft);
  const uint32_t top = m_Y + static_cast<uint32_t>(m_BoxTop) + h;
  // The edges themselves miss: a left of 100 and a width of 30 accept 101 to 129.
  return left < mapX && mapX < left + static_cast<uint32_t>(m_BoxWidth) && top < mapY &&
         mapY < top + static_cast<uint32_t>(m_BoxHeight);
}

bool CUnit::IsInRect(int x1, int y1, int x2, int y2, int player, bool additive) {
  // A flying or dying unit keeps whatever selection it had.
  if (m_Flying || m_Dying || player < 0 || player >= kMaxSides) return false;
  if (IsGunTopType(m_Type)) {
    m_Selected[player] = 0;
    return false;
  }
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int left = static_cast<int>(m_X) + m_BoxLeft, top = static_cast<int>(m_Y) + m_BoxTop;
  const int overlapX = std::min(x2, left + m_BoxWidth) - std::max(x1, left);
  const int overlapY = std::min(y2, top + m_BoxHeight) - std::max(y1, top);
  // A third of the box on each axis is enough: a width of 30 needs 10 px. Rectangles lying apart
  // give a negative overlap and fail.
  if (overlapX >= m_BoxWidth / 3 && overlapY >= m_BoxHeight / 3) {
    m_Selected[player] = 1;
    return true;
  }
  // An additive drag leaves units outside it selected.
  if (!additive) m_Selected[player] = 0;
  return false;
}

void CUnit::Flash() {
  m_Flashing = 1;
  // Shown at once; a flash already running starts over.
  m_FlashVisible = 1;
  m_FlashCountdown = kUnitFlashTicks;
  m_FlashesLeft = kUnitFlashes;
}
