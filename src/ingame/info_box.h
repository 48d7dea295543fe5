// The info box inside the side panel's info frame: an opening animation, then an animated
// picture of the selected building or of the hovered production row's kind with its Chinese
// description typed out character by character, or "No Info Available" for a locked row.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

struct SpriteFrame;

// States of the box.
enum InfoBoxState : int {
  kInfoClosed = 0,
  kInfoSlidingIn = 1,
  kInfoOpening = 2,
  kInfoNoInfo = 3,
  kInfoStatistics = 4,  // no transition enters it
  kInfoDescription = 5,
  kInfoSlidingOut = 6,
};

// Sources of the description.
enum InfoBoxSource : int {
  kInfoSourceNone = 0,    // "No Info Available"
  kInfoSourceObject = 1,  // the shown building
  kInfoSourceKind = 2,    // a hovered row's kind
};

// Entries of CInfoBox::m_Texts.
enum InfoBoxText : int {
  kInfoTextNoInfo = 0,
  kInfoTextName = 1,
  kInfoTextType = 2,
  kInfoTextShell = 3,  // SHELL or BLAST
  kInfoTextOffence = 4,
  kInfoTextDefence = 5,
  kInfoTextScope = 6,
  kInfoTextSpeed = 7,
  kInfoTextSpare = 8,
  kInfoTextDescription = 9,
  kInfoTextCount = 10,
};

constexpr int kInfoVisibleLines = 40;
constexpr int kInfoLineRanges = 60;
constexpr int kInfoPictureFrames = 40;

class CInfoBox : public CObject {
 public:
  // Constructs the strings, then SetMode(kInfoClosed).
  CInfoBox();
  ~CInfoBox() override = default;

  // Enters a state (InfoBoxState) with its animation, typing and sounds.
  void SetMode(int state);
  // Loads the object picture of the building's kind; an id that names no building leaves the
  // box without an object.
  void ShowObject(ObjectId id);
  // Sets the description source (InfoBoxSource) and the texts for the kind; restarts the
  // opening animation when the box is open.
  void Describe(int source, int kind);
  // The side panel's hover report on every hit test: the row under the pointer (-1 none), the
  // hovered id (1000 + kind for an upgrade icon) and whether the row is locked.
  void ShowKind(int row, int id, uint8_t dimmed);
  // Once per frame for the frame's ticks: typing, box and picture animations.
  void Tick();
  // Draws the box at the info frame's screen position: sprites into the back buffer (locking
  // it), texts through its device context.
  void Draw(int x, int y);
  // While open, registers the rectangle (x - 65, y + 74, 130, 17).
  void AddDirtyRect(int x, int y);
  // Fills the line table from the description, lines at most 105 pixels wide in
  // g_FontSimFang14, never splitting a two-byte character.
  void WrapDescription();

  // Fields, in their order.
  int32_t m_BoxFrame = 0, m_BoxFrameCount = 1, m_BoxCountdown = 0, m_BoxDelay = 800;
  int32_t m_PictureFrame = 0, m_PictureFrameCount = 1, m_PictureCountdown = 0, m_PictureDelay = 800;
  int32_t m_State = kInfoClosed;
  int32_t m_OpeningCycles = 0;
  int32_t m_Typed = 0, m_TextLength = 0, m_TypingCountdown = 0, m_TypingDelay = 0;  // bytes
  uint8_t m_ScanStarted = 0;  // the statistics page's scan
  int32_t m_ScanPercent = 0, m_ScanCountdown = 0, m_ScanDelay = 0;
  ObjectId m_ShownObject = 0;  // the building whose picture is the object picture
  int32_t m_HoveredRow = -1;
  int32_t m_DescriptionSource = kInfoSourceNone;
  CString m_Texts[kInfoTextCount];
  CString m_VisibleLines[kInfoVisibleLines];     // the first five hold the shown lines
  int32_t m_LineTable[kInfoLineRanges][2] = {};  // start and end byte of each wrapped line
  int32_t m_FirstVisibleLine = 0;

 private:
  // State 5's text: scrolls when the typing passes the fourth visible line, then draws the
  // typed part of four lines through the back buffer's device context.
  void DrawDescription(int x, int y);
};

// Shared by the boxes of all panels: the picture offset of the last kind looked up
// (GetInfoBoxPicture sets it), the kinds whose pictures are loaded (-1 none) and the two
// pictures with the buffers of their files.
extern int32_t g_InfoPictureOffset;
extern int32_t g_InfoObjectPictureKind;
extern int32_t g_InfoRowPictureKind;
extern SpriteFrame* g_InfoObjectPicture[kInfoPictureFrames];
extern SpriteFrame* g_InfoRowPicture[kInfoPictureFrames];
extern void* g_InfoObjectPictureBuffer;
extern void* g_InfoRowPictureBuffer;
// Frees both pictures (at shutdown); the next ShowObject or ShowKind reads them again.
void ReleaseInfoBoxPictures();
