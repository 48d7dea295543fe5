#include "mkdata/synthetic_levels.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <variant>
#include <vector>

#include "mkdata/data_folder.h"
#include "mkdata/picture_writer.h"

namespace mkdata {
namespace {

// The local player is side 0 (blue), the computer side 1 (green), side 2 neutral. What wins
// and loses each level, as the mission rules judge it with these contents. "HQ rule": won when
// no Headquarters of another side (the neutral one included) is left, lost when side 0 has
// none left. "Wiped out": won when side 1 has no unit (wrecks included) and no building left.
//
// | level        | map    | wins                                   | loses                    |
// |--------------|--------|----------------------------------------|--------------------------|
// | 0 tutorial   | 64x64  | the 27 steps (each lesson places its   | nothing (no mission-end  |
// |              |        | own objects); ends in the main menu    | test in the tutorial)    |
// | 1            | 64x64  | HQ rule; two carriers land at the      | HQ rule                  |
// |              |        | start; both Medium Factory slots       |                          |
// |              |        | upgraded bring 8 fighters, 3 carriers  |                          |
// | 2, 6         | 40x32  | HQ rule                                | HQ rule                  |
// | 3            | 24x80  | a Rogon Bomb on tiles x 4..6, y 72..74 | no Rogon Bomb left       |
// |              |        | (the level walks the bombs there)      |                          |
// | 4            | 40x32  | wiped out; one carrier at the start    | no Headquarters left     |
// | 5, 9, 18     | 40x32  | HQ rule, on soft ground                | HQ rule                  |
// | 7            | 80x52  | HQ rule; a 1:00 countdown brings two   | HQ rule                  |
// |              |        | carriers and 5000 credits (no new      |                          |
// |              |        | Advancer for side 0 before that)       |                          |
// | 8            | 100x24 | wiped out, or HQ rule; the level sends | no Rogon Bomb left       |
// |              |        | the Rogon Bombs at the green base      |                          |
// | 10           | 40x32  | a 2:00 countdown runs out, or HQ rule  | HQ rule                  |
// | 11           | 40x32  | HQ rule; side 1 gets no Advancer       | HQ rule                  |
// | 12           | 56x44  | HQ rule; a 1:00 countdown brings three | HQ rule                  |
// |              |        | carriers, credits, research, strikes   |                          |
// | 13,16,21,22  | 40x32  | wiped out                              | no Headquarters left     |
// | 14           | 40x32  | HQ rule within 5:00                    | the countdown runs out,  |
// |              |        |                                        | or HQ rule               |
// | 15           | 40x32  | HQ rule, with strikes in stock         | HQ rule                  |
// | 17           | 96x56  | HQ rule; a 3:00 countdown announces at | HQ rule                  |
// |              |        | 2:01 and brings two carriers at 0:00   |                          |
// | 19           | 40x32  | HQ rule; side 1 has an Air Navigator   | HQ rule                  |
// | 20           | 40x32  | HQ rule, the neutral HQ included       | HQ rule                  |
// | 23 Duel      | 40x32  | HQ rule (network and single machine)   | HQ rule                  |
// | 24 Crossroads| 48x48  | HQ rule; schema 3, neutral factories   | HQ rule                  |
// | 25 Twin Bases| 48x40  | HQ rule; two Headquarters a side       | HQ rule                  |

constexpr int kTile = 32;

ScriptBuilding Building(int kind, int side, int x, int y, std::vector<std::pair<int, int>> slots,
                        int level = 1, int satellite = 0, int percent = 100) {
  ScriptBuilding b;
  b.kind = kind;
  b.side = side;
  b.tileX = x;
  b.tileY = y;
  b.level = level;
  b.satelliteProtection = satellite;
  b.hitPercent = percent;
  for (size_t i = 0; i < slots.size() && i < 5; ++i) {
    b.slotKinds[i] = slots[i].first;
    b.slotUpgrades[i] = slots[i].second;
  }
  return b;
}

// A unit standing in the middle of the cell.
ScriptUnit Unit(int kind, int side, int cellX, int cellY) {
  return ScriptUnit{kind, side, cellX * kTile + kTile / 2, cellY * kTile + kTile / 2};
}

// A side's base with its top-left at (x, y), 11 x 8 tiles: Headquarters with the Advancer over
// it, a Light Factory, a Gold Mine, two Light Panzers and a Light Artillery.
void AddBase(LevelScriptDesc& s, int side, int x, int y) {
  s.records.push_back(Building(100, side, x, y, {}, 1, 1));
  s.records.push_back(Building(101, side, x + 5, y, {{7, 2}, {4, 1}}));
  s.records.push_back(Building(105, side, x, y + 5, {{16, 2}}));
  s.records.push_back(Unit(40, side, x + 1, y + 1));
  s.records.push_back(Unit(7, side, x + 9, y + 5));
  s.records.push_back(Unit(7, side, x + 10, y + 6));
  s.records.push_back(Unit(4, side, x + 5, y + 6));
}

LevelHeaderDesc StandardHeader() {
  LevelHeaderDesc h;
  h.credits = {1500, 1500, 0};
  h.bombers = {1, 1, 0};
  h.switches[0] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  h.switches[1] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  return h;
}

// A level of that size with the standard header and nothing on the map yet.
SyntheticLevel Empty(int number, int width, int height) {
  SyntheticLevel level;
  level.number = number;
  level.width = width;
  level.height = height;
  level.script.level = number;
  level.script.header = StandardHeader();
  level.wins = "HQ rule";
  level.loses = "HQ rule";
  return level;
}

void Countdown(SyntheticLevel& level, int minutes, int outcome) {
  level.script.header.countdownActive = 1;
  level.script.header.countdownMinutes = minutes;
  level.script.header.countdownOutcome = outcome;
}

void Add(SyntheticLevel& level, const ScriptRecord& record) {
  level.script.records.push_back(record);
}

// A green Guard Cannon; the editor also stores its gun top, which the game skips and creates
// itself when the cannon is finished.
void AddGuardCannon(SyntheticLevel& level, int side, int x, int y) {
  Add(level, Building(25, side, x, y, {}, 0));
  Add(level, Unit(109, side, x, y));
}

// Takes the side's factories and its units other than the Advancer off the level.
void RemoveArmy(SyntheticLevel& level, int side) {
  std::erase_if(level.script.records, [side](const ScriptRecord& record) {
    if (const auto* u = std::get_if<ScriptUnit>(&record)) return u->side == side && u->kind != 40;
    const auto* b = std::get_if<ScriptBuilding>(&record);
    return b && b->side == side && b->kind >= 101 && b->kind <= 103;
  });
}

SyntheticLevel Tutorial() {
  // Blue has only its Headquarters: lesson A asks the player to capture a factory and would
  // pass at once with one of blue's own standing.
  SyntheticLevel level;
  level.number = 0;
  level.width = level.height = 64;
  level.script.level = 0;
  level.script.header.switches[0] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  Add(level, Building(100, 0, 4, 42, {}, 1, 1));
  Add(level, Unit(40, 0, 5, 43));
  Add(level, Building(100, 1, 54, 4, {}, 1, 1));
  Add(level, Building(101, 1, 49, 4, {{7, 0}}));
  Add(level, Unit(40, 1, 55, 5));
  Add(level, Unit(7, 1, 50, 9));
  Add(level, Unit(7, 1, 52, 9));
  Add(level, Building(106, 2, 30, 30, {{19, 0}}));
  level.wins = "the tutorial's steps";
  level.loses = "nothing";
  return level;
}

// Where a level's two bases (top-left corners) and its neutral Research Lab stand.
struct Layout {
  int level, width, height;
  int blueX, blueY, greenX, greenY, labX, labY;
};
// The levels whose mission rules send carriers or units to fixed points get the maps and
// bases those points need; every other campaign level is 40 x 32 with blue at the top-left.
constexpr Layout kLayouts[] = {
    {1, 64, 64, 46, 46, 3, 3, 30, 30},  {3, 24, 80, 11, 2, 11, 68, 12, 38},
    {4, 40, 32, 16, 2, 2, 21, 33, 22},  {7, 80, 52, 66, 40, 3, 3, 39, 25},
    {8, 100, 24, 2, 13, 86, 2, 49, 11}, {12, 56, 44, 42, 30, 3, 3, 27, 21},
    {17, 96, 56, 80, 40, 3, 3, 47, 27},
};

SyntheticLevel WithBases(int number, const Layout& l) {
  SyntheticLevel level = Empty(number, l.width, l.height);
  AddBase(level.script, 0, l.blueX, l.blueY);
  AddBase(level.script, 1, l.greenX, l.greenY);
  Add(level, Building(106, 2, l.labX, l.labY, {{19, 1}}));
  return level;
}

// Blue at the top-left, green at the bottom-right, a neutral Research Lab in the middle.
SyntheticLevel Standard(int number, int width = 40, int height = 32) {
  return WithBases(number, Layout{number, width, height, 2, 2, width - 12, height - 10,
                                  width / 2 - 1, height / 2 - 1});
}

std::vector<SyntheticLevel> BuildLevels() {
  std::vector<SyntheticLevel> levels;
  levels.push_back(Tutorial());
  for (int n = 1; n <= 22; ++n) {
    SyntheticLevel level = Standard(n);
    for (const Layout& l : kLayouts)
      if (l.level == n) level = WithBases(n, l);
    switch (n) {
      case 1:
        // Both slots upgraded once bring the reinforcements.
        level.script.header.research = {1000, 0, 0};
        Add(level, Building(102, 0, 40, 56, {{7, 1}, {4, 1}}, 2));
        break;
      case 3:
        // The bombs walk alone: green has no army to send against them, and its cannon stands
        // out of reach of their way down the left side.
        RemoveArmy(level, 1);
        Add(level, Unit(46, 0, 4, 4));
        Add(level, Unit(46, 0, 6, 4));
        AddGuardCannon(level, 1, 19, 58);
        // Neutral buildings across the bombs' way down the map: they drive round them.
        Add(level, Building(106, 2, 3, 30, {{19, 1}}));
        Add(level, Building(106, 2, 6, 30, {{19, 1}}));
        level.wins = "a Rogon Bomb on tiles x 4..6, y 72..74";
        level.loses = "no Rogon Bomb";
        break;
      case 4:
        Add(level, Unit(10, 1, 14, 24));
        AddGuardCannon(level, 1, 15, 22);
        level.wins = "side 1 has nothing left";
        level.loses = "no Headquarters of side 0";
        break;
      case 7:
      case 12:
        Countdown(level, 1, kCountdownNeither);
        break;
      case 8:
        Add(level, Unit(46, 0, 14, 16));
        Add(level, Unit(46, 0, 15, 18));
        level.wins = "side 1 has nothing left, or HQ rule";
        level.loses = "no Rogon Bomb";
        break;
      case 17:
        Countdown(level, 3, kCountdownNeither);
        break;
      default:
        break;
    }
    switch (n) {
      case 2:
        Add(level, Building(107, 1, 20, 22, {{22, 1}}));
        break;
      case 5:
      case 9:
      case 18:
        level.script.header.terrainSet = 2;
        level.wins = "HQ rule, soft ground";
        break;
      case 6:
        // A damaged green factory and a neutral one to capture.
        Add(level, Building(102, 1, 20, 24, {{8, 1}, {5, 0}}, 1, 0, 60));
        Add(level, Building(101, 2, 28, 4, {{7, 1}}));
        break;
      case 10:
        Countdown(level, 2, kCountdownWins);
        level.wins = "the countdown runs out, or HQ rule";
        break;
      case 11:
        // The script's green Advancer is skipped and never replaced.
        level.script.header.noAdvancer = {0, 1, 0};
        level.wins = "HQ rule, side 1 without an Advancer";
        break;
      case 13:
      case 16:
      case 21:
      case 22:
        Add(level, Unit(10, 1, 26, 24));
        Add(level, Unit(1, 1, 26, 26));
        AddGuardCannon(level, 1, 25, 20);
        if (n == 22) {
          Add(level, Building(103, 1, 20, 25, {{9, 0}, {12, 0}}, 2));
          Add(level, Building(103, 0, 14, 3, {{9, 0}, {6, 0}}, 2));
          Add(level, Unit(8, 0, 14, 9));
          Add(level, Unit(8, 0, 15, 9));
        }
        level.wins = "side 1 has nothing left";
        level.loses = "no Headquarters of side 0";
        break;
      case 14:
        Countdown(level, 5, kCountdownLoses);
        level.loses = "the countdown runs out, or HQ rule";
        break;
      case 15:
        level.script.header.fighters = {2, 0, 0};
        level.script.header.triplers = {1, 0, 0};
        level.script.header.meteors = {1, 0, 0};
        level.script.header.carryAlls = {1, 1, 0};
        level.wins = "HQ rule, strikes in stock";
        break;
      case 19:
        Add(level, Building(104, 1, 20, 23, {{32, 0}}, 1, 1));
        level.wins = "HQ rule, side 1 with an Air Navigator";
        break;
      case 20:
        // The neutral Headquarters counts as another side's: it must fall too.
        level.script.records.pop_back();
        Add(level, Building(100, 2, 19, 14, {}, 1, 1));
        level.wins = "HQ rule, the neutral Headquarters included";
        break;
      default:
        break;
    }
    levels.push_back(std::move(level));
  }

  SyntheticLevel duel = Standard(23);
  duel.netName = "Duel";
  duel.script.header.credits = {2000, 2000, 0};
  // Two tanks in each other's range below the blue base, out of reach of its other units.
  Add(duel, Unit(9, 0, 12, 14));
  Add(duel, Unit(7, 1, 16, 14));
  levels.push_back(std::move(duel));

  SyntheticLevel cross = Standard(24, 48, 48);
  cross.netName = "Crossroads";
  cross.script.schema = 3;  // building records without the hit-point percentage
  cross.script.records.pop_back();
  Add(cross, Building(101, 2, 18, 22, {{7, 1}}));
  Add(cross, Building(101, 2, 27, 22, {{10, 1}}));
  levels.push_back(std::move(cross));

  // Two Headquarters a side: a network start puts each player's view at its later one.
  SyntheticLevel twin = Standard(25, 48, 40);
  twin.netName = "Twin Bases";
  Add(twin, Building(100, 0, 3, 20, {}, 1, 1));
  Add(twin, Building(100, 1, 40, 12, {}, 1, 1));
  levels.push_back(std::move(twin));
  return levels;
}

struct Rect {
  int x, y, w, h;
  bool Contains(int cx, int cy) const { return cx >= x && cx < x + w && cy >= y && cy < y + h; }
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

bool Fail(std::string* error, const SyntheticLevel& level, const std::string& why) {
  if (error) *error = "level " + std::to_string(level.number) + ": " + why;
  return false;
}

// Pixel points the mission rules send carriers or units to, per level.
struct Target {
  int level, x, y;
};
constexpr Target kTargets[] = {
    {1, 1568, 1760},  {1, 1760, 1824}, {3, 176, 2352},   {4, 864, 224},
    {7, 2240, 1536},  {7, 2464, 1152}, {8, 2960, 272},   {12, 1536, 1216},
    {12, 1600, 1056}, {12, 1536, 736}, {17, 2464, 1376}, {17, 2880, 1632},
};

uint32_t GroundColour(const SyntheticLevel& level, int px, int py) {
  const int tx = px / kTile, ty = py / kTile;
  if (tx <= 0 || ty <= 0 || tx >= level.width - 1 || ty >= level.height - 1) {
    // Blocked border: grey rock with a few darker speckles.
    return ((px * 5 + py * 3) % 11 == 0) ? 0x404048 : 0x707078;
  }
  const int shape = SyntheticGroundShape(tx, ty);
  if (shape > 0) {
    const int radius = 4 + 3 * shape;
    const int dx = px % kTile - 20, dy = py % kTile - 20;
    if (dx * dx + dy * dy < radius * radius) return 0x5A5650;
  }
  const bool soft = level.script.header.terrainSet == 2;
  const uint32_t base = soft ? 0x6B5535 : 0x4A7A3A;
  // Every tile a little lighter or darker, so that the ground shows its grid of tiles.
  const uint32_t shade = static_cast<uint32_t>((tx * 3 + ty * 5) % 4) * 0x060606;
  return base + shade;
}

// One row of the level picture at world row py, every step-th pixel (2 for the half-size
// picture), as red, green, blue bytes.
void FillGroundRow(const SyntheticLevel& level, int py, int step, uint8_t* row) {
  const int ty = py / kTile;
  for (int tx = 0; tx < level.width; ++tx) {
    const bool plain = tx > 0 && ty > 0 && tx < level.width - 1 && ty < level.height - 1 &&
                       SyntheticGroundShape(tx, ty) == 0;
    const uint32_t flat = GroundColour(level, tx * kTile, py);
    for (int px = tx * kTile; px < (tx + 1) * kTile; px += step) {
      const uint32_t c = plain ? flat : GroundColour(level, px, py);
      *row++ = static_cast<uint8_t>(c >> 16);
      *row++ = static_cast<uint8_t>(c >> 8);
      *row++ = static_cast<uint8_t>(c);
    }
  }
}

}  // namespace

const std::vector<SyntheticLevel>& SyntheticLevels() {
  static const std::vector<SyntheticLevel> levels = BuildLevels();
  return levels;
}

std::string LevelFileBase(int number) {
  char base[32];
  std::snprintf(base, sizeof base, "data\\levels\\m%02d", number);
  return base;
}

std::string LevelScriptPath(const SyntheticLevel& level) {
  if (level.netName.empty()) return LevelFileBase(level.number) + ".edt";
  return "data\\levels\\" + level.netName + ".net";
}

void BuildingSize(int kind, int* width, int* height) {
  struct Size {
    int kind, w, h;
  };
  static constexpr Size kSizes[] = {
      {100, 4, 4}, {101, 3, 3}, {102, 5, 4}, {103, 5, 4}, {104, 3, 4}, {105, 3, 3}, {106, 3, 3},
      {107, 3, 4}, {108, 4, 3}, {25, 1, 1},  {26, 1, 1},  {27, 1, 1},  {28, 1, 2},  {29, 1, 2},
  };
  *width = *height = 0;
  for (const Size& s : kSizes)
    if (s.kind == kind) {
      *width = s.w;
      *height = s.h;
    }
}

int SyntheticGroundShape(int x, int y) {
  return (x * 7 + y * 13) % 17 == 0 ? 1 + (x + y) % 3 : 0;
}

bool CheckSyntheticLevel(const SyntheticLevel& level, std::string* error) {
  const Rect inner{1, 1, level.width - 2, level.height - 2};
  std::vector<std::pair<Rect, const ScriptBuilding*>> buildings;
  int headquarters[3] = {}, advancers[3] = {}, bombs = 0;
  for (const ScriptRecord& record : level.script.records) {
    const auto* b = std::get_if<ScriptBuilding>(&record);
    if (!b) continue;
    Rect r{b->tileX, b->tileY, 0, 0};
    BuildingSize(b->kind, &r.w, &r.h);
    if (r.w == 0) return Fail(error, level, "kind " + std::to_string(b->kind) + " is no building");
    if (!inner.Contains(r.x, r.y) || !inner.Contains(r.x + r.w - 1, r.y + r.h - 1))
      return Fail(error, level, "building off the free ground");
    for (const auto& [other, ob] : buildings)
      if (r.Overlaps(other))
        return Fail(error, level,
                    "buildings overlap at " + std::to_string(r.x) + "," + std::to_string(r.y));
    buildings.emplace_back(r, b);
    if (b->kind == 100 && b->side >= 0 && b->side < 3) ++headquarters[b->side];
  }
  for (const ScriptRecord& record : level.script.records) {
    const auto* u = std::get_if<ScriptUnit>(&record);
    if (!u) continue;
    const int cx = u->x / kTile, cy = u->y / kTile;
    if (!inner.Contains(cx, cy)) return Fail(error, level, "unit off the free ground");
    for (const auto& [r, b] : buildings) {
      if (!r.Contains(cx, cy)) continue;
      // The Advancer hovers over its Headquarters; a gun top stands on its sentry.
      const bool ok = (u->kind == 40 && b->kind == 100 && b->side == u->side) ||
                      (u->kind >= 109 && u->kind <= 113 && b->kind >= 25 && b->kind <= 29);
      if (!ok)
        return Fail(error, level,
                    "unit on a building at " + std::to_string(cx) + "," + std::to_string(cy));
    }
    if (u->kind == 40 && u->side >= 0 && u->side < 3) ++advancers[u->side];
    if (u->kind == 46 && u->side == 0) ++bombs;
  }
  if (headquarters[0] == 0 || headquarters[1] == 0)
    return Fail(error, level, "a side without a Headquarters");
  if (level.number > 0 && (advancers[0] == 0 || advancers[1] == 0))
    return Fail(error, level, "a side without an Advancer");
  if ((level.number == 3 || level.number == 8) && level.netName.empty() && bombs == 0)
    return Fail(error, level, "no Rogon Bomb for side 0");
  if (!level.netName.empty() && headquarters[2] > 0)
    return Fail(error, level, "a neutral Headquarters would keep a network game going");
  if (level.netName.empty()) {
    for (const Target& t : kTargets) {
      if (t.level != level.number) continue;
      const int cx = t.x / kTile, cy = t.y / kTile;
      if (!inner.Contains(cx, cy)) return Fail(error, level, "a mission target off the map");
      for (const auto& [r, b] : buildings)
        if (r.Contains(cx, cy)) return Fail(error, level, "a mission target on a building");
    }
  }
  return true;
}

MapFile SyntheticLevelMap(const SyntheticLevel& level) {
  MapFile map = PlainMap(level.width, level.height);
  for (int y = 0; y < level.height; ++y)
    for (int x = 0; x < level.width; ++x) {
      MapTile& t = map.At(x, y);
      t.tileId = static_cast<int16_t>(y * level.width + x);
      if (x == 0 || y == 0 || x == level.width - 1 || y == level.height - 1)
        t.ground = t.air = static_cast<int32_t>(0xFFFFFE);
    }
  // The view opens on side 0's Headquarters.
  for (const ScriptRecord& record : level.script.records) {
    const auto* b = std::get_if<ScriptBuilding>(&record);
    if (b && b->kind == 100 && b->side == 0) {
      map.viewX = std::max(0, (b->tileX - 4) * kTile);
      map.viewY = std::max(0, (b->tileY - 4) * kTile);
      break;
    }
  }
  return map;
}

bool WriteLevelsStage(DataFolder& folder, std::string* error) {
  const Bytes shapes = GroundShapesBytes();
  // Levels of the same size and ground share their pictures.
  std::map<std::tuple<int, int, int>, std::pair<Bytes, Bytes>> pictures;
  for (const SyntheticLevel& level : SyntheticLevels()) {
    if (!CheckSyntheticLevel(level, error)) return false;
    const std::string base = LevelFileBase(level.number);
    if (!folder.WriteFile(LevelScriptPath(level), LevelScriptBytes(level.script), error))
      return false;
    if (!folder.WriteFile(base + ".map", MapFileBytes(SyntheticLevelMap(level)), error))
      return false;
    std::vector<int16_t> index;
    for (int y = 0; y < level.height; ++y)
      for (int x = 0; x < level.width; ++x)
        index.push_back(static_cast<int16_t>(SyntheticGroundShape(x, y)));
    if (!folder.WriteFile(base + ".tmi", TileIndexBytes(level.width, level.height, index), error))
      return false;
    if (!folder.WriteFile(base + ".til", shapes, error)) return false;

    const auto key = std::make_tuple(level.width, level.height, level.script.header.terrainSet);
    auto it = pictures.find(key);
    if (it == pictures.end()) {
      const int w = level.width * kTile, h = level.height * kTile;
      const Bytes high = EncodeJpegRows(
          w, h, 3, [&](int y, uint8_t* row) { FillGroundRow(level, y, 1, row); }, error);
      const Bytes low = EncodeJpegRows(
          w / 2, h / 2, 3, [&](int y, uint8_t* row) { FillGroundRow(level, 2 * y, 2, row); },
          error);
      if (high.empty() || low.empty()) return false;
      it = pictures.emplace(key, std::make_pair(PictureFileBytes(high), PictureFileBytes(low)))
               .first;
    }
    if (!folder.WriteFile(base + ".srf", it->second.first, error)) return false;
    if (!folder.WriteFile(base + ".srfa", it->second.second, error)) return false;
  }
  return true;
}

}  // namespace mkdata
