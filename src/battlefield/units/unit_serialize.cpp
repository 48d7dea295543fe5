// The unit's savegame record: schema 1, magic 0x76BE; int32 x, y, box left, box top, box width,
// box height, max hit points, hit points, death threshold, reveal radius, id, type, reserved 1,
// side, reserved 2, health bar offset, owning building, flash countdown, flash visible, flashes
// left, attack target, air target, hover phase, hover height, idle countdown, hit countdown,
// second hit countdown, dying countdown, wreck weight; bytes bursts done, dying, flashing,
// flying, anti-air, selected[0..2]; byte 1 and the turret's record, or 0; byte 1 and the
// chassis' record, or 0. A loaded turret and chassis get their back pointers to the unit.
#include "battlefield/map/play_map.h"
#include "battlefield/units/unit.h"

namespace {

// A flag byte: written as 0 or 1, any other value read as 1.
void IoFlag(CArchive& ar, uint8_t& flag) {
  uint8_t v = flag ? 1 : 0;
  ar.Exchange(v);
  flag = v ? 1 : 0;
}

[[noreturn]] void BadRecord() {
  throw CArchiveException(CArchiveException::badIndex);
}

}  // namespace

void CUnit::Serialize(CArchive& ar) {
  ar.ClassHeader(kUnitMagic, 1);
  ar.Exchange(m_X);
  ar.Exchange(m_Y);
  ar.Exchange(m_BoxLeft);
  ar.Exchange(m_BoxTop);
  ar.Exchange(m_BoxWidth);
  ar.Exchange(m_BoxHeight);
  ar.Exchange(m_MaxHitPoints);
  ar.Exchange(m_HitPoints);
  ar.Exchange(m_DeathThreshold);
  ar.Exchange(m_RevealRadius);
  ar.Exchange(m_Id);
  ar.Exchange(m_Type);
  ar.Exchange(m_Reserved1);
  ar.Exchange(m_Side);
  ar.Exchange(m_Reserved2);
  ar.Exchange(m_HealthBarOffset);
  ar.Exchange(m_OwningBuilding);
  ar.Exchange(m_FlashCountdown);
  ar.Exchange(m_FlashVisible);
  ar.Exchange(m_FlashesLeft);
  ar.Exchange(m_AttackTarget);
  ar.Exchange(m_AirTarget);
  ar.Exchange(m_HoverPhase);
  ar.Exchange(m_HoverHeight);
  ar.Exchange(m_IdleCountdown);
  ar.Exchange(m_HitCountdown);
  ar.Exchange(m_SecondHitCountdown);
  ar.Exchange(m_DyingCountdown);
  ar.Exchange(m_WreckWeight);
  if (ar.IsLoading()) {
    // The position names grid cells, the side indexes per-side tables, the hover phase the bob
    // table and the death threshold divides the health bar; the box, bar and hover offsets are
    // added to screen positions.
    const uint32_t limit = kMapSize * 32;
    if (m_X >= limit || m_Y >= limit || m_Side < 0 || m_Side >= kMaxSides ||
        !FindUnitType(m_Type) || m_DeathThreshold < 1 || m_HoverPhase < 0 ||
        m_HoverPhase >= kHoverOffsets)
      BadRecord();
    constexpr int32_t kDrawLimit = 1 << 16;
    for (const int32_t v :
         {m_BoxLeft, m_BoxTop, m_BoxWidth, m_BoxHeight, m_HealthBarOffset, m_HoverHeight})
      if (v < -kDrawLimit || v > kDrawLimit) BadRecord();
    // Counters that count down every tick must not pass the bottom of their range.
    constexpr int32_t kCountLimit = 1 << 30;
    for (const int32_t v : {m_FlashCountdown, m_FlashesLeft, m_IdleCountdown, m_HitCountdown,
                            m_SecondHitCountdown, m_DyingCountdown})
      if (v < -kCountLimit || v > kCountLimit) BadRecord();
  }
  IoFlag(ar, m_BurstsDone);
  IoFlag(ar, m_Dying);
  IoFlag(ar, m_Flashing);
  IoFlag(ar, m_Flying);
  IoFlag(ar, m_AntiAir);
  for (uint8_t& selected : m_Selected) IoFlag(ar, selected);

  uint8_t hasTurret = m_Turret != nullptr;
  IoFlag(ar, hasTurret);
  if (ar.IsLoading()) m_Turret.reset(hasTurret ? new CUnitTurret : nullptr);
  if (m_Turret) {
    m_Turret->Serialize(ar);
    m_Turret->m_Unit = this;
  }
  uint8_t hasChassis = m_Chassis != nullptr;
  IoFlag(ar, hasChassis);
  if (ar.IsLoading()) m_Chassis.reset(hasChassis ? new CUnitChassis : nullptr);
  if (m_Chassis) {
    m_Chassis->Serialize(ar);
    m_Chassis->m_Owner = this;
  }
}
