// Announcements: each event of the battle that a player is told about becomes a row, a picture
// with the event's Chinese caption that slides in at the bottom left of the play screen, stays
// eight seconds and drops out of sight as newer rows push it down; the local player also hears
// it spoken. The last event's map position is kept for the Space key.
#pragma once

#include <cstdint>

#include "ingame/ingame_types.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

// Magic words of the savegame records; a row record has schema 2.
constexpr uint16_t kActionSituationMagic = 0xF8A8;
constexpr uint16_t kActionSituationRowMagic = 0xD8DB;

// One event of the table: its picture in "extras\chinese_actionsit", its English text (which
// sizes the row) and the speech file played for the local player (null for none).
struct AnnouncementInfo {
  int picture;
  const char* text;
  const char* speech;
};
// Indexed by AnnouncementEvent; entry 0 is unused.
extern const AnnouncementInfo kAnnouncementEvents[kEventCount];

class CActionSituationRow : public CObject {
  KORVANTH_DECLARE_SERIAL(CActionSituationRow)

 public:
  CActionSituationRow() = default;
  ~CActionSituationRow() override = default;

  // Sets the fields; pending move 0.
  void Set(int picture, const CString& text, int x, int y, int lifetime);
  // For each tick of the frame: slides in, counts the lifetime down and moves down by the
  // pending move; false when the row is finished.
  bool Tick();
  // The row record (schema 2 writes the picture; a schema 1 row loads with picture 1). A magic
  // word other than kActionSituationRowMagic raises CArchiveException::badIndex.
  void Serialize(CArchive& ar) override;

  // Fields, in their order.
  CString m_Text;
  int32_t m_X = 0;  // screen pixels from the left edge
  int32_t m_Y = 0;  // relative to the bottom edge (negative above it)
  int32_t m_Lifetime = 0;
  int32_t m_PendingMove = 0;  // pixels still to move down
  int32_t m_Picture = 0;
};

class CActionSituation : public CObject {
  KORVANTH_DECLARE_SERIAL(CActionSituation)

 public:
  // Empty rows, then Reset.
  CActionSituation();
  ~CActionSituation() override = default;

  // Last event position (0, 0), every row removed.
  void Reset();
  // Posts an event (AnnouncementEvent) for this list's player: x, y in map pixels or -1 for
  // none. Nothing while the tutorial runs; an event outside 1..24 only stores the position.
  void Announce(int event, int x, int y, int player);
  // Ticks every row, removing finished ones; every frame from the local control.
  void Update();
  // The local player's rows in the scene: registered, then drawn into the back buffer.
  void MarkDirty();
  void Draw();
  // False while no row is shown; otherwise the last event position and true.
  bool GetLastEventPos(int* x, int* y) const;
  // The list record: position, count and the rows newest first. A magic word other than
  // kActionSituationMagic raises CArchiveException::badIndex.
  void Serialize(CArchive& ar) override;

  // Fields, in their order.
  int32_t m_LastEventX = 0, m_LastEventY = 0;  // map pixels
  CArray<CActionSituationRow> m_Rows;          // newest at index 0
};

extern CActionSituation g_ActionSituation[3];
