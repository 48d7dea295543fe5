/*
 * Runs the campaign map and briefing screen as a phase machine. The three CGameFrame handlers take
 * the state change, set 640x480 and call Enter once, then read the input and call Run in each
 * frame. Enter picks the first phase and loads the progress and sprites, which SelectMission and
 * PaintTerritories need. Run ends the intro, then repaints picture and clip and passes the frame
 * to RunMap or RunText, both animated by m_PhaseTicks. When one of them returns false, Leave frees
 * the resources and chooses the next game state.
 */
#include "frontend/menu_briefing.h"

#include <algorithm>
#include <cstdlib>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/map/play_map.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/input/mouse_thread.h"
#include "display/video_clip.h"
#include "frontend/briefing_texts.h"
#include "platform/input/dik.h"
#include "platform/text/text.h"
#include "saves/passed_levels.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CMenuBriefing, 1)

uint8_t g_BriefingClipLoops = 1;

namespace {

// Missions count from 1, so mission m reads entry m - 1 in all four tables and their order must
// agree. An entry left out would still compile and leave a null pointer at the end.
const char* const kHeaders[CMenuBriefing::kMissions] = {
    kGbBriefingHeader01, kGbBriefingHeader02, kGbBriefingHeader03, kGbBriefingHeader04,
    kGbBriefingHeader05, kGbBriefingHeader06, kGbBriefingHeader07, kGbBriefingHeader08,
    kGbBriefingHeader09, kGbBriefingHeader10, kGbBriefingHeader11, kGbBriefingHeader12,
    kGbBriefingHeader13, kGbBriefingHeader14, kGbBriefingHeader15, kGbBriefingHeader16,
    kGbBriefingHeader17, kGbBriefingHeader18, kGbBriefingHeader19, kGbBriefingHeader20,
    kGbBriefingHeader21, kGbBriefingHeader22};
const char* const kBaseLines[CMenuBriefing::kMissions] = {
    kGbBriefingBase01, kGbBriefingBase02, kGbBriefingBase03, kGbBriefingBase04, kGbBriefingBase05,
    kGbBriefingBase06, kGbBriefingBase07, kGbBriefingBase08, kGbBriefingBase09, kGbBriefingBase10,
    kGbBriefingBase11, kGbBriefingBase12, kGbBriefingBase13, kGbBriefingBase14, kGbBriefingBase15,
    kGbBriefingBase16, kGbBriefingBase17, kGbBriefingBase18, kGbBriefingBase19, kGbBriefingBase20,
    kGbBriefingBase21, kGbBriefingBase22};
const char* const kDescriptions[CMenuBriefing::kMissions] = {
    kGbBriefingDescription01, kGbBriefingDescription02, kGbBriefingDescription03,
    kGbBriefingDescription04, kGbBriefingDescription05, kGbBriefingDescription06,
    kGbBriefingDescription07, kGbBriefingDescription08, kGbBriefingDescription09,
    kGbBriefingDescription10, kGbBriefingDescription11, kGbBriefingDescription12,
    kGbBriefingDescription13, kGbBriefingDescription14, kGbBriefingDescription15,
    kGbBriefingDescription16, kGbBriefingDescription17, kGbBriefingDescription18,
    kGbBriefingDescription19, kGbBriefingDescription20, kGbBriefingDescription21,
    kGbBriefingDescription22};
const char* const kGoals[CMenuBriefing::kMissions] = {
    kGbBriefingGoal01, kGbBriefingGoal02, kGbBriefingGoal03, kGbBriefingGoal04, kGbBriefingGoal05,
    kGbBriefingGoal06, kGbBriefingGoal07, kGbBriefingGoal08, kGbBriefingGoal09, kGbBriefingGoal10,
    kGbBriefingGoal11, kGbBriefingGoal12, kGbBriefingGoal13, kGbBriefingGoal14, kGbBriefingGoal15,
    kGbBriefingGoal16, kGbBriefingGoal17, kGbBriefingGoal18, kGbBriefingGoal19, kGbBriefingGoal20,
    kGbBriefingGoal21, kGbBriefingGoal22};

constexpr int kDescBoxLeft = 93, kDescBoxTop = 152, kDescBoxRight = 535, kDescBoxBottom = 392;
constexpr int kGoalBoxBottom = 467;
constexpr int kSfxBackToGame = 50;

// Guards the table lookups; -1, the value for no hovered territory, fails here.
bool IsMission(int mission) {
  return mission >= 1 && mission <= CMenuBriefing::kMissions;
}

}  // namespace

CMenuBriefing::CMenuBriefing()
    : m_Marker(50), m_LandsBlue(30), m_LandsRed(30), m_LandsPoints(30), m_Buttons(20) {}

// Breaks greedily between characters, not words. With 10-pixel characters and width 100, a 25-byte
// text gets the ends 10, 20, 25, 0. An empty text gets end 0 in the first entry and so counts as
// no lines. Without the font every width measures 0 and the text stays on one line.
void WrapTextByWidth(const CString& text, int32_t* starts, int32_t* ends, int width, int capacity) {
  if (capacity <= 0) return;
  const char* s = text.c_str();
  const int length = text.GetLength();
  int line = 0;
  starts[0] = 0;
  for (int i = 0; i < length;) {
    // A lead byte at the very end counts as a single byte, so the index cannot step past the text.
    const int size = platform::IsLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < length ? 2 : 1;
    // The last line of the table takes whatever is left.
    if (line + 1 < capacity && i > starts[line] &&
        MeasureText(g_FontSimFang18, s + starts[line], i + size - starts[line]) > width) {
      // The next line starts exactly where this one ends and nothing is trimmed. RunText relies on
      // this when it compares the typed bytes with the text length. The test above lets a line
      // break only after its first character, so no line is empty.
      ends[line] = i;
      starts[++line] = i;
    }
    i += size;
  }
  ends[line] = length;
  // A full table has no room for the closing 0, so readers must also stop at the capacity.
  if (line + 1 < capacity) ends[line + 1] = 0;
}

// Needs the progress and the point sprites loaded, as it reads both. Any mission number is
// accepted; those without data still get a layout.
void CMenuBriefing::SelectMission(int mission) {
  m_ShownMission = mission;
  if (IsMission(mission) && g_PassedLevels.GetState(mission) != CPassedLevels::kLocked) {
    m_Header = kHeaders[mission - 1];
    m_BaseLine = kBaseLines[mission - 1];
    m_Description = kDescriptions[mission - 1];
    m_Goal = kGoals[mission - 1];
  } else {
    m_Header = kGbBriefingNoData;
    // Empty texts wrap to no lines, leaving an empty goal box 20 pixels high.
    m_BaseLine = m_Description = m_Goal = CString();
  }
  // Only a territory with a point frame has a marker point.
  if (const SpriteFrame* point = IsMission(mission) ? m_LandsPoints.Frame(mission - 1) : nullptr) {
    // Screen centre minus hot spot is the frame's top-left corner on the screen; the marker sits 3
    // right and 2 below it. At width 640 and hot spot x 100 that gives 223. Without a point frame
    // the former marker position stays.
    m_MarkerX = g_ScreenWidth / 2 - FrameHotX(point) + 3;
    m_MarkerY = g_ScreenHeight / 2 - FrameHotY(point) + 2;
  }
  m_DescLeft = kDescBoxLeft;
  m_DescTop = kDescBoxTop;
  m_DescRight = kDescBoxRight;
  m_DescBottom = kDescBoxBottom;
  // Wrapping writes just one closing 0, so this clears the offsets a longer earlier text left
  // behind it.
  std::fill(std::begin(m_DescStarts), std::end(m_DescStarts), 0);
  std::fill(std::begin(m_DescEnds), std::end(m_DescEnds), 0);
  std::fill(std::begin(m_GoalStarts), std::end(m_GoalStarts), 0);
  std::fill(std::begin(m_GoalEnds), std::end(m_GoalEnds), 0);
  // 535 - 93 - 50 = 392 pixels. The text starts 20 pixels inside the box, which leaves 30 free on
  // the right.
  const int width = m_DescRight - m_DescLeft - 50;
  WrapTextByWidth(m_Description, m_DescStarts, m_DescEnds, width);
  WrapTextByWidth(m_Goal, m_GoalStarts, m_GoalEnds, width);
  int goalLines = 0;
  while (goalLines < kLineTable && m_GoalEnds[goalLines] != 0) ++goalLines;
  // 20 pixels a line plus 10 above and 10 below. The goal box grows upwards from its fixed bottom:
  // two lines give h = 60, a top of 407 and a centre of 437. The description box then ends at 377,
  // 30 pixels higher, or at 392 for mission 3.
  const int h = 20 * goalLines + 20;
  m_GoalLeft = kDescBoxLeft;
  m_GoalTop = kGoalBoxBottom - h;
  m_GoalRight = kDescBoxRight;
  m_GoalBottom = kGoalBoxBottom;
  m_GoalCentreX = (kDescBoxLeft + kDescBoxRight) / 2;
  m_GoalCentreY = (2 * kGoalBoxBottom - h) / 2;
  // Mission 3's briefing, the longest of all, gets a description box 15 pixels taller.
  m_DescBottom = (mission == 3 ? 452 : 437) - h;
}

// Every state other than locked gets the blue frame; open territories stand out only through
// RunMap's blinking.
const SpriteFrame* CMenuBriefing::LandFrame(int t) const {
  const bool locked = g_PassedLevels.GetState(t) == CPassedLevels::kLocked;
  return (locked ? m_LandsRed : m_LandsBlue).Frame(t - 1);
}

// Paints into the loaded picture once per Enter, so Run shows all the territories with a single
// blit. The colours therefore stay as the progress was on entry.
void CMenuBriefing::PaintTerritories() {
  if (!m_Picture) return;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockSurface(m_Picture, &pitch, &pixels)) return;
  // DrawSprite takes map positions, so a zero view makes (320, 240) the middle of the picture. The
  // view is not restored afterwards.
  g_ViewX = g_ViewY = 0;
  for (int t = 1; t <= kMissions; ++t) {
    DrawSprite(320, 240, 0, LandFrame(t), pitch, pixels);
    DrawSprite(320, 240, 0, m_LandsPoints.Frame(t - 1), pitch, pixels);
  }
  UnlockSurface(m_Picture);
}

bool CMenuBriefing::Enter(int mode) {
  m_SelectedMission = -1;
  // Must come before SelectMission and PaintTerritories, which both ask for territory states.
  g_PassedLevels.Load();
  auto briefingMusic = [] { g_Audio.PlayMusic(LocalRandom(2) == 0 ? "brief.wav" : "brief2.wav"); };
  switch (mode) {
    case kFromGame:
      m_FromGame = 1;
      m_Phase = kFromGameSetUp;
      // Everything shows at once, without the phase sounds.
      m_PhaseTicks = 100000;
      std::fill(std::begin(m_SoundFlags), std::end(m_SoundFlags), 1);
      break;
    case kRestart:
      m_FromGame = 0;
      briefingMusic();
      // A restart skips the set-up phases in which Run opens this clip, so it is opened here.
      g_VideoClip.Open("data\\levels\\mB.sgv", 32, 1);
      EnableMouseThread();
      m_Phase = kText;
      m_PhaseTicks = 0;
      // The map never runs in this mode unless the player goes back to it, so the mission that
      // Leave hands on has to be set here.
      m_SelectedMission = GetStateParam();
      std::fill(std::begin(m_SoundFlags), std::end(m_SoundFlags), 0);
      break;
    default:
      m_FromGame = 0;
      // The mouse thread stays off during the intro; Run enables it when the map begins.
      DisableMouseThread();
      briefingMusic();
      g_VideoClip.Open("data\\levels\\mA.sgv", 0, 0);
      m_Phase = kIntroVideo;
      m_PhaseTicks = m_WorkTicks = 0;
      std::fill(std::begin(m_SoundFlags), std::end(m_SoundFlags), 0);
      break;
  }
  m_ScreenTicks = 0;
  LoadMenuPicture(&m_Picture, "data\\pictures\\briefing.srf");
  // Missing files are not reported: the screen runs with what loaded.
  m_Marker.Load("sprites2\\menu\\briefing");
  m_LandsBlue.Load("sprites2\\menu\\lands_blue");
  m_LandsRed.Load("sprites2\\menu\\lands_red");
  m_LandsPoints.Load("sprites2\\menu\\lands_points");
  m_Buttons.Load("sprites2\\menu\\lands_buttons");
  // Comes after the sprite files, because the marker position is taken from the point frame's hot
  // spot.
  SelectMission(GetStateParam());
  PaintTerritories();
  return true;
}

// May run again when nothing is loaded: the clip, the picture and the sprite sets each accept
// being empty. ReleaseFrontendResources calls it as well.
void CMenuBriefing::Release() {
  g_VideoClip.Close();
  ReleaseMenuPicture(&m_Picture);
  m_Marker.Free();
  m_LandsBlue.Free();
  m_LandsRed.Free();
  m_LandsPoints.Free();
  m_Buttons.Free();
}

void CMenuBriefing::Leave() {
  Release();
  // Only RunMap's way back sets this state beforehand. Otherwise m_FromGame decides between
  // resuming play and starting the selected mission.
  if (GetGameState() == kStateMainMenu) {
    g_Audio.StopMusic();
  } else if (m_FromGame) {
    g_Audio.PlaySfx(kSfxBackToGame, -1, -1, false, false);
    SetGameState(kStatePlay);
  } else {
    SetGameState(kStateMissionVideo);
    SetStateParam(m_SelectedMission);
    g_Audio.StopMusic();
    DisableMouseThread();
  }
}

bool CMenuBriefing::Run() {
  m_ScreenTicks += g_StepsThisFrame;
  // Checked before the phases, so F2 closes the screen even in the set-up frame.
  if (m_FromGame && KeyPressed(platform::DIK_F2)) {
    Leave();
    return true;
  }
  // A click ends the intro only after more than 60 ticks on the screen, Escape at any time.
  if (m_Phase == kIntroVideo && ((LeftClicked() && m_ScreenTicks > 60) || EscapePressed()))
    m_Phase = kIntroDone;
  // Update also returns false when no clip is open, so a missing intro ends in the first frame
  // instead of holding the screen.
  if (m_Phase == kIntroVideo && !g_VideoClip.Update(0)) m_Phase = kIntroDone;
  switch (m_Phase) {
    case kIntroDone:
      if (g_BackBuffer) g_BackBuffer->ColorFill(nullptr, 0xFFFF);
      g_VideoClip.Close();
      [[fallthrough]];
    case kFromGameSetUp:
      // The map or the text starts with the next frame.
      if (g_BriefingClipLoops) g_VideoClip.Open("data\\levels\\mB.sgv", 32, 1);
      if (m_FromGame) {
        m_Phase = kText;
      } else {
        EnableMouseThread();
        m_Phase = kMap;
      }
      break;
    case kMap:
    case kText: {
      // The order matters: the picture wipes the previous frame, the clip goes over it, and the
      // phase draws its sprites and text on top.
      BlitPictureCentred(m_Picture);
      if (g_BriefingClipLoops && !g_VideoClip.Update(0)) {
        g_VideoClip.Close();
        // Reopening and decoding at once keeps the clip's area from staying bare for a frame. Open
        // returns true even for a clip it cannot decode, so Update has to succeed too; if not, the
        // looping is given up instead of being retried every frame.
        if (!g_VideoClip.Open("data\\levels\\mB.sgv", 32, 1) || !g_VideoClip.Update(0))
          g_BriefingClipLoops = 0;
      }
      // The ticks are added after drawing, so a phase that starts at 0 shows its very first step.
      const bool stay = m_Phase == kMap ? RunMap() : RunText();
      if (stay)
        m_PhaseTicks += g_StepsThisFrame;
      else
        Leave();
      break;
    }
    default:
      break;
  }
  return true;
}

bool CGameFrame::RunBriefingCampaign() {
  // TakeStateChange comes first, so the display mode and Enter run only in the first frame of the
  // state. If either fails, the game returns to the main menu.
  if (TakeStateChange() &&
      (!SetDisplayMode(640, 480) || !g_MenuBriefing.Enter(CMenuBriefing::kFromMenu))) {
    SetGameState(kStateMainMenu);
    return true;
  }
  ReadMenuInput(*this);
  return g_MenuBriefing.Run();
}

namespace {

// Unlike the campaign entry, a failed display mode returns false here and leaves the game state as
// it was; only a failed Enter goes to the main menu.
bool RunBriefingFromPlay(CGameFrame& frame, int mode) {
  if (TakeStateChange()) {
    if (!frame.SetDisplayMode(640, 480)) return false;
    if (!g_MenuBriefing.Enter(mode)) {
      SetGameState(kStateMainMenu);
      return true;
    }
    RequestMapRedraw();
  }
  ReadMenuInput(frame);
  return g_MenuBriefing.Run();
}

}  // namespace

bool CGameFrame::RunBriefingFromGame() {
  return RunBriefingFromPlay(*this, CMenuBriefing::kFromGame);
}

bool CGameFrame::RunBriefingRestart() {
  return RunBriefingFromPlay(*this, CMenuBriefing::kRestart);
}
