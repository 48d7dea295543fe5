// The info box: states, pictures, descriptions, typing and drawing.
#include "ingame/info_box.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/game_clock.h"
#include "battlefield/buildings/building.h"
#include "battlefield/registry/registry.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/save_under.h"
#include "display/sprite_font.h"
#include "display/sprite_sets.h"
#include "display/sprites.h"
#include "frontend/menu_common.h"
#include "ingame/name_tables.h"
#include "sound/audio.h"

namespace {

constexpr char kNoInfoText[] = "No Info Available";
constexpr int kSoundOpen = 51, kSoundClose = 52;
// Widest description line in pixels of g_FontSimFang14.
constexpr int kWrapWidth = 105;
// One line more is taken into m_VisibleLines than is drawn.
constexpr int kLinesTaken = 5, kLinesDrawn = 4, kLineHeight = 13;
// The typing of the no-info text runs this many steps past its end.
constexpr int kNoInfoTail = 4;

void PlaySound(int slot) {
  g_Audio.PlaySfx(slot, -1, -1, false, false);
}

const SpriteFrame* BoxFrame(int index) {
  return SpriteSetFrame("extras\\infobox", index);
}

// Frame pointers are cleared along with the buffer so that none outlives it. A second call does no
// harm, as freeing null does nothing.
void ReleasePicture(SpriteFrame** frames, void** buffer) {
  std::fill(frames, frames + kInfoPictureFrames, nullptr);
  std::free(*buffer);
  *buffer = nullptr;
}

// Remembers the kind, drops the old picture and reads the kind's one, if it has a picture.
void LoadPicture(int kind, int32_t* loadedKind, SpriteFrame** frames, void** buffer) {
  *loadedKind = kind;
  // The kind is recorded before anything is read, so a kind without a picture also counts as
  // loaded and is not looked up again by callers that compare kinds.
  ReleasePicture(frames, buffer);
  const char* path = GetInfoBoxPicture(kind);
  if (*path)
    LoadSpriteFile(CString("sprites2\\infobox\\") + path, frames, kInfoPictureFrames, buffer);
}

// A sprite by its hot spot at a screen point: the world blitters take the view origin off.
void DrawAt(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels) {
  // Adding the origin here cancels that subtraction, so x and y stay screen coordinates.
  DrawSprite(x + g_ViewX, y + g_ViewY, 0, frame, pitch, pixels);
}

// Kinds whose picture runs 16 frames; the others run 32.
bool ShortPicture(int kind) {
  return (kind >= kKindGoldInflux1 && kind <= kKindResearchInflux3) || kind == kKindResearchLab ||
         kind == kKindWalkerFactory;
}

}  // namespace

CInfoBox::CInfoBox() {
  SetMode(kInfoClosed);
}

// Entering a state again restarts its counters, but the slide sounds play only on a real change,
// which is why the previous state is kept.
void CInfoBox::SetMode(int state) {
  const int previous = m_State;
  m_State = state;
  switch (state) {
    case kInfoClosed:
      m_BoxFrame = 0, m_BoxFrameCount = 1, m_BoxCountdown = 0, m_BoxDelay = 800;
      m_PictureFrame = 0, m_PictureFrameCount = 1, m_PictureCountdown = 0, m_PictureDelay = 800;
      m_DescriptionSource = kInfoSourceNone;
      break;
    case kInfoSlidingIn:
      if (previous != kInfoSlidingIn) PlaySound(kSoundOpen);
      break;
    case kInfoOpening:
      m_BoxFrame = 0, m_BoxFrameCount = 6, m_BoxCountdown = 0, m_BoxDelay = 1;
      // The count is tested after it is lowered, so 1 means two passes of the six frames. With
      // delay 1 a frame lasts two steps, and the second wrap comes on step 23.
      m_OpeningCycles = 1;
      break;
    case kInfoNoInfo:
      m_BoxFrame = 0, m_BoxFrameCount = 6, m_BoxCountdown = 0, m_BoxDelay = 8;
      // m_TextLength is not set here: it must already hold what Describe stored for the no-info
      // text.
      m_TypingCountdown = 0, m_TypingDelay = 3, m_Typed = 0;
      break;
    case kInfoDescription:
      // The box animation keeps running as the opening left it.
      m_TypingCountdown = 0, m_TypingDelay = 2, m_Typed = 0;
      m_TextLength = m_Texts[kInfoTextDescription].GetLength();
      // Wrapping reads the description text, so Describe has to store it before this state is
      // entered.
      WrapDescription();
      m_FirstVisibleLine = 0;
      break;
    case kInfoSlidingOut:
      if (previous != kInfoSlidingOut && previous != kInfoClosed) PlaySound(kSoundClose);
      break;
    default:
      break;
  }
}

void CInfoBox::ShowObject(ObjectId id) {
  if (id == m_ShownObject) return;
  m_ShownObject = id;
  const CBuilding* building = FindBuildingById(id);
  if (!building) {
    // Resetting to 0 means a later call with the same unknown id looks it up again instead of
    // returning early.
    m_ShownObject = 0;
    return;
  }
  // Buildings of one kind share the loaded picture, so only a change of kind reads a file.
  if (building->m_Kind == g_InfoObjectPictureKind) return;
  LoadPicture(building->m_Kind, &g_InfoObjectPictureKind, g_InfoObjectPicture,
              &g_InfoObjectPictureBuffer);
}

void CInfoBox::Describe(int source, int kind) {
  m_DescriptionSource = source;
  // Only the states from opening to description restart; a closed or sliding box just takes the
  // new source and texts.
  if (m_State >= kInfoOpening && m_State <= kInfoDescription) SetMode(kInfoOpening);
  if (source == kInfoSourceNone) {
    m_Texts[kInfoTextNoInfo] = kNoInfoText;
    // The text has 17 characters, so typing runs to 21 and the cursor stays four typing steps
    // after the last letter.
    m_TextLength = m_Texts[kInfoTextNoInfo].GetLength() + kNoInfoTail;
    return;
  }
  // The shown building's kind replaces the one passed in, which for this source comes from
  // whatever id the hover reported. If the building is gone, the passed kind stands.
  if (source == kInfoSourceObject)
    if (const CBuilding* building = FindBuildingById(m_ShownObject)) kind = building->m_Kind;
  m_PictureFrame = 99;  // the first step wraps to frame 0
  m_PictureCountdown = 0;
  m_PictureDelay = 6;
  m_PictureFrameCount = ShortPicture(kind) ? 16 : 32;
  // Needed even when the picture is already loaded, because LoadPicture is then skipped and the
  // shared offset would still belong to the last kind looked up.
  GetInfoBoxPicture(kind);  // for its offset
  m_Texts[kInfoTextDescription] = GetInfoBoxDescription(kind);
}

void CInfoBox::ShowKind(int row, int id, uint8_t dimmed) {
  const int kind = id >= 1000 ? id - 1000 : id;  // an upgrade icon stands for its row's kind
  // The hover is reported on every hit test; without this return each report would restart the
  // opening and the typing would never get going.
  if (row == m_HoveredRow) return;
  m_HoveredRow = row;
  if (row == -1) {
    Describe(kInfoSourceObject, kind);
    return;
  }
  if (dimmed) {
    Describe(kInfoSourceNone, kind);
    return;
  }
  Describe(kInfoSourceKind, kind);
  // The row picture is kept apart from the object picture, so leaving the rows brings the
  // building's picture back without a read.
  if (kind != g_InfoRowPictureKind)
    LoadPicture(kind, &g_InfoRowPictureKind, g_InfoRowPicture, &g_InfoRowPictureBuffer);
}

void CInfoBox::Tick() {
  if (m_State == kInfoClosed) return;
  // Each countdown starts at 0 and fires when it drops below 0, so a delay of d acts on the first
  // step and then every d + 1 steps: typing with delay 2 adds a byte every third step.
  for (int step = 0; step < g_StepsThisFrame; ++step) {
    if (m_State == kInfoNoInfo || m_State == kInfoDescription) {
      if (--m_TypingCountdown < 0) {
        m_TypingCountdown = m_TypingDelay;
        if (m_Typed < m_TextLength) ++m_Typed;
      }
    }
    if (--m_BoxCountdown < 0) {
      m_BoxCountdown = m_BoxDelay;
      if (++m_BoxFrame >= m_BoxFrameCount) {
        m_BoxFrame = 0;
        // The opening cycles are lowered only while opening. Typing is handled earlier in the
        // step, so the step that enters the text state types nothing yet.
        if (m_State == kInfoOpening && --m_OpeningCycles < 0)
          SetMode(m_DescriptionSource == kInfoSourceNone ? kInfoNoInfo : kInfoDescription);
      }
    }
    // Runs in every open state, so the picture has already moved on when the description appears:
    // after a full 23-step opening it stands at frame 3.
    if (--m_PictureCountdown < 0) {
      m_PictureCountdown = m_PictureDelay;
      if (++m_PictureFrame >= m_PictureFrameCount) m_PictureFrame = 0;
    }
  }
}

void CInfoBox::Draw(int x, int y) {
  if (m_State == kInfoClosed) return;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  switch (m_State) {
    case kInfoSlidingIn:
    case kInfoSlidingOut:
      DrawAt(x, y, BoxFrame(2), pitch, pixels);
      break;
    case kInfoOpening:
      DrawAt(x, y, BoxFrame(21 + m_BoxFrame), pitch, pixels);
      break;
    case kInfoNoInfo: {
      DrawAt(x, y, BoxFrame(2 + m_BoxFrame), pitch, pixels);
      CString text = m_Texts[kInfoTextNoInfo].Left(std::max(0, m_Typed));
      if (m_Typed < m_TextLength) text += "}";  // the typing cursor
      DrawSpriteText(x - 50, y - 50, text, -3, pitch, pixels, 7, 0, 0, 0, kTextSolid, 0);
      DrawSpriteText(x - 48, y - 50, text, 1, pitch, pixels, 6, 0, 255, 128, kTextAdditive, 0);
      break;
    }
    case kInfoDescription: {
      DrawAt(x, y, BoxFrame(2 + m_BoxFrame), pitch, pixels);
      // The two sources have separate pictures, and the source chosen by Describe decides which
      // one is shown.
      SpriteFrame* const* picture =
          m_DescriptionSource == kInfoSourceObject ? g_InfoObjectPicture : g_InfoRowPicture;
      DrawSpriteAdditive(x + g_ViewX, y + g_InfoPictureOffset + g_ViewY, 0,
                         FrameAt(picture, kInfoPictureFrames, m_PictureFrame), pitch, pixels);
      break;
    }
    default:
      break;
  }
  // The description is written through a device context, so the pixel lock is given up first and
  // taken again for the last sprite, with pitch and pixels fetched anew.
  UnlockBackBuffer();
  if (m_State == kInfoDescription) DrawDescription(x, y);
  if (!LockBackBuffer(&pitch, &pixels)) return;
  // Drawn last in every open state, so it also lies over the text.
  DrawSpriteSubtractHalf(x + g_ViewX, y + g_ViewY, 0, BoxFrame(1), pitch, pixels);
  UnlockBackBuffer();
}

void CInfoBox::DrawDescription(int x, int y) {
  const CString& text = m_Texts[kInfoTextDescription];
  // Typing past the end of the fourth visible line scrolls up by one; the last bytes of the
  // text never do, and an unused range (end 0) never does.
  const int fourth = m_FirstVisibleLine + kLinesDrawn - 1;
  if (m_Typed < m_TextLength - 4 && fourth < kInfoLineRanges) {
    const int end = m_LineTable[fourth][1];
    // At most one line per draw. If the fourth line ends at byte 64 of 100, the view moves down
    // once 64 bytes are typed.
    if (end != 0 && m_Typed >= end) ++m_FirstVisibleLine;
  }
  for (int i = 0; i < kLinesTaken; ++i) {
    const int line = m_FirstVisibleLine + i;
    m_VisibleLines[i] =
        line < kInfoLineRanges
            ? text.Mid(m_LineTable[line][0], m_LineTable[line][1] - m_LineTable[line][0])
            : CString();
  }
  const int first = std::min(m_FirstVisibleLine, kInfoLineRanges - 1);
  // Typed bytes counted from the first visible line. With lines of 14 bytes, a first line starting
  // at 14 and 60 typed, 46 are left: three full lines and 4 bytes of the fourth.
  int left = m_Typed - m_LineTable[first][0];
  for (int i = 0; i < kLinesDrawn; ++i) {
    const CString& line = m_VisibleLines[i];
    const int shown = std::min(left, line.GetLength());
    const int ly = y + 6 + kLineHeight * i;
    if (shown > 0) {
      DrawBackText(g_FontSimFang14, x - 49, ly, line, shown, platform::RGB(0, 0, 0));
      DrawBackText(g_FontSimFang14, x - 47, ly, line, shown, platform::RGB(0, 255, 128));
    }
    left = std::max(0, left - line.GetLength());
  }
}

void CInfoBox::AddDirtyRect(int x, int y) {
  if (m_State != kInfoClosed) SaveRect(x - 65, y + 74, 130, 17);
}

void CInfoBox::WrapDescription() {
  // Unused ranges must end at 0: DrawDescription takes that as the end of the lines, and they
  // yield empty strings.
  std::memset(m_LineTable, 0, sizeof m_LineTable);
  const CString& text = m_Texts[kInfoTextDescription];
  const char* s = text;
  const int length = text.GetLength();
  int line = 0, start = 0;
  for (int i = 0; i < length;) {
    // A lead byte and the byte after it are one character, never split over two lines.
    const int size = platform::IsLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < length ? 2 : 1;
    // The table's last range takes whatever text is left.
    if (i > start && line + 1 < kInfoLineRanges &&
        MeasureText(g_FontSimFang14, s + start, i + size - start) > kWrapWidth) {
      // Ranges are half open, and the character that did not fit starts the next line. If eight
      // two-byte characters measure 112 pixels and seven 98, the first line is bytes 0 to 14.
      // Requiring i > start gives each line at least one character.
      m_LineTable[line][0] = start;
      m_LineTable[line][1] = i;
      ++line;
      start = i;
    }
    i += size;
  }
  // Closes the last line; an empty text leaves the single range 0 to 0.
  m_LineTable[line][0] = start;
  m_LineTable[line][1] = length;
}

void ReleaseInfoBoxPictures() {
  ReleasePicture(g_InfoObjectPicture, &g_InfoObjectPictureBuffer);
  ReleasePicture(g_InfoRowPicture, &g_InfoRowPictureBuffer);
  // Without the reset the kind comparisons would take the freed pictures for loaded and skip
  // reading them.
  g_InfoObjectPictureKind = g_InfoRowPictureKind = -1;
}
