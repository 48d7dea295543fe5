// The small text overlays of play: the message lines at the top centre, the chat line the local
// player types in, the text entry shared by every typed text of the game, the frame-rate
// display, the keyboard-help box and the level-1 fighter hint. The drawing members are
// CGameFrame's (app/game_frame.h): DrawMessages, DrawCountdown, DrawFps, DrawMission1Hints,
// DrawMission6Hint, DrawShortcutHelp, their Mark...Dirty partners, and OnChar.
#pragma once

#include <cstdint>

#include "platform/classlib/collections.h"

// Message lines, newest at index 0; the first character is the colour digit: "1" written on
// player 0's machine, "2" on player 1's.
extern CStringArray g_MessageTexts;
// Remaining lifetime of each message line in ticks, parallel to g_MessageTexts.
extern CArray<int32_t> g_MessageTimes;
constexpr int kMessageLifetime = 720;
// Line 0 is being edited; the lines behind it were finished with Enter or Esc (newest at 1).
extern CStringArray g_TextInputLines;
// Every character code received while text entry is on.
extern CArray<int32_t> g_TextInputChars;
extern uint8_t g_TextEntryActive;
extern uint8_t g_ChatLineOpen;
extern uint8_t g_ShowShortcutHelp;  // flipped by F1, cleared by NewGame
extern uint8_t g_ShowFps;           // set by a chat phrase, never cleared
// The level-1 fighter hint: 0 not yet shown, 1 shown, 2 done; for the whole run.
extern int32_t g_HintState;

// Byte index at which the last character of a GB2312 text starts (-1 for an empty text): a
// two-byte character is removed and measured whole, never half of it.
int LastCharStart(const CString& text);

// Adds a message line at the front with kMessageLifetime: the chat send and a text received
// from the network peer. A text longer than kMaxMessageBytes keeps its first bytes, ending on
// a whole character.
void AddMessage(const CString& text);
constexpr int kMaxMessageBytes = 255;
// Once per frame from the world tick: each line's lifetime drops by the frame's ticks; a line
// below 0 is removed from both lists.
void AgeMessages();
