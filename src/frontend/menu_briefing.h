// The campaign map and the briefing (states 25 from the main menu, 26 from a running game with
// F2, 27 for a restart from the escape menu): the 22 territories coloured by the campaign
// progress, the typed header lines, and the briefing with its marker, the opening boxes and
// the typed description and goal.
#pragma once

#include <cstdint>

#include "frontend/menu_common.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

class CMenuBriefing : public CObject {
  KORVANTH_DECLARE_SERIAL(CMenuBriefing)

 public:
  static constexpr int kMissions = 22;
  static constexpr int kLineTable = 50;
  static constexpr int kSoundFlags = 10;
  enum Phase : int { kIntroVideo = 0, kIntroDone = 1, kFromGameSetUp = 2, kMap = 3, kText = 4 };
  enum Mode : int { kFromMenu = 0, kFromGame = 1, kRestart = 2 };

  CMenuBriefing();

  // Sets the screen up for the mode; the mission is the state parameter. Always true.
  bool Enter(int mode);
  // The four texts of the mission (the no-data header for a locked mission or a number outside
  // 1..22) and the layout of the boxes.
  void SelectMission(int mission);
  // One frame; always true.
  bool Run();
  // One frame of the map or of the briefing text; false when the screen is to be left.
  bool RunMap();
  bool RunText();
  // Frees the clip, the picture and the sprite files.
  void Release();

  int32_t m_Phase = kIntroVideo;
  CString m_Header, m_BaseLine, m_Description, m_Goal;
  int32_t m_DescStarts[kLineTable] = {}, m_DescEnds[kLineTable] = {};
  int32_t m_GoalStarts[kLineTable] = {}, m_GoalEnds[kLineTable] = {};
  int32_t m_PhaseTicks = 0;
  int32_t m_WorkTicks = 0;
  int32_t m_ScreenTicks = 0;
  int32_t m_MarkerX = 0, m_MarkerY = 0;
  int32_t m_DescLeft = 0, m_DescTop = 0, m_DescRight = 0, m_DescBottom = 0;
  int32_t m_GoalCentreX = 0, m_GoalCentreY = 0;
  int32_t m_GoalLeft = 0, m_GoalTop = 0, m_GoalRight = 0, m_GoalBottom = 0;
  uint8_t m_FromGame = 0;
  // The first four: sounds 41, 44, 45 and 46 played in this text phase.
  uint8_t m_SoundFlags[kSoundFlags] = {};
  uint32_t m_TypingAccumulator = 0;
  int32_t m_SelectedMission = -1;

  // What the last frame of the text phase showed: the opening description box, the goal box,
  // and how many bytes of the description and of the goal were typed.
  struct Shown {
    int descLeft = 0, descTop = 0, descRight = 0, descBottom = 0;
    int goalTop = 0, goalBottom = 0;
    int descriptionBytes = 0, goalBytes = 0;
    int markerFrame = -1;
  } m_Shown;

  platform::Surface* m_Picture = nullptr;
  MenuSprites m_Marker;
  MenuSprites m_LandsBlue;
  MenuSprites m_LandsRed;
  MenuSprites m_LandsPoints;
  MenuSprites m_Buttons;

 private:
  // Steps the typing sound: one sound every 4 ticks per call and frame.
  void TypingSound(int sound);
  // Plays the sound once per text phase, flag i marking it played.
  void PlayOnce(int flag, int sound);
  // The territory t's land frame in its progress colour.
  const SpriteFrame* LandFrame(int t) const;
  void PaintTerritories();
  // The header and the base line, their first `bytes` bytes, with the typing cursor and sound
  // while a line is incomplete.
  void DrawHeaderLines(int bytes);
  // Types the lines of a text from (x, y), one byte per 2 ticks of u; returns the bytes shown
  // and takes their ticks from u.
  int TypeLines(const CString& text, const int32_t* starts, const int32_t* ends, int x, int y,
                int* u);
  // The state that follows the screen, with the music and the mouse-thread gate.
  void Leave();
  int m_ShownMission = -1;
};

extern CMenuBriefing g_MenuBriefing;
// Cleared for the rest of the run when the briefing clip cannot be restarted.
extern uint8_t g_BriefingClipLoops;

// Splits a GB2312 text into lines no wider than `width` pixels in the briefing font
// (g_FontSimFang18): starts[i] and ends[i] are byte offsets; the entry after the last line
// has end 0. A two-byte character is never split. At most `capacity` lines: the last one takes
// the rest of the text.
void WrapTextByWidth(const CString& text, int32_t* starts, int32_t* ends, int width,
                     int capacity = CMenuBriefing::kLineTable);
