// The two interactive phases of the campaign screen: the map with its territories and typed
// header lines, and the briefing text with the marker, the opening boxes and the typing.
#include <algorithm>
#include <cstdlib>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/screen_prims.h"
#include "display/sprite_font.h"
#include "display/sprites.h"
#include "frontend/menu_briefing.h"
#include "ingame/control.h"
#include "platform/input/dik.h"
#include "saves/passed_levels.h"
#include "sound/audio.h"

namespace {

// Sounds 42 and 43 tick along with the typing through TypingSound. The other four play once per
// briefing through PlayOnce, each tied to one of the flags below.
constexpr int kSfxLocation = 41, kSfxTypeText = 42, kSfxTypeMap = 43, kSfxDescBox = 44,
              kSfxGoalBox = 45, kSfxPoint = 46;
// Indices into m_SoundFlags, so they must stay below kSoundFlags (10). The numbers are not the
// playing order: RunText raises the point flag before the location flag.
constexpr int kFlagLocation = 0, kFlagDescBox = 1, kFlagGoalBox = 2, kFlagPoint = 3;
// Frame numbers in m_Buttons; each hover frame is its normal frame plus 2.
constexpr int kFrameStart = 0, kFrameBack = 1, kFrameStartHover = 2, kFrameBackHover = 3;
// Marker frames 0 to 39 advance every 2 ticks, so the marker takes 78 ticks, and frame 39 then
// stays up for the rest of the phase.
constexpr int kMarkerFrames = 40;
constexpr int kCursorFont = 11;

const CControl& Control() {
  return MenuControl();
}

// Buttons and territories are drawn with their hot spot at the screen centre, so the test uses
// that same point. Moving the drawing without this would separate the picture from its clickable
// shape.
bool Hit(const SpriteFrame* frame) {
  return SpriteHitTest(Control().m_CursorX, Control().m_CursorY, g_ScreenWidth / 2,
                       g_ScreenHeight / 2, frame);
}

// Green starts at bit 5 in both pixel formats, but has 6 bits in 565 and 5 in 555, so the caller
// gives the strength on both scales. Green(15, 31) yields 31 << 5 = 992 in 565 and 15 << 5 = 480
// in 555, about half strength either way.
uint16_t Green(int of31, int of63) {
  return static_cast<uint16_t>((g_PixelFormat == kPixelFormat565 ? of63 : of31) << 5);
}

// Three additive lines across the whole screen around column x (vertical) or row y.
void EdgeColumns(int x, uint16_t middle, uint16_t outer, int pitch, uint16_t* pixels) {
  for (int d = -1; d <= 1; ++d)
    DrawLineAdditive(x + d, -1, x + d, g_ScreenHeight - 1, d == 0 ? middle : outer, pitch, pixels);
}
void EdgeRows(int y, uint16_t middle, uint16_t outer, int pitch, uint16_t* pixels) {
  for (int d = -1; d <= 1; ++d)
    DrawLineAdditive(-1, y + d, g_ScreenWidth - 1, y + d, d == 0 ? middle : outer, pitch, pixels);
}

// White text over two black copies offset by one pixel up-left and down-right.
void ShadowedText(int x, int y, const char* text, int length) {
  // The black copies must come first, since the white text has to cover them where they overlap.
  DrawBackText(g_FontSimFang18, x - 1, y - 1, text, length, platform::RGB(0, 0, 0));
  DrawBackText(g_FontSimFang18, x + 1, y + 1, text, length, platform::RGB(0, 0, 0));
  DrawBackText(g_FontSimFang18, x, y, text, length, platform::RGB(255, 255, 255));
}

// Takes its own lock for the sprite text, so call it outside a DrawLocked block, as both typing
// methods do.
void TypingCursor(int x, int y) {
  DrawLocked([&](int pitch, uint16_t* pixels) {
    DrawSpriteText(x, y, "|", 0, pitch, pixels, kCursorFont, 255, 255, 255, kTextSolid, 0);
  });
}

}  // namespace

// Several calls in one frame share the accumulator, and each adds the frame's steps. The clamp
// keeps a slow frame from building up a queue of sounds: with 3 stored and 10 steps, one sound
// plays and 9 remain, which the next call cuts to 4. A call plays at most one sound.
void CMenuBriefing::TypingSound(int sound) {
  m_TypingAccumulator = std::min<uint32_t>(m_TypingAccumulator, 4);
  m_TypingAccumulator += static_cast<uint32_t>(g_StepsThisFrame);
  if (m_TypingAccumulator >= 4) {
    m_TypingAccumulator -= 4;
    g_Audio.PlaySfx(sound, -1, -1, false, false);
  }
}

// Enter clears the flags for a new briefing but sets them all when coming from a running game,
// which silences these sounds there.
void CMenuBriefing::PlayOnce(int flag, int sound) {
  if (m_SoundFlags[flag]) return;
  m_SoundFlags[flag] = 1;
  g_Audio.PlaySfx(sound, -1, -1, false, false);
}

// Both lines type at the same time, each clamping the byte count to its own length. RunMap passes
// its ticks, one byte per tick; RunText passes a huge number to show both lines complete, without
// cursor or sound.
void CMenuBriefing::DrawHeaderLines(int bytes) {
  const int typingSound = m_Phase == kMap ? kSfxTypeMap : kSfxTypeText;
  struct Line {
    const CString& text;
    int y;
    bool shadowed;
  } lines[] = {{m_Header, 90, false}, {m_BaseLine, 110, true}};
  for (const Line& line : lines) {
    const int length = line.text.GetLength();
    const int shown = std::clamp(bytes, 0, length);
    // Centred by the width of the whole line, not of the typed part, so the text does not slide
    // while it grows.
    const int x = g_ScreenWidth / 2 - MeasureText(g_FontSimFang18, line.text.c_str(), length) / 2;
    if (line.shadowed)
      ShadowedText(x, line.y, line.text.c_str(), shown);
    else
      DrawBackText(g_FontSimFang18, x, line.y, line.text.c_str(), shown,
                   platform::RGB(255, 255, 255));
    if (shown < length) {
      TypingCursor(x + MeasureText(g_FontSimFang18, line.text.c_str(), shown), line.y + 10);
      TypingSound(typingSound);
    }
  }
}

// Draws the map overlay and turns the hovered territory into the selected mission. A false return
// makes Run call Leave.
bool CMenuBriefing::RunMap() {
  m_WorkTicks = m_PhaseTicks;
  const CControl& control = Control();
  const SpriteFrame* back = m_Buttons.Frame(kFrameBack);
  const bool backHovered = Hit(back);
  int hovered = -1;
  bool leave = false;
  DrawLocked([&](int pitch, uint16_t* pixels) {
    DrawScreenSpriteAdditive(g_ScreenWidth / 2, g_ScreenHeight / 2,
                             m_Buttons.Frame(backHovered ? kFrameBackHover : kFrameBack), pitch,
                             pixels);
    if ((backHovered && control.m_LeftPressed) || EscapePressed()) {
      // The state must be set before returning false, because Leave reads it to tell a return to
      // the main menu from a mission start.
      SetGameState(kStateMainMenu);
      leave = true;
      // This only ends the lambda; the leave flag carries the decision out to the method.
      return;
    }
    for (int t = 1; t <= kMissions; ++t) {
      const SpriteFrame* land = LandFrame(t);
      const uint8_t state = g_PassedLevels.GetState(t);
      // The lowest-numbered territory under the cursor wins. Later ones that overlap it fall
      // through to the blinking branch.
      if (hovered == -1 && Hit(land)) {
        hovered = t;
        DrawScreenSpriteAdditive(g_ScreenWidth / 2, g_ScreenHeight / 2, land, pitch, pixels);
        // A locked territory lights up under the cursor but ignores the click. The phase changes
        // at once, yet the text is first drawn in the next frame.
        if (control.m_LeftPressed && state != CPassedLevels::kLocked) {
          m_PhaseTicks = 0;
          m_Phase = kText;
        }
      } else if (state == CPassedLevels::kOpen && g_GameTime.tick <= 30) {
        // Open territories blink once a second.
        DrawScreenSpriteAdditive(g_ScreenWidth / 2, g_ScreenHeight / 2, land, pitch, pixels);
      }
    }
  });
  if (leave) return false;
  // A new hover, or none (-1), reloads the texts and restarts the header typing from its first
  // byte. This also runs in the frame of a click, so the briefing opens with the clicked mission's
  // texts and layout.
  if (hovered != m_SelectedMission) {
    m_SelectedMission = hovered;
    SelectMission(hovered);
    m_PhaseTicks = m_WorkTicks = 0;
  }
  if (m_SelectedMission != -1) DrawHeaderLines(m_WorkTicks);
  return true;
}

// Spends the tick budget line by line. With 50 ticks and lines of 20 and 30 bytes, the first line
// takes 40 ticks and the second shows 5 bytes with the last 10. Typing stops at the first
// incomplete line, and an end offset of 0 closes the table.
int CMenuBriefing::TypeLines(const CString& text, const int32_t* starts, const int32_t* ends, int x,
                             int y, int* u) {
  int shownBytes = 0;
  for (int k = 0; k < kLineTable && ends[k] != 0; ++k) {
    const int length = ends[k] - starts[k];
    const int bytes = std::clamp(*u / 2, 0, length);
    *u -= 2 * bytes;
    shownBytes += bytes;
    const char* line = text.c_str() + starts[k];
    ShadowedText(x, y + 20 * k, line, bytes);
    if (bytes < length) {
      TypingSound(kSfxTypeText);
      TypingCursor(x + MeasureText(g_FontSimFang18, line, bytes), y + 20 * k + 9);
      // The second call adds the frame's steps again, so at one step per frame a sound comes every
      // 2 frames instead of every 4.
      TypingSound(kSfxTypeText);
      break;
    }
  }
  return shownBytes;
}

// Rebuilds the whole animation each frame from m_PhaseTicks. The local u is a budget that marker,
// description box, description, goal box and goal spend in turn; a stage starts only on what the
// earlier ones leave. Nothing is stored between frames except the sound flags, so a large tick
// count shows the finished briefing at once.
bool CMenuBriefing::RunText() {
  const CControl& control = Control();
  if (m_FromGame && (KeyPressed(platform::DIK_F2) || EscapePressed() || control.m_LeftPressed))
    return false;
  int u = m_PhaseTicks;
  m_Shown = Shown();
  const int cx = g_ScreenWidth / 2, cy = g_ScreenHeight / 2;
  const int mission = m_ShownMission;

  PlayOnce(kFlagPoint, kSfxPoint);
  DrawLocked([&](int pitch, uint16_t* pixels) {
    if (mission >= 1 && mission <= kMissions)
      DrawScreenSprite(cx, cy, m_LandsPoints.Frame(mission - 1), pitch, pixels);
  });
  DrawHeaderLines(1 << 30);

  PlayOnce(kFlagLocation, kSfxLocation);
  const int e = std::min(u / 2, kMarkerFrames - 1);
  m_Shown.markerFrame = e;
  // Below frame 39 only 0 or 1 tick is left, so neither the buttons nor the boxes can appear
  // before the marker has finished.
  u -= 2 * e;
  bool leave = false;
  DrawLocked([&](int pitch, uint16_t* pixels) {
    const SpriteFrame* marker = m_Marker.Frame(e);
    DrawScreenSpriteAdditive(m_MarkerX, m_MarkerY, marker, pitch, pixels);
    // The second additive pass over the same pixels makes the marker brighter.
    DrawScreenSpriteAdditive(m_MarkerX, m_MarkerY, marker, pitch, pixels);
    // From a running game there are no buttons; a click has already closed the screen above.
    if (m_FromGame || u <= 2) return;
    const bool startHovered = Hit(m_Buttons.Frame(kFrameStart));
    const bool backHovered = Hit(m_Buttons.Frame(kFrameBack));
    DrawScreenSpriteAdditive(cx, cy, m_Buttons.Frame(startHovered ? kFrameStartHover : kFrameStart),
                             pitch, pixels);
    DrawScreenSpriteAdditive(cx, cy, m_Buttons.Frame(backHovered ? kFrameBackHover : kFrameBack),
                             pitch, pixels);
    if (!control.m_LeftPressed) return;
    // The rest of this frame is still drawn as text. Since m_PhaseTicks is not reset here, the
    // header on the map stands fully typed until another territory is hovered.
    if (backHovered)
      m_Phase = kMap;
    else if (startHovered)
      leave = true;
  });
  if (leave) return false;

  if (u > 2) {
    u -= 2;
    PlayOnce(kFlagDescBox, kSfxDescBox);
    const int px = m_MarkerX, py = m_MarkerY;
    // The box grows from the marker by 8 pixels a tick sideways and 4 up and down until each side
    // meets its limit. With the marker at (300, 250), limits 93, 152, 535, 377 and u = 60, the box
    // is fully open; the slowest side, the bottom, costs 127 / 4 = 31 ticks and leaves 29, enough
    // for 14 bytes of text.
    const int left = std::max(px - 8 * u, m_DescLeft), right = std::min(px + 8 * u, m_DescRight);
    const int top = std::max(py - 4 * u, m_DescTop), bottom = std::min(py + 4 * u, m_DescBottom);
    u -= std::max({std::abs(px - left) / 8, std::abs(px - right) / 8, std::abs(py - top) / 4,
                   std::abs(py - bottom) / 4});
    m_Shown.descLeft = left;
    m_Shown.descTop = top;
    m_Shown.descRight = right;
    m_Shown.descBottom = bottom;
    DrawLocked([&](int pitch, uint16_t* pixels) {
      DarkenRect(left, top, right, bottom, pitch, pixels, 0);
      const uint16_t middle = Green(15, 31), outer = Green(8, 16);
      EdgeColumns(left, middle, outer, pitch, pixels);
      EdgeColumns(right, middle, outer, pitch, pixels);
      EdgeRows(top, middle, outer, pitch, pixels);
      EdgeRows(bottom, middle, outer, pitch, pixels);
    });
    // The text types once the box stands open.
    if (u >= 0) {
      m_Shown.descriptionBytes =
          TypeLines(m_Description, m_DescStarts, m_DescEnds, m_DescLeft + 20, m_DescTop + 20, &u);
      // Wrapped lines join without gaps, so their byte counts add up to the text length exactly
      // when all is typed. An empty description passes straight away. More than 15 spare ticks are
      // needed as a pause before the goal box.
      if (m_Shown.descriptionBytes == m_Description.GetLength() && u > 15) {
        u -= 15;
        PlayOnce(kFlagGoalBox, kSfxGoalBox);
        const int gy = m_GoalCentreY;
        // The goal box opens at full width, 2 pixels a tick up and down from its centre line. For
        // a box from 407 to 467 that takes 15 ticks.
        const int top2 = std::max(gy - 2 * u, m_GoalTop),
                  bottom2 = std::min(gy + 2 * u, m_GoalBottom);
        u -= std::max(std::abs(gy - top2) / 2, std::abs(gy - bottom2) / 2);
        m_Shown.goalTop = top2;
        m_Shown.goalBottom = bottom2;
        DrawLocked([&](int pitch, uint16_t* pixels) {
          DarkenRect(m_GoalLeft, top2, m_GoalRight, bottom2, pitch, pixels, 0);
          EdgeRows(top2, Green(15, 31), Green(8, 16), pitch, pixels);
          EdgeRows(bottom2, Green(24, 49), Green(16, 32), pitch, pixels);
        });
        if (u >= 0)
          m_Shown.goalBytes =
              TypeLines(m_Goal, m_GoalStarts, m_GoalEnds, m_GoalLeft + 20, m_GoalTop + 10, &u);
      }
    }
  }
  // Back on the map: the next briefing plays its sounds again.
  if (m_Phase == kMap) std::fill(std::begin(m_SoundFlags), std::end(m_SoundFlags), 0);
  return true;
}
