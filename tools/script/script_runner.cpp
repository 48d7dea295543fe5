/*
 * Drives the headless game from a parsed script and records what it shows. RunScriptMain checks
 * the arguments, parses the script and builds a ScriptRunner; Check then looks for the level files
 * before the game starts, and Run starts it and passes the commands to Execute one by one. Input
 * commands only queue events at the current frame number, and commands that run frames go through
 * Frames, which notes in ended_ when the game is over. Message boxes and stalls come back through
 * hooks that Run installs, and they share pendingAnswer_ and stalled_ with the command loop.
 */
#include "script/script_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/game_app.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "display/display.h"
#include "frontend/menu_load.h"
#include "frontend/menu_network.h"
#include "ingame/control.h"
#include "platform/session/session_enet.h"
#include "platform/system/winapi.h"
#include "saves/passed_levels.h"
#include "support/game_harness.h"
#include "support/png_file.h"
#include "support/world_state.h"

namespace script {
namespace {

namespace fs = std::filesystem;

// Keeps a log entry on one line and its quotes unambiguous, whatever the box text holds.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned char, so that bytes from 0x80 up are not negative and do not fall into the
  // control-character branch; they are copied unchanged.
  for (const unsigned char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        // Other control characters become two hex digits: byte 1 is written as \x01, four
        // characters and a terminator in the buffer of eight.
        if (c < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string AnswerName(int answer) {
  switch (answer) {
    case platform::IDOK:
      return "ok";
    case platform::IDCANCEL:
      return "cancel";
    case platform::IDYES:
      return "yes";
    case platform::IDNO:
      return "no";
    default:
      return std::to_string(answer);
  }
}

// The level number in a script's header: the int32 after the schema and magic words.
bool ScriptLevelNumber(const fs::path& path, int* level) {
  // The bytes are put together low byte first, so the result does not depend on the host's byte
  // order: 12 00 00 00 in hex is level 18. A file shorter than eight bytes gives false.
  std::ifstream in(path, std::ios::binary);
  uint8_t b[8];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  *level = static_cast<int32_t>(b[4] | b[5] << 8 | b[6] << 16 | static_cast<uint32_t>(b[7]) << 24);
  return true;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// Opening with trunc empties the logs of an earlier run. A failed open is not reported here but by
// Check, which tests both streams.
ScriptRunner::ScriptRunner(const std::string& dataDir, const std::string& outDir)
    : dataDir_(dataDir), outDir_(outDir) {
  boxes_.open(fs::path(outDir_) / "boxes.log", std::ios::trunc);
  states_.open(fs::path(outDir_) / "state.log", std::ios::trunc);
}

// Members are destroyed in reverse order of declaration, which would close boxes_ before game_
// goes. Resetting the game here keeps the log open for its last boxes. The pointer is already null
// while the old game is being destroyed, so the box hook logs those with frame 0.
ScriptRunner::~ScriptRunner() {
  // The boxes of the shutdown still go to the log.
  game_.reset();
}

// An .edt script wins over any .net script of the same level, so the whole folder is scanned
// before deciding. An empty netPath together with true means the campaign script.
bool ScriptRunner::FindLevel(int level, std::string* netPath) const {
  netPath->clear();
  const fs::path levels = fs::path(dataDir_) / "data" / "levels";
  std::error_code ec;
  std::vector<std::string> nets;
  bool campaign = false;
  char edt[16];
  // Level 3 looks for "m03.edt". The name is compared in lower case, so "M03.EDT" matches too.
  std::snprintf(edt, sizeof edt, "m%02d.edt", level);
  // With the error code a missing or unreadable folder does not throw; the scan finds nothing and
  // the result is false.
  for (const auto& entry : fs::directory_iterator(levels, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (Lower(name) == edt) campaign = true;
    int number = -1;
    // The length test comes first because size() - 4 would wrap for shorter names, and the header
    // is read only from files with the right extension.
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".net" &&
        ScriptLevelNumber(entry.path(), &number) && number == level)
      nets.push_back(name);
  }
  if (campaign) return true;
  if (nets.empty()) return false;
  // Directory order is unspecified; sorting makes the choice the same on each run when several
  // scripts name the level.
  std::sort(nets.begin(), nets.end(),
            [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  *netPath = "data\\levels\\" + nets.front();
  return true;
}

// Looks at every level command before the game is started, so a missing file shows at once and not
// after a long run. Execute relies on this and does not test FindLevel again.
int ScriptRunner::Check(const std::vector<Command>& commands, std::string* message) {
  if (!boxes_ || !states_) {
    *message = "cannot write the logs in " + outDir_;
    return kExitFailed;
  }
  for (const Command& c : commands) {
    std::string path;
    if (c.kind == CommandKind::kLevel && !FindLevel(c.a, &path)) {
      char name[16];
      std::snprintf(name, sizeof name, "m%02d.edt", c.a);
      *message = "line " + std::to_string(c.line) + ": level " + std::to_string(c.a) +
                 " has no script in " + dataDir_ + "/data/levels (no " + name +
                 ", no .net script of that level)";
      return kExitBadScript;
    }
  }
  return kExitDone;
}

void ScriptRunner::LogBox(int frame, const std::string& caption, const std::string& text,
                          int answer) {
  boxes_ << "frame=" << frame << " caption=" << Quoted(caption) << " text=" << Quoted(text)
         << " answer=" << AnswerName(answer) << "\n";
  // Flushed for each box, so the log is complete up to the last one even if the process dies.
  boxes_.flush();
}

// Returns false once the game has ended. A frame that did not run still uses up one of the count,
// so an inactive window cannot keep the loop going for ever.
bool ScriptRunner::Frames(int count, int ticks) {
  for (int i = 0; i < count && !ended_; ++i) {
    const bool ran = game_->RunFrame(ticks);
    if (paceMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(paceMs_));
    if (ran) continue;
    // A frame that did not run: the game ended, or the window is inactive and waits.
    game_->PumpMessages();
    // The game counts as over when its window is gone, when it stalled, or when no frame ran
    // although the application says it is running. Otherwise the window is just inactive, and the
    // next turn tries again.
    if (!g_theApp.m_pMainWnd || stalled_ || g_theApp.IsRunning()) ended_ = true;
  }
  return !ended_;
}

template <class Condition>
bool ScriptRunner::WaitFor(int limit, Condition done) {
  // The condition is tested before each frame and once after the last: a limit of 1 means test,
  // frame, test. A condition that already holds costs no frame.
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    if (!Frames(1, 1)) return false;
  }
  return done();
}

// Empty table slots are skipped and positions are cut to whole numbers. A unit of type 3 on side 0
// at 120,88 is written as "0:3@120,88 "; each entry, the last one too, ends in a blank.
std::string ScriptRunner::UnitsLine(int frame) const {
  std::string line = "frame=" + std::to_string(frame) + " units=";
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (const CUnit* u = g_Units[side][i])
        line += std::to_string(side) + ":" + std::to_string(u->m_Type) + "@" +
                std::to_string(static_cast<int>(u->m_X)) + "," +
                std::to_string(static_cast<int>(u->m_Y)) + " ";
  return line;
}

void ScriptRunner::MoveMouseTo(int x, int y) {
  // The motion is counted from where the script put the cursor last; the game clamps the
  // cursor to the screen. Each player has a cursor of its own: a machine that joins a network
  // game moves player 1's, from wherever that one is.
  if (g_LocalPlayer != mousePlayer_) {
    mousePlayer_ = g_LocalPlayer;
    mouseX_ = g_Controls[mousePlayer_].m_CursorX;
    mouseY_ = g_Controls[mousePlayer_].m_CursorY;
  }
  // The input takes a relative motion: from 400,300 to 100,350 it is -300,50.
  game_->input.MotionAt(game_->FrameNumber(), x - mouseX_, y - mouseY_);
  mouseX_ = x;
  mouseY_ = y;
}

bool ScriptRunner::WriteShot(const std::string& name, std::string* message) {
  // The picture the last frame presented: by the frame's end the back buffer has its moving
  // objects (units, bullets, effects, the cursor) restored away by the save-under rectangles.
  const platform::Surface* back = g_PrimarySurface ? g_PrimarySurface : g_BackBuffer;
  if (!back) {
    *message = "no back buffer to take a shot of";
    return false;
  }
  const std::string path = (fs::path(outDir_) / (name + ".png")).string();
  if (!harness::WritePng(path, back->Pixels(), back->Width(), back->Height(), back->PitchPixels(),
                         g_PixelFormat != kPixelFormat555)) {
    *message = "cannot write " + path;
    return false;
  }
  return true;
}

int ScriptRunner::Execute(const Command& c, std::string* message) {
  // These commands fail once the game is over. The others, such as shot, state or units, still
  // run, so a script can record how the game ended.
  const bool needsGame = c.kind == CommandKind::kFrames || c.kind == CommandKind::kClick ||
                         c.kind == CommandKind::kDrag || c.kind == CommandKind::kLevel ||
                         c.kind == CommandKind::kSave || c.kind == CommandKind::kLoad ||
                         c.kind == CommandKind::kWait;
  if (needsGame && ended_) {
    *message = "the game has ended (frame " + std::to_string(game_->FrameNumber()) + ")";
    return kExitFailed;
  }
  const int frame = game_->FrameNumber();
  switch (c.kind) {
    case CommandKind::kFrames:
      // The result is ignored on purpose: a game that ends during these frames is no error in
      // itself, only a later command that needs the game fails.
      Frames(c.a, c.b);
      return kExitDone;
    case CommandKind::kKey:
      game_->input.KeyAt(frame, static_cast<uint8_t>(c.a), c.b != 0);
      return kExitDone;
    case CommandKind::kChar:
      game_->input.CharAt(frame, static_cast<unsigned char>(c.a));
      return kExitDone;
    case CommandKind::kMouse:
      MoveMouseTo(c.a, c.b);
      return kExitDone;
    case CommandKind::kClick:
      MoveMouseTo(c.b, c.c);
      // The press and the release need a frame between them so that the game sees both. The frame
      // number is read again for the release because Frames has moved it on.
      game_->input.ButtonAt(game_->FrameNumber(), c.a, true);
      if (Frames(1, 1)) {
        game_->input.ButtonAt(game_->FrameNumber(), c.a, false);
        Frames(1, 1);
      }
      return kExitDone;
    case CommandKind::kDrag:
      MoveMouseTo(c.a, c.b);
      game_->input.ButtonAt(game_->FrameNumber(), 0, true);
      // Each step depends on the one before: if the game ends during a frame, the rest of the drag
      // is dropped.
      if (Frames(1, 1)) {
        MoveMouseTo(c.c, c.d);
        if (Frames(1, 1)) {
          game_->input.ButtonAt(game_->FrameNumber(), 0, false);
          Frames(1, 1);
        }
      }
      return kExitDone;
    case CommandKind::kLevel: {
      std::string netPath;
      FindLevel(c.a, &netPath);
      // The loading screen has to be finished before a level can be started.
      if (!game_->FinishLoading()) {
        *message = "the loading screen did not finish";
        return kExitFailed;
      }
      const bool started =
          netPath.empty() ? game_->StartCampaignLevel(c.a) : game_->StartNetLevel(netPath);
      if (!started) {
        *message = "level " + std::to_string(c.a) + " did not start";
        return kExitFailed;
      }
      return kExitDone;
    }
    case CommandKind::kShot:
      return WriteShot(c.name, message) ? kExitDone : kExitFailed;
    case CommandKind::kState:
      states_ << harness::StateLine(frame) << "\n";
      // The flush comes before the test, because a write error may show only when the buffered
      // line reaches the file.
      states_.flush();
      if (!states_) {
        *message = "cannot write state.log";
        return kExitFailed;
      }
      return kExitDone;
    case CommandKind::kAnswer:
      // Kept until the next box takes it. A second answer command before that box replaces the
      // first.
      pendingAnswer_ = c.a;
      return kExitDone;
    case CommandKind::kSave:
      // A save that fails says why in its boxes; the script goes on, as the game does.
      g_MenuLoad.GrabPreview();
      SaveGame(CString(c.name), c.a);
      return kExitDone;
    case CommandKind::kLoad:
      SetGameState(LoadGame(c.a) ? kStatePlay : kStateMainMenu);
      return kExitDone;
    case CommandKind::kSession:
      // A repeated session command keeps the service that already exists.
      if (!sockets_)
        sockets_ = std::make_unique<platform::EnetSessionService>(
            platform::SessionSettingsFromEnvironment([](const char* n) { return std::getenv(n); }));
      return kExitDone;
    case CommandKind::kPace:
      paceMs_ = c.a;
      return kExitDone;
    case CommandKind::kWait: {
      // The lambda reads the state anew on each call, so it sees changes made by the frames
      // WaitFor runs.
      const bool reached = c.a == 0 ? WaitFor(c.c, [&] { return GetGameState() == c.b; })
                                    : WaitFor(c.c, [] { return g_MenuNetwork.m_PeerPresent != 0; });
      if (reached) return kExitDone;
      *message = (c.a == 0 ? "state " + std::to_string(c.b) : std::string("the peer")) +
                 " not reached in " + std::to_string(c.c) + " frames (state " +
                 std::to_string(GetGameState()) + ")";
      return kExitFailed;
    }
    case CommandKind::kUnits:
      states_ << UnitsLine(frame) << "\n";
      states_.flush();
      if (!states_) {
        *message = "cannot write state.log";
        return kExitFailed;
      }
      return kExitDone;
    case CommandKind::kCampaign:
      // Through the game's own file, so that the campaign map and the statistics read it back.
      g_PassedLevels.Load();
      // Only this entry changes between Load and Save, so the other territories keep their stored
      // state. The parser has limited the index to 1..22.
      g_PassedLevels.m_state[c.a] = static_cast<uint8_t>(c.b);
      g_PassedLevels.Save();
      return kExitDone;
  }
  return kExitDone;
}

int ScriptRunner::Run(const std::vector<Command>& commands, std::string* message) {
  game_ = std::make_unique<harness::GameHarness>(dataDir_);
  // The hooks are set before Start, so boxes and stalls during start-up are caught as well. This
  // one only sets a flag, which Frames and the command loop read.
  game_->sys.onStall = [this] { stalled_ = true; };
  game_->sys.onBox = [this](const platform::HeadlessSystem::Box& box) {
    // Zero means that no answer is waiting and the box's default is used. The next line clears it,
    // so one answer command serves one box.
    const int answer = pendingAnswer_ ? pendingAnswer_ : box.answer;
    pendingAnswer_ = 0;
    LogBox(game_ ? game_->FrameNumber() : 0, box.caption, box.text, answer);
    return answer;
  };
  if (!game_->Start()) {
    *message = "the game did not start (see boxes.log)";
    return kExitFailed;
  }
  // Taken after Start, when the controls hold the real cursor position; the first mouse motion is
  // counted from here.
  mousePlayer_ = g_LocalPlayer;
  mouseX_ = g_Controls[g_LocalPlayer].m_CursorX;
  mouseY_ = g_Controls[g_LocalPlayer].m_CursorY;
  for (const Command& c : commands) {
    const int status = Execute(c, message);
    // Tested before the status, because a command cut short by a stall can still return kExitDone.
    if (stalled_) {
      *message = "line " + std::to_string(c.line) +
                 ": the game waited for a window message that never comes";
      return kExitFailed;
    }
    if (status != kExitDone) {
      *message = "line " + std::to_string(c.line) + ": " + *message;
      return status;
    }
  }
  return kExitDone;
}

int RunScriptMain(int argc, char** argv) {
  auto fail = [](int status, const std::string& why) {
    std::fprintf(stderr, "korvanth-script: %s\n", why.c_str());
    return status;
  };
  // The script path and the two folders are all required.
  if (argc != 4) return fail(kExitBadScript, "usage: korvanth-script DATADIR SCRIPT OUTDIR");
  std::error_code ec;
  const fs::path data = fs::absolute(argv[1], ec);
  if (ec || !fs::is_directory(data / "data", ec))
    return fail(kExitBadScript, std::string(argv[1]) + " is no data folder (it has no data/)");
  // An empty script is valid: it gives no commands, and the run just starts the game and ends.
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) return fail(kExitBadScript, std::string("cannot read the script ") + argv[2]);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Command> commands;
  std::string error;
  if (!ParseScript(text.str(), &commands, &error))
    return fail(kExitBadScript, std::string(argv[2]) + ": " + error);
  const fs::path out = fs::absolute(argv[3], ec);
  // Done only after the script has parsed, so a bad script leaves no new output folder. A folder
  // that already exists is no error.
  fs::create_directories(out, ec);
  if (ec) return fail(kExitFailed, "cannot create " + out.string() + ": " + ec.message());

  ScriptRunner runner(data.string(), out.string());
  // The runner has opened its logs by now, so a level without a script still leaves both files
  // emptied.
  int status = runner.Check(commands, &error);
  if (status != kExitDone) return fail(status, std::string(argv[2]) + ": " + error);
  status = runner.Run(commands, &error);
  if (status != kExitDone) return fail(status, std::string(argv[2]) + ": " + error);
  return kExitDone;
}

}  // namespace script
