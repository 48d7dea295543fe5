// Runs a parsed script on the headless game in a data folder and writes what it shows into an
// output folder: boxes.log (every message box: frame, caption, text, answer), state.log (one
// line per `state` command, see support/world_state.h) and NAME.png for every `shot`.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "script/script_commands.h"

namespace harness {
class GameHarness;
}
namespace platform {
class SessionService;
}

namespace script {

// Exit statuses of korvanth-script.
constexpr int kExitDone = 0;       // the script ran to its end
constexpr int kExitFailed = 1;     // the game failed to start, a level did not start, the game
                                   // ended before a command that needs it, or output failed
constexpr int kExitBadScript = 2;  // bad arguments, an unknown command or a bad argument

class ScriptRunner {
 public:
  // Both folders must exist; the output files are created (emptied) at once.
  ScriptRunner(const std::string& dataDir, const std::string& outDir);
  ~ScriptRunner();

  // Checks what only the data folder can tell (every `level` has a script); kExitBadScript
  // with *message when a command cannot run on this data.
  int Check(const std::vector<Command>& commands, std::string* message);
  // Starts the game and runs the commands; the exit status with *message when not done.
  int Run(const std::vector<Command>& commands, std::string* message);

  // The script of level n in the data folder: "data\levels\mNN.edt" (empty netPath), or the
  // ".net" script whose header names level n (first by name); false when there is none.
  bool FindLevel(int level, std::string* netPath) const;

 private:
  int Execute(const Command& c, std::string* message);
  bool Frames(int count, int ticks);
  void MoveMouseTo(int x, int y);
  bool WriteShot(const std::string& name, std::string* message);
  void LogBox(int frame, const std::string& caption, const std::string& text, int answer);

  // Runs frames of one tick until the condition holds; false when `limit` did not suffice or
  // the game ended.
  template <class Condition>
  bool WaitFor(int limit, Condition done);
  std::string UnitsLine(int frame) const;

  std::string dataDir_, outDir_;
  // The sockets' session service (session sockets); it outlives the game's sessions.
  std::unique_ptr<platform::SessionService> sockets_;
  std::unique_ptr<harness::GameHarness> game_;
  int paceMs_ = 0;
  std::ofstream boxes_, states_;
  int pendingAnswer_ = 0;  // 0: the box's default
  int mouseX_ = 0, mouseY_ = 0;
  int mousePlayer_ = 0;  // whose cursor mouseX_ and mouseY_ follow
  bool ended_ = false;
  bool stalled_ = false;
};

// korvanth-script DATADIR SCRIPT OUTDIR; returns the exit status, messages go to stderr.
int RunScriptMain(int argc, char** argv);

}  // namespace script
