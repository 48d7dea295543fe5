#include "ingame/announcements.h"

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/registry/registry.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/save_under.h"
#include "display/sprite_font.h"
#include "display/sprite_sets.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CActionSituationRow, 2)
KORVANTH_IMPLEMENT_SERIAL(CActionSituation, 1)

// clang-format off
const AnnouncementInfo kAnnouncementEvents[kEventCount] = {
    {0, "", nullptr},
    {0, "Building captured", "data\\sounds\\speech\\06-building-captured.wav"},
    {1, "Turret destroyed", "data\\sounds\\speech\\04-turret-destroyed.wav"},
    {2, "Building lost", "data\\sounds\\speech\\06-building-lost.wav"},
    {4, "Building upgraded", "data\\sounds\\speech\\06-building-upgraded.wav"},
    {5, "No space for units", "data\\sounds\\speech\\03-no-space-for-units.wav"},
    {6, "New airstrike ready", nullptr},
    {7, "New Turret available", "data\\sounds\\speech\\04-new-turret-available.wav"},
    {24, "New tech-level available", "data\\sounds\\speech\\03-new-techlevel-available.wav"},
    {8, "Advancer destroyed", "data\\sounds\\speech\\03-advancer-destroyed.wav"},
    {9, "Advancer disengaged", "data\\sounds\\speech\\03-advancer-disengaged.wav"},
    {10, "5000 credits arrived", "data\\sounds\\speech\\02-5000-credits-arrived.wav"},
    {11, "5000 research points arrived", "data\\sounds\\speech\\02-5000-research-arrived.wav"},
    {12, "Reinforcements have arrived", "data\\sounds\\speech\\01-renforcement.wav"},
    {13, "20 minutes to reinforcement", "data\\sounds\\speech\\07-20minutes-to-reinforce.wav"},
    {14, "10 minutes to reinforcement", "data\\sounds\\speech\\07-10minutes-to-reinforce.wav"},
    {15, "5 minutes to reinforcement", "data\\sounds\\speech\\07-05minutes-to-reinforce.wav"},
    {16, "2 minutes to reinforcement", "data\\sounds\\speech\\07-02minutes-to-reinforce.wav"},
    {17, "Bomber ready", "data\\sounds\\speech\\05-bomber-ready.wav"},
    {18, "CarryAll ready", "data\\sounds\\speech\\05-carryall-ready.wav"},
    {19, "Asteroid strike ready", "data\\sounds\\speech\\05-asteroid-ready.wav"},
    {20, "Fighter ready", "data\\sounds\\speech\\05-fighter-ready.wav"},
    {21, "Tripler ready", "data\\sounds\\speech\\05-tripler-ready.wav"},
    {22, "Turret repaired", "data\\sounds\\speech\\04-turret-repaired.wav"},
    {23, "Building repaired", "data\\sounds\\speech\\06-building-repaired.wav"},
};
// clang-format on

namespace {

constexpr int kRowRestX = 10;     // x of a row that has slid in
constexpr int kRowSlideStep = 3;  // pixels per tick while sliding in
constexpr int kRowGap = 40;       // between a new row and the newest one
constexpr int kRowStartY = -42;   // above the bottom edge
constexpr int kRowLifetime = 480;
constexpr int kRowPush = 20;       // each older row moves down this far for a new one
constexpr int kRowDropSpeed = 30;  // pixels per second
constexpr int kRowFont = 10, kRowLetterSpacing = -2;
constexpr int32_t kRowFieldLimit = 1 << 20;  // of a loaded row's position, lifetime and move

// The row's picture; none for an index outside the set, as a savegame may give.
const SpriteFrame* RowPicture(const CActionSituationRow& row) {
  return SpriteSetFrame("extras\\chinese_actionsit", row.m_Picture);
}

}  // namespace

CActionSituation::CActionSituation() {
  // The registry announces a captured building to its new owner through this link.
  g_RegistryLinks.announce = [](int side, int event, int x, int y) {
    if (side >= 0 && side < kMaxSides) g_ActionSituation[side].Announce(event, x, y, side);
  };
  Reset();
}

void CActionSituation::Reset() {
  m_LastEventX = 0;
  m_LastEventY = 0;
  m_Rows.RemoveAll();
}

void CActionSituation::Announce(int event, int x, int y, int player) {
  if (g_TutorialStep != -1) return;
  if (x != -1) m_LastEventX = x;
  if (y != -1) m_LastEventY = y;
  if (event < kEventBuildingCaptured || event >= kEventCount) return;
  const AnnouncementInfo& info = kAnnouncementEvents[event];
  for (CActionSituationRow& row : m_Rows) row.m_PendingMove += kRowPush;
  // The new row starts with its right end at the left edge of the newest one.
  const int width = GetSpriteTextWidth(info.text, kRowLetterSpacing, kRowFont);
  const int rowX = m_Rows.IsEmpty() ? kRowRestX - width : m_Rows[0].m_X - width - kRowGap;
  CActionSituationRow row;
  row.Set(info.picture, info.text, rowX, kRowStartY, kRowLifetime);
  m_Rows.InsertAt(0, row);
  if (player == g_LocalPlayer && info.speech) g_Audio.PlaySpeechIfIdle(info.speech);
}

void CActionSituation::Update() {
  for (int i = m_Rows.GetSize() - 1; i >= 0; --i)
    if (!m_Rows[i].Tick()) m_Rows.RemoveAt(i);
}

void CActionSituation::MarkDirty() {
  for (int i = m_Rows.GetSize() - 1; i >= 0; --i) {
    const CActionSituationRow& row = m_Rows[i];
    const SpriteFrame* frame = RowPicture(row);
    if (frame)
      SaveRect(row.m_X, g_ScreenHeight + row.m_Y, FrameWidth(frame) + 3, FrameHeight(frame) + 3);
  }
}

void CActionSituation::Draw() {
  if (m_Rows.IsEmpty()) return;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  const RECT screen{0, 0, g_ScreenWidth, g_ScreenHeight};
  for (int i = m_Rows.GetSize() - 1; i >= 0; --i) {
    const CActionSituationRow& row = m_Rows[i];
    if (const SpriteFrame* frame = RowPicture(row))
      DrawSpriteInRect(row.m_X, g_ScreenHeight + row.m_Y, screen, frame, pitch, pixels);
  }
  UnlockBackBuffer();
}

bool CActionSituation::GetLastEventPos(int* x, int* y) const {
  if (m_Rows.IsEmpty()) return false;
  *x = m_LastEventX;
  *y = m_LastEventY;
  return true;
}

void CActionSituation::Serialize(CArchive& ar) {
  ar.ClassHeader(kActionSituationMagic, 1);
  if (ar.IsStoring()) {
    ar << m_LastEventX << m_LastEventY << static_cast<int32_t>(m_Rows.GetSize());
    for (CActionSituationRow& row : m_Rows) row.Serialize(ar);
    return;
  }
  int32_t x = 0, y = 0, count = 0;
  ar >> x >> y >> count;
  // A negative count cannot come from a saved list.
  if (count < 0) throw CArchiveException(CArchiveException::badIndex);
  // Read into a list of its own, so that a broken record leaves the shown rows as they were;
  // every row takes bytes of the file, so a large count ends at the file's end.
  CArray<CActionSituationRow> rows;
  for (int32_t i = 0; i < count; ++i) {
    CActionSituationRow row;
    row.Serialize(ar);
    rows.Add(row);
  }
  m_LastEventX = x;
  m_LastEventY = y;
  m_Rows = rows;
}

void CActionSituationRow::Set(int picture, const CString& text, int x, int y, int lifetime) {
  m_Picture = picture;
  m_Text = text;
  m_X = x;
  m_Y = y;
  m_Lifetime = lifetime;
  m_PendingMove = 0;
}

bool CActionSituationRow::Tick() {
  for (int step = 0; step < g_StepsThisFrame; ++step) {
    // Slides in first; the lifetime counts only from the tick after the row has arrived.
    if (m_X < kRowRestX) {
      m_X = m_X + kRowSlideStep < kRowRestX ? m_X + kRowSlideStep : kRowRestX;
      continue;
    }
    if (--m_Lifetime <= 0) return false;
    if (m_PendingMove > 0) {
      const int down = g_SpeedSteps[kRowDropSpeed][g_StepTicks[step]];
      m_Y += down;
      m_PendingMove -= down;
      if (m_Y > 0) return false;
    }
  }
  return true;
}

void CActionSituationRow::Serialize(CArchive& ar) {
  const uint16_t schema = ar.ClassHeader(kActionSituationRowMagic, 2);
  if (ar.IsStoring()) {
    ar << m_Text << m_X << m_Y << m_Lifetime << m_PendingMove << m_Picture;
    return;
  }
  CString text;
  int32_t x = 0, y = 0, lifetime = 0, pendingMove = 0;
  ar >> text >> x >> y >> lifetime >> pendingMove;
  // Rows saved before the picture was stored showed picture 1.
  int32_t picture = 1;
  if (schema >= 2) ar >> picture;
  // Far beyond any screen a row's sums would overflow: such a record is damaged.
  for (int32_t v : {x, y, lifetime, pendingMove})
    if (v < -kRowFieldLimit || v > kRowFieldLimit)
      throw CArchiveException(CArchiveException::badIndex);
  Set(picture, text, x, y, lifetime);
  m_PendingMove = pendingMove;
}
