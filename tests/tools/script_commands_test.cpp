// The korvanth-script command language: what each line means, and the lines it refuses with the
// line number and the reason.
#include "script/script_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/dik.h"
#include "platform/system/winapi.h"

namespace {

using script::Command;
using script::CommandKind;

// The comment and the blank line give no command but still count as lines, so the 24 lines make 22
// commands and command i stands on line i + 3. The line number kept in each command is that of the
// text, not the index.
TEST(ScriptCommands, EveryCommandParsesWithItsArguments) {
  const std::string text =
      "# a comment\n"
      "\n"
      "frames 10\n"
      "  frames 3 0  \r\n"
      "key DIK_ESCAPE down\n"
      "key up up\n"
      "key 0x1C down\n"
      "key dik_1 up\n"
      "char a\n"
      "char enter\n"
      "char 0xB0\n"
      "mouse 320 240\n"
      "click right 5 6\n"
      "drag 1 2 3 4\n"
      "level 23\n"
      "shot menu_1.png\n"
      "state\n"
      "answer no\n"
      "session sockets\n"
      "pace 5\n"
      "wait state 7 300\n"
      "wait peer 40\n"
      "units\n"
      "campaign 10 open\n";
  std::vector<Command> c;
  std::string error;
  ASSERT_TRUE(script::ParseScript(text, &c, &error)) << error;
  // Stops here on a wrong count, because the checks below index c without a test of their own.
  ASSERT_EQ(c.size(), 22u);
  // Compares just the arguments listed, at most four; an empty list checks kind and line alone.
  auto is = [&](size_t i, CommandKind kind, int line, std::vector<int> args) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c[i].kind, kind);
    EXPECT_EQ(c[i].line, line);
    const int got[] = {c[i].a, c[i].b, c[i].c, c[i].d};
    for (size_t k = 0; k < args.size(); ++k) EXPECT_EQ(got[k], args[k]) << "argument " << k;
  };
  // A tick count left out becomes 1, while the explicit 0 on the next line stays 0. That line also
  // shows that indentation, trailing blanks and a carriage return do not matter.
  is(0, CommandKind::kFrames, 3, {10, 1});
  is(1, CommandKind::kFrames, 4, {3, 0});
  // The second argument is 1 for down and 0 for up. Key names work with or without the DIK_ prefix
  // and in either case, or as a number: 0x1C is DIK_RETURN.
  is(2, CommandKind::kKey, 5, {platform::DIK_ESCAPE, 1});
  is(3, CommandKind::kKey, 6, {platform::DIK_UP, 0});
  is(4, CommandKind::kKey, 7, {platform::DIK_RETURN, 1});
  is(5, CommandKind::kKey, 8, {platform::DIK_1, 0});
  is(6, CommandKind::kChar, 9, {'a'});
  is(7, CommandKind::kChar, 10, {13});
  is(8, CommandKind::kChar, 11, {0xB0});
  is(9, CommandKind::kMouse, 12, {320, 240});
  is(10, CommandKind::kClick, 13, {1, 5, 6});
  is(11, CommandKind::kDrag, 14, {1, 2, 3, 4});
  is(12, CommandKind::kLevel, 15, {23});
  is(13, CommandKind::kShot, 16, {});
  // The extension is dropped from the name.
  EXPECT_EQ(c[13].name, "menu_1");
  is(14, CommandKind::kState, 17, {});
  is(15, CommandKind::kAnswer, 18, {platform::IDNO});
  is(16, CommandKind::kSession, 19, {});
  is(17, CommandKind::kPace, 20, {5});
  // The first argument tells the two waits apart, 0 for state and 1 for peer. The frame limit is
  // the third argument in both, so a peer wait leaves the second at 0.
  is(18, CommandKind::kWait, 21, {0, 7, 300});
  is(19, CommandKind::kWait, 22, {1, 0, 40});
  is(20, CommandKind::kUnits, 23, {});
  // Open is 2, the same digit the state line prints for an open level.
  is(21, CommandKind::kCampaign, 24, {10, 2});
}

// Command words must match in case, unlike key names: "Frames" is refused. Territories run from 1
// to 22, so 0 and 23 both fail, although level 23 is accepted above. A shot name may hold no path,
// and ".png" fails because nothing is left once the extension is gone.
TEST(ScriptCommands, BadLinesStopWithTheLineAndTheReason) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"Frames 3", "unknown command 'Frames'"},
      {"frames", "usage: frames N [TICKS]"},
      {"frames -1", "bad frame count '-1'"},
      {"frames 2 1 1", "usage: frames N [TICKS]"},
      {"frames 1 x", "bad tick count 'x'"},
      {"frames 1 6001", "bad tick count '6001'"},
      {"key NOSUCH down", "unknown key 'NOSUCH'"},
      {"key 256 down", "unknown key '256'"},
      {"key A pressed", "key state must be down or up"},
      {"char ab", "bad character 'ab'"},
      {"char 300", "bad character '300'"},
      {"mouse 10", "usage: mouse X Y"},
      {"mouse -1 5", "bad screen coordinate '-1'"},
      {"mouse 5 4096", "bad screen coordinate '4096'"},
      {"click middle 1 1", "button must be left or right"},
      {"drag 1 2 3", "usage: drag X1 Y1 X2 Y2"},
      {"level 31", "bad level number '31'"},
      {"level five", "bad level number 'five'"},
      {"shot ../escape", "bad shot name '../escape'"},
      {"shot a/b", "bad shot name 'a/b'"},
      {"shot .png", "bad shot name '.png'"},
      {"state now", "usage: state"},
      {"answer maybe", "answer must be ok, cancel, yes or no"},
      {"session hub", "session must be sockets"},
      {"pace 1001", "bad pace '1001'"},
      {"wait state 7", "usage: wait state N FRAMES"},
      {"wait peer 0", "bad frame count '0'"},
      {"wait peer", "usage: wait peer FRAMES"},
      {"wait for 7 3", "usage: wait state N FRAMES"},
      {"campaign 0 open", "bad territory '0'"},
      {"campaign 23 open", "bad territory '23'"},
      {"campaign 5 won", "territory state must be locked, passed or open"},
      {"campaign 5", "usage: campaign N locked|passed|open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<Command> commands;
    std::string error;
    // The bad line comes third, after a command and a comment and before a valid command, so the
    // reported number must count the comment, and one bad line must fail the whole script.
    EXPECT_FALSE(script::ParseScript(std::string("frames 1\n# note\n") + c.line + "\nstate\n",
                                     &commands, &error));
    // A search backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
