// The side panel's stock of air strikes with its column of buttons, and its savegame record.
#include <algorithm>

#include "battlefield/registry/object_id.h"
#include "display/sprite_sets.h"
#include "ingame/announcements.h"
#include "ingame/panel.h"
#include "sound/audio.h"

namespace {

struct StrikeRow {
  int kind;
  int counter;  // index into the stock
  int event;    // the announcement of a new strike
};
// In the order a loaded record rebuilds its buttons.
constexpr StrikeRow kStrikeRows[] = {
    {kKindBomberAttack, 0, kEventBomberReady},    {kKindMeteorStorm, 1, kEventAsteroidReady},
    {kKindCarryAll, 2, kEventCarryAllReady},      {kKindTriplerStrafe, 3, kEventTriplerReady},
    {kKindFighterAssault, 4, kEventFighterReady},
};

const StrikeRow* FindStrike(int kind) {
  for (const StrikeRow& row : kStrikeRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

// The column of strike buttons at the left edge: 51 pixels apart from y = 60.
constexpr int kStrikeColumnX = 31, kStrikeEntryX = -19;
int StrikeButtonY(int index) {
  return 60 + 51 * index;
}

}  // namespace

void CPanel2::AddStrike(int kind) {
  const StrikeRow* row = FindStrike(kind);
  if (!row) return;
  const int id = kind + 5;
  g_ActionSituation[m_Player].Announce(row->event, -1, -1, m_Player);
  const int count = ++m_StrikeStock[row->counter];
  for (int i = 0; i < m_StrikeButtonCount; ++i) {
    if (m_StrikeButtons[i].m_Value == id) {
      m_StrikeButtons[i].m_Number = count;
      return;
    }
  }
  // Five kinds, five buttons: a new kind always finds a free one.
  if (m_StrikeButtonCount >= kPanelStrikeButtons) return;
  CPanel2Button& b = m_StrikeButtons[m_StrikeButtonCount++];
  const int n = m_StrikeButtonCount - 1;
  b.SetPos(kStrikeEntryX, StrikeButtonY(n));  // slides in from the left edge
  b.m_TargetX = kStrikeColumnX;
  b.m_SlideSpeed = 5;
  b.SetHitRect(-30, -26, 28, 23);
  b.m_Value = id;
  b.m_Number = count;
  b.m_DrawMode = CPanel2Button::kDrawPlain;
  b.SetSprites(SpriteSetFrame("extras\\ikony", id));
  b.m_Overlay = SpriteSetFrame("extras\\ikonyaura", 2);
}

void CPanel2::RemoveStrike(int kind) {
  const StrikeRow* row = FindStrike(kind);
  if (!row) return;
  const int id = kind + 5;
  int32_t& stock = m_StrikeStock[row->counter];
  stock = std::max(0, stock - 1);
  for (int i = 0; i < m_StrikeButtonCount; ++i) {
    if (m_StrikeButtons[i].m_Value != id) continue;
    if (stock == 0) {
      for (int j = i; j + 1 < m_StrikeButtonCount; ++j) m_StrikeButtons[j] = m_StrikeButtons[j + 1];
      --m_StrikeButtonCount;
    } else {
      m_StrikeButtons[i].m_Number = stock;
    }
    break;
  }
  // The column closes up by sliding.
  for (int i = 0; i < m_StrikeButtonCount; ++i) {
    m_StrikeButtons[i].m_TargetX = kStrikeColumnX;
    m_StrikeButtons[i].m_TargetY = StrikeButtonY(i);
    m_StrikeButtons[i].m_SlideSpeed = 5;
  }
}

int CPanel2::GetStrikeCount(int kind) const {
  const StrikeRow* row = FindStrike(kind);
  return row ? m_StrikeStock[row->counter] : 0;
}

void CPanel2::ClearStrikes() {
  std::fill(std::begin(m_StrikeStock), std::end(m_StrikeStock), 0);
  m_StrikeButtonCount = 0;
}

void CPanel2::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kPanelSchema << kPanelMagic << m_AiTactic << m_AiTacticTime << m_StrikeCooldown;
    for (int32_t counter : m_StrikeStock) ar << counter;
    return;
  }
  // Read whole before anything changes: a short record leaves the panel as it was.
  uint16_t schema = 0, magic = 0;
  ar >> schema >> magic;
  if (magic != kPanelMagic) throw CArchiveException(CArchiveException::badIndex);
  int32_t tactic = 0, tacticTime = 0, cooldown = 0;
  int32_t stock[kStrikeCounters] = {};
  ar >> tactic >> tacticTime;
  if (schema >= 2) ar >> cooldown;
  for (int32_t& counter : stock) ar >> counter;
  m_AiTactic = tactic;
  m_AiTacticTime = tacticTime;
  // Out-of-range values of a damaged file: a cooldown past a launch's would dim the strike
  // buttons for good, a counter below 0 would never come back to a stock, and three digits are
  // all a button shows.
  m_StrikeCooldown = std::clamp(cooldown, 0, kStrikeCooldownTicks);
  for (int i = 0; i < kStrikeCounters; ++i)
    m_StrikeStock[i] = std::clamp(stock[i], 0, kMaxStrikeStock);
  // One AddStrike and one RemoveStrike per kind leave the counters as read and rebuild the
  // buttons of the kinds in stock, silently.
  // The gate is opened again only when this closed it: a load that runs silent stays silent.
  const bool gateWasOpen = g_Audio.IsSoundGateOpen();
  g_Audio.CloseSoundGate();
  for (const StrikeRow& row : kStrikeRows) AddStrike(row.kind);
  for (const StrikeRow& row : kStrikeRows) RemoveStrike(row.kind);
  if (gateWasOpen) g_Audio.OpenSoundGate();
}
