/*
 * Turns the text of a script into a checked list of commands without touching the game.
 * ParseScript splits each line into words, skips blank and comment lines and hands the rest to
 * ParseLine, which picks a branch by the first word, checks the number and range of the arguments
 * and fills a Command. A Parser carries the words, the line number and the error target between
 * them, so that a complaint can name its line. The first bad line ends the parse.
 */
#include "script/script_commands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/input/dik.h"
#include "platform/system/winapi.h"

namespace script {
namespace {

using namespace platform;

// The code is a byte, so the braced entries of the table refuse to compile a constant that does
// not fit into 0..255.
struct NamedKey {
  const char* name;
  uint8_t code;
};
// One word gives both the text and the constant: KEY(TAB) becomes { "TAB", DIK_TAB }. Operands of
// # and ## are not macro-expanded, so a key name that some header also defines as a macro still
// comes through as written.
#define KEY(n) \
  { #n, DIK_##n }
constexpr NamedKey kKeys[] = {
    KEY(ESCAPE),    KEY(1),           KEY(2),         KEY(3),          KEY(4),        KEY(5),
    KEY(6),         KEY(7),           KEY(8),         KEY(9),          KEY(0),        KEY(MINUS),
    KEY(EQUALS),    KEY(BACK),        KEY(TAB),       KEY(Q),          KEY(W),        KEY(E),
    KEY(R),         KEY(T),           KEY(Y),         KEY(U),          KEY(I),        KEY(O),
    KEY(P),         KEY(LBRACKET),    KEY(RBRACKET),  KEY(RETURN),     KEY(LCONTROL), KEY(A),
    KEY(S),         KEY(D),           KEY(F),         KEY(G),          KEY(H),        KEY(J),
    KEY(K),         KEY(L),           KEY(SEMICOLON), KEY(APOSTROPHE), KEY(GRAVE),    KEY(LSHIFT),
    KEY(BACKSLASH), KEY(Z),           KEY(X),         KEY(C),          KEY(V),        KEY(B),
    KEY(N),         KEY(M),           KEY(COMMA),     KEY(PERIOD),     KEY(SLASH),    KEY(RSHIFT),
    KEY(MULTIPLY),  KEY(LMENU),       KEY(SPACE),     KEY(CAPITAL),    KEY(F1),       KEY(F2),
    KEY(F3),        KEY(F4),          KEY(F5),        KEY(F6),         KEY(F7),       KEY(F8),
    KEY(F9),        KEY(F10),         KEY(NUMLOCK),   KEY(SCROLL),     KEY(NUMPAD7),  KEY(NUMPAD8),
    KEY(NUMPAD9),   KEY(SUBTRACT),    KEY(NUMPAD4),   KEY(NUMPAD5),    KEY(NUMPAD6),  KEY(ADD),
    KEY(NUMPAD1),   KEY(NUMPAD2),     KEY(NUMPAD3),   KEY(NUMPAD0),    KEY(DECIMAL),  KEY(F11),
    KEY(F12),       KEY(NUMPADENTER), KEY(RCONTROL),  KEY(DIVIDE),     KEY(SYSRQ),    KEY(RMENU),
    KEY(PAUSE),     KEY(HOME),        KEY(UP),        KEY(PRIOR),      KEY(LEFT),     KEY(RIGHT),
    KEY(END),       KEY(DOWN),        KEY(NEXT),      KEY(INSERT),     KEY(DELETE),
};
#undef KEY

std::string Upper(std::string s) {
  // The detour through unsigned char is needed because toupper is undefined for the negative
  // values that a signed char above 127 would give.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// A whole word as an integer in [lo, hi], decimal or 0x hexadecimal.
bool Number(const std::string& word, int lo, int hi, int* out) {
  int base = 10;
  size_t start = 0;
  // A bare "0x" is too short for this test, so it is read as decimal, stops at the x and is
  // refused. A leading zero alone does not change the base: "010" is 10.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    start = 2;
  }
  // The wide type lets the range test see the real value before it is narrowed to int.
  long long v = 0;
  const char* first = word.data() + start;
  const char* last = word.data() + word.size();
  const auto [end, ec] = std::from_chars(first, last, v, base);
  // The whole word must be used up, so "12a" fails, and so does a value too big for long long. On
  // failure *out keeps its old value.
  if (ec != std::errc() || end != last || first == last || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

// Screen coordinates: the largest play screen is 1024 x 768; a little room past it lets a
// script test the cursor's clamping at the edges.
constexpr int kMaxCoordinate = 4095;

// State shared by the checks of one script line. words is refilled for each line, and words[0] is
// the verb, so the arguments start at index 1.
struct Parser {
  std::vector<std::string> words;
  int line = 0;
  std::string* error;

  // Returns false in every case, so a caller can report and leave in one statement. A null error
  // pointer only drops the text.
  bool Fail(const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return false;
  }
  // The limits count arguments without the verb. The words must not be empty, or the unsigned
  // subtraction would wrap; ParseScript skips blank lines before it gets here.
  bool Count(size_t lo, size_t hi, const char* usage) {
    if (words.size() - 1 < lo || words.size() - 1 > hi) return Fail(std::string("usage: ") + usage);
    return true;
  }
  // Indexes words directly, so Count has to accept the line first.
  bool Coordinate(size_t i, int* out) {
    if (Number(words[i], 0, kMaxCoordinate, out)) return true;
    return Fail("bad screen coordinate '" + words[i] + "' (0.." + std::to_string(kMaxCoordinate) +
                ")");
  }
};

// Verbs are compared exactly, in lower case, and each branch returns by itself. A command may be
// half filled when this returns false; ParseScript then drops it.
bool ParseLine(Parser& p, Command* c) {
  const std::string& verb = p.words[0];
  if (verb == "frames") {
    if (!p.Count(1, 2, "frames N [TICKS]")) return false;
    c->kind = CommandKind::kFrames;
    if (!Number(p.words[1], 0, 10000000, &c->a))
      return p.Fail("bad frame count '" + p.words[1] + "'");
    // The default is set before the optional word is read: "frames 10" gives a=10, b=1, and
    // "frames 10 0" gives b=0.
    c->b = 1;
    if (p.words.size() == 3 && !Number(p.words[2], 0, 6000, &c->b))
      return p.Fail("bad tick count '" + p.words[2] + "' (0..6000)");
    return true;
  }
  if (verb == "key") {
    if (!p.Count(2, 2, "key DIK down|up")) return false;
    c->kind = CommandKind::kKey;
    c->a = KeyCode(p.words[1]);
    if (c->a < 0) return p.Fail("unknown key '" + p.words[1] + "'");
    if (p.words[2] != "down" && p.words[2] != "up")
      return p.Fail("key state must be down or up, not '" + p.words[2] + "'");
    c->b = p.words[2] == "down";
    return true;
  }
  if (verb == "char") {
    if (!p.Count(1, 1, "char C")) return false;
    c->kind = CommandKind::kChar;
    const std::string& w = p.words[1];
    static const std::pair<const char*, int> kNames[] = {
        {"space", ' '}, {"enter", 13}, {"backspace", 8}, {"escape", 27}, {"tab", 9}};
    // A single character is taken literally before numbers are tried: "char 7" sends the digit 7
    // (code 55), while "char 0x7" or "char 07" sends code 7.
    if (w.size() == 1) {
      c->a = static_cast<unsigned char>(w[0]);
      return true;
    }
    for (const auto& [name, code] : kNames)
      if (w == name) {
        c->a = code;
        return true;
      }
    if (Number(w, 0, 255, &c->a)) return true;
    return p.Fail("bad character '" + w + "'");
  }
  if (verb == "mouse") {
    if (!p.Count(2, 2, "mouse X Y")) return false;
    c->kind = CommandKind::kMouse;
    // The && stops at the first bad coordinate, so the message names that one.
    return p.Coordinate(1, &c->a) && p.Coordinate(2, &c->b);
  }
  if (verb == "click") {
    if (!p.Count(3, 3, "click left|right X Y")) return false;
    c->kind = CommandKind::kClick;
    if (p.words[1] != "left" && p.words[1] != "right")
      return p.Fail("button must be left or right, not '" + p.words[1] + "'");
    // The button is stored as 0 for left and 1 for right, and the runner passes it on as it is.
    c->a = p.words[1] == "right";
    return p.Coordinate(2, &c->b) && p.Coordinate(3, &c->c);
  }
  if (verb == "drag") {
    if (!p.Count(4, 4, "drag X1 Y1 X2 Y2")) return false;
    c->kind = CommandKind::kDrag;
    return p.Coordinate(1, &c->a) && p.Coordinate(2, &c->b) && p.Coordinate(3, &c->c) &&
           p.Coordinate(4, &c->d);
  }
  if (verb == "level") {
    if (!p.Count(1, 1, "level N")) return false;
    c->kind = CommandKind::kLevel;
    if (!Number(p.words[1], 0, 30, &c->a))
      return p.Fail("bad level number '" + p.words[1] + "' (0..30)");
    return true;
  }
  if (verb == "shot") {
    if (!p.Count(1, 1, "shot NAME")) return false;
    c->kind = CommandKind::kShot;
    c->name = p.words[1];
    // "shot title" and "shot title.png" both give the name "title", since the runner adds the
    // extension. The test is case-sensitive, and ".png" alone is not cut but fails below on its
    // leading dot.
    if (c->name.size() > 4 && c->name.compare(c->name.size() - 4, 4, ".png") == 0)
      c->name.resize(c->name.size() - 4);
    // The name stays a plain file name inside OUTDIR.
    const bool plain = !c->name.empty() && c->name[0] != '.' && c->name.size() <= 100 &&
                       std::all_of(c->name.begin(), c->name.end(), [](unsigned char ch) {
                         return std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.';
                       });
    if (!plain) return p.Fail("bad shot name '" + p.words[1] + "' (letters, digits, _ - .)");
    return true;
  }
  if (verb == "state") {
    if (!p.Count(0, 0, "state")) return false;
    c->kind = CommandKind::kState;
    return true;
  }
  if (verb == "campaign") {
    if (!p.Count(2, 2, "campaign N locked|passed|open")) return false;
    c->kind = CommandKind::kCampaign;
    if (!Number(p.words[1], 1, 22, &c->a))
      return p.Fail("bad territory '" + p.words[1] + "' (1..22)");
    static const std::pair<const char*, int> kStates[] = {
        {"locked", 0}, {"passed", 1}, {"open", 2}};
    for (const auto& [name, state] : kStates)
      if (p.words[2] == name) {
        c->b = state;
        return true;
      }
    return p.Fail("territory state must be locked, passed or open, not '" + p.words[2] + "'");
  }
  if (verb == "answer") {
    if (!p.Count(1, 1, "answer ok|cancel|yes|no")) return false;
    c->kind = CommandKind::kAnswer;
    static const std::pair<const char*, int> kButtons[] = {
        {"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};
    for (const auto& [name, button] : kButtons)
      if (p.words[1] == name) {
        c->a = button;
        return true;
      }
    return p.Fail("answer must be ok, cancel, yes or no, not '" + p.words[1] + "'");
  }
  if (verb == "save" || verb == "load") {
    const bool save = verb == "save";
    // A save name may have any number of words, so save has only a lower limit and cannot use
    // Count with a fixed range.
    if (save ? p.words.size() < 3 : !p.Count(1, 1, "load SLOT"))
      return save ? p.Fail("usage: save SLOT NAME") : false;
    c->kind = save ? CommandKind::kSave : CommandKind::kLoad;
    if (!Number(p.words[1], 0, 99, &c->a))
      return p.Fail("bad savegame slot '" + p.words[1] + "' (0..99)");
    // The words are joined again with single blanks, so a run of blanks in the name shrinks to
    // one. A load line has just two words, the loop does not run and the name stays empty.
    for (size_t i = 2; i < p.words.size(); ++i) c->name += (i > 2 ? " " : "") + p.words[i];
    return true;
  }
  if (verb == "session") {
    if (!p.Count(1, 1, "session sockets")) return false;
    if (p.words[1] != "sockets") return p.Fail("session must be sockets, not '" + p.words[1] + "'");
    c->kind = CommandKind::kSession;
    return true;
  }
  if (verb == "pace") {
    if (!p.Count(1, 1, "pace MS")) return false;
    c->kind = CommandKind::kPace;
    if (!Number(p.words[1], 0, 1000, &c->a))
      return p.Fail("bad pace '" + p.words[1] + "' (0..1000 ms)");
    return true;
  }
  if (verb == "wait") {
    if (p.words.size() > 1 && p.words[1] == "peer") {
      if (!p.Count(2, 2, "wait peer FRAMES")) return false;
      // a tells the two forms apart for the runner: 1 waits for the peer, and the default 0 waits
      // for the state in b.
      c->a = 1;
    } else {
      // Count runs first so that words[1] exists when it is compared. Its shorter usage text is
      // then replaced by the one that shows both forms.
      if (!p.Count(3, 3, "wait state N FRAMES") || p.words[1] != "state")
        return p.Fail("usage: wait state N FRAMES | wait peer FRAMES");
      if (!Number(p.words[2], 0, 40, &c->b)) return p.Fail("bad state '" + p.words[2] + "'");
    }
    c->kind = CommandKind::kWait;
    // FRAMES is the last word in both forms: "wait state 7 500" gives b=7, c=500.
    if (!Number(p.words.back(), 1, 10000000, &c->c))
      return p.Fail("bad frame count '" + p.words.back() + "'");
    return true;
  }
  if (verb == "units") {
    if (!p.Count(0, 0, "units")) return false;
    c->kind = CommandKind::kUnits;
    return true;
  }
  return p.Fail("unknown command '" + verb + "'");
}

}  // namespace

// With the prefix a word is only looked up as a name, so "DIK_1" is the digit key while "1" is
// code 1. A number above 255 is no code, finds no name either and gives -1.
int KeyCode(const std::string& word) {
  std::string name = Upper(word);
  if (name.rfind("DIK_", 0) == 0) {
    name = name.substr(4);
  } else {
    // A bare number is a code ("1" is DIK_ESCAPE); the digit keys are DIK_0 .. DIK_9.
    int code = 0;
    if (Number(word, 0, 255, &code)) return code;
  }
  for (const NamedKey& k : kKeys)
    if (name == k.name) return k.code;
  return -1;
}

// The list is emptied first; after a failure it holds the commands before the bad line.
bool ParseScript(const std::string& text, std::vector<Command>* commands, std::string* error) {
  commands->clear();
  std::istringstream in(text);
  std::string raw;
  Parser p{{}, 0, error};
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so the numbers match what an editor
    // shows.
    ++p.line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    p.words.clear();
    for (std::string w; words >> w;) p.words.push_back(w);
    // Only a '#' that starts the first word makes a comment; "save 1 #2" keeps "#2" as the name.
    if (p.words.empty() || p.words[0][0] == '#') continue;
    Command c;
    c.line = p.line;
    if (!ParseLine(p, &c)) return false;
    commands->push_back(c);
  }
  return true;
}

}  // namespace script
