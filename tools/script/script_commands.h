// The commands of a korvanth-script script: one command a line, words separated by blanks, and
// lines whose first non-blank character is '#' are comments.
//
//   frames N [TICKS]     run N frames with TICKS clock ticks each (1 when left out)
//   key DIK down|up      press or release a key before the next frame: DIK_ESCAPE, ESCAPE
//                        or its code 1 or 0x01 (the digit keys are DIK_0 .. DIK_9)
//   char C               a character message before the next frame (one character, or space,
//                        enter, backspace, escape, tab, or a code 0..255)
//   mouse X Y            move the mouse so that the cursor goes to screen point X Y
//   click left|right X Y move there, press the button for one frame, release it for one frame
//   drag X1 Y1 X2 Y2     move to X1 Y1, press the left button for one frame, move to X2 Y2 for
//                        one frame, release it for one frame (click and drag frames: 1 tick)
//   level N              start level N as the campaign does (the tutorial for 0; a network
//                        level as a single-machine game)
//   shot NAME            the back buffer as OUTDIR/NAME.png
//   state                one line to OUTDIR/state.log
//   save SLOT NAME       save the game into slot 0..99 under the name (the rest of the line), with
//                        the picture of the back buffer as its thumbnail, as the quick save does
//   load SLOT            load slot 0..99 as the load screen does: play (state 7) when it
//                        loaded, the main menu (28) when it failed
//   answer ok|cancel|yes|no  the button that answers the next message box (else its default)
//   campaign N locked|passed|open  sets territory N (1..22) in the progress file, as a player
//                        who won the missions before it would have it
//   session sockets      network sessions over the machine's sockets (UDP finder and ENet) with
//                        the KORVANTH_NET_* settings of the environment, in place of the
//                        in-process hub; for two korvanth-script processes playing one game
//   pace MS              every later frame is followed by MS milliseconds (0..1000) of real time,
//                        so that a peer process keeps up
//   wait state N FRAMES  run frames of one tick until the game state is N; fails after FRAMES
//   wait peer FRAMES     the same until the network lobby has seen the other machine
//   units                one line to OUTDIR/state.log: frame=F units=SIDE:TYPE@X,Y ... (every
//                        ground unit of sides 0 and 1, in table order, pixel positions)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace script {

enum class CommandKind {
  kFrames,
  kKey,
  kChar,
  kMouse,
  kClick,
  kDrag,
  kLevel,
  kShot,
  kState,
  kAnswer,
  kSave,
  kLoad,
  kCampaign,
  kSession,
  kPace,
  kWait,
  kUnits
};

struct Command {
  CommandKind kind = CommandKind::kState;
  int line = 0;  // 1-based line of the script
  // frames: count, ticks; key: code, down; char: code; mouse: x, y; click: right, x, y;
  // drag: x1, y1, x2, y2; level: number; answer: the button (IDOK, IDCANCEL, IDYES, IDNO);
  // save, load: slot; campaign: territory, state (0 locked, 1 passed, 2 open).
  int a = 0, b = 0, c = 0, d = 0;
  std::string name;  // shot; save: the savegame's name
};

// Parses the whole script; false with *error ("line 3: ...") at the first bad line.
bool ParseScript(const std::string& text, std::vector<Command>* commands, std::string* error);

// A key name (with or without "DIK_", any case) or a code 0..255; -1 when unknown.
int KeyCode(const std::string& word);

}  // namespace script
