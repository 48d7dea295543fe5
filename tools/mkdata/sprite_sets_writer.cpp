/*
 * Fills folder.sprites with sprite sets and offset tables, driven by the name tables below.
 * DiscFrame draws a frame, SpriteFrameBytes encodes it, and SetWriter strings the encoded frames
 * together as records, closes the file with the end mark and adds it under its entry name. Since
 * the pointer has only 32 headings, SetWriter keeps each encoded frame and copies it wherever the
 * same colour, heading and frame type come up again. The offset tables hold no frames and go to
 * the folder directly.
 */
#include "mkdata/sprite_sets_writer.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mkdata/data_folder.h"
#include "mkdata/sprite_writer.h"

namespace mkdata {
namespace {

constexpr uint16_t kBlue = 0x001F | 0x0200, kGreen = 0x07E0, kNeutral = 0xFFE0, kWhite = 0xFFFF;

// The order matters: the position picks the number of rows in the .po1 table, and the first 15
// names also get the "boom" sets. Insert new names after those 15 to keep that choice.
const char* const kTurrets[] = {
    "Units\\1AA", "Units\\1A",     "Units\\1C",     "Units\\1F",     "Units\\1S",
    "Units\\2AA", "Units\\2A",     "Units\\2C",     "Units\\2F",     "Units\\2S",
    "Units\\3AA", "Units\\3A",     "Units\\3C",     "Units\\3F",     "Units\\3S",
    "Units\\1I",  "Units\\tur_01", "Units\\tur_02", "Units\\tur_03", "Units\\tur_05",
    "Units\\5W1", "Units\\5W2",    "Units\\5W3",    "Units\\5W4",    "Units\\5W5"};
const char* const kChassis[] = {"Units\\chA",  "Units\\chB", "Units\\chC",
                                "Units\\chI1", "Units\\chW", "Units\\chN"};
// These sets exist once per name, without a side suffix, so they are drawn in the neutral colour.
const char* const kFire[] = {"Units\\1A",     "Units\\1C",     "Units\\2A",
                             "Units\\2C",     "Units\\3A",     "Units\\3C",
                             "Units\\tur_01", "Units\\tur_02", "Units\\5W4"};

struct Single {
  const char* name;
  int capacity;
};
// The names have no dot, so SetWriter::Add appends ".ps6" to each. The capacity is the exact
// number of frames written.
const Single kSingles[] = {
    {"extras\\pasy_light", 100},
    {"extras\\pasy_medium", 100},
    {"extras\\pasy_heavy", 100},
    {"extras\\radar", 40},
    {"extras\\cross_as", 21},
    {"extras\\cross_rp", 21},
    {"extras\\click", 10},
    {"extras\\money", 50},
    {"__extras\\gula2", 17},
    {"extras\\missile", 40},
    {"extras\\missileSmoke", 40},
    {"extras\\MissileFlare", 5},
    {"extras\\blast_verysmall", 40},
    {"extras\\blast_small", 40},
    {"extras\\blast_medium", 40},
    {"extras\\blast_big", 40},
    {"extras\\blast2_defrag", 40},
    {"extras\\blast2_artligh", 40},
    {"extras\\blast2_artheav", 40},
    {"extras\\wreck_bu1", 20},
    {"extras\\wreck_bu2", 20},
    {"extras\\sizer", 9},
    {"extras\\fire_sm1", 10},
    {"extras\\fire_sm2", 10},
    {"__extras\\pustkrat", 25},
    {"extras\\heavylaser", 20},
    {"extras\\walker_blast", 5},
    {"extras\\specialfall_light", 29},
    {"extras\\specialfall_medium", 29},
    {"extras\\specialfall_heavy", 29},
    {"__extras\\plasma", 5},
    {"extras\\bodky_r", 20},
    {"extras\\bodky_b", 20},
    {"extras\\bodky_y", 20},
    {"extras\\bodky_g", 20},
    {"extras\\pause", 10},
    {"extras\\satelite_protection", 10},
    {"__extras\\dim1", 21},
    {"__extras\\dim2", 21},
    {"__extras\\dim3", 21},
    {"__extras\\dim4", 21},
    {"extras\\ikony", 100},
    {"extras\\ikonyaura", 10},
    {"extras\\ikonyrpoints", 10},
    {"__extras\\panel2nu", 11},
    {"extras\\flare", 12},
    {"extras\\flamerburst_sma", 32},
    {"extras\\flamerburst_big", 32},
    {"extras\\satlaser", 10},
    {"extras\\newvrak", 22},
    {"extras\\tutorialgfx", 60},
    {"__extras\\dym03", 18},
    {"__extras\\compplay", 2},
    {"extras\\elektron", 30},
    {"extras\\kruh", 20},
    {"extras\\rallypoint", 48},
    {"extras\\walker_teleport", 20},
    {"extras\\chinese_actionsit", 30},
    {"extras\\bigexplo\\clouds", 10},
    {"extras\\bigexplo\\e_unit2", 100},
    {"extras\\bigexplo\\e_turret", 100},
    {"extras\\bigexplo\\e_air2", 100},
    {"extras\\bigexplo\\e_bubg", 100},
    {"extras\\bigexplo\\e_air2_low", 100},
    {"extras\\bigexplo\\e_bubg_low", 100},
    {"specials\\bomber_l", 10},
    {"specials\\bomber_r", 10},
    {"specials\\bomba_l", 20},
    {"specials\\bomba_r", 20},
    {"specials\\bomba_ex", 20},
    {"specials\\meteor_medium", 40},
    {"specials\\meteor_medium_aura", 40},
    {"specials\\meteor_medium_smoke", 50},
    {"specials\\meteor_small", 40},
    {"specials\\meteor_small_aura", 40},
    {"specials\\meteor_small_smoke", 50},
    {"specials\\carryAll", 20},
    {"specials\\carryAll_down", 10},
    {"specials\\carryAll_rear", 10},
    {"specials\\tripler", 10},
    {"specials\\fighter", 10},
    {"specials\\fighter_smoke", 200},
    {"specials\\fighter_bomb", 20},
    {"specials\\fighter_ex", 60},
    {"specials\\tripler_ph", 21},
    {"extras\\infobox", 100},
    {"menu\\ingame", 30},
    {"units\\turrets_shadow", 10},
    {"extras\\shortcuts", 5},
};
const char* const kBuildings[] = {"_base", "_light", "_med",  "_heavy",   "_walker",  "_air",
                                  "_mine", "_rlab",  "_wind", "sentry01", "sentry02", "sentry03"};

// A 12 x 12 disc with a pointer at heading (frame % 32) x 360 / 32 degrees, clockwise from up.
SpriteFrameDesc DiscFrame(uint16_t colour, int frame, bool colourFrame) {
  // Frame 8 gives 90 degrees, so (dx, dy) is (1, 0) and the pointer looks right. The cosine is
  // negated because y grows downward in the picture.
  const double angle = (frame % 32) * 2 * M_PI / 32;
  const double dx = std::sin(angle), dy = -std::cos(angle);
  return FrameFromPicture(12, 12, 6, 6, colourFrame, [&](int x, int y) {
    // The middle of pixels 0 to 11 is 5.5, between two pixels, which keeps the disc symmetric.
    const double px = x - 5.5, py = y - 5.5;
    // The radius is just under 5.5, so the outermost rows and columns stay transparent: at x = 0
    // the square of px alone is 30.25.
    if (px * px + py * py > 30) return kTransparent;
    // The distance along the pointer and the distance to its side. For frame 0 the white pixels
    // are x = 5 and 6 in rows 1 to 5, a line two pixels wide from the centre up.
    const double along = px * dx + py * dy, across = std::fabs(px * dy - py * dx);
    if (along > 0 && across < 1.0) return static_cast<int>(kWhite);
    // Colour 0 is still opaque, as kTransparent is -1; the shape frames rely on this, since only
    // their outline is stored.
    return static_cast<int>(colour);
  });
}

// Keeps a reference to the folder, which must outlive the writer. One writer serves the whole
// stage so that all sets share its cache.
class SetWriter {
 public:
  explicit SetWriter(DataFolder& folder) : folder_(folder) {}
  // The entry name + ".ps6" (or the name as it is, with its own extension) with `count` frames.
  void Add(const std::string& name, int count, uint16_t colour, bool colourFrames = true) {
    // A dot anywhere in the name counts as an extension: "Units\chA_blue.sha" stays as it is,
    // "Units\chA_blue" becomes "Units\chA_blue.ps6".
    const std::string entry = name.find('.') == std::string::npos ? name + ".ps6" : name;
    Bytes file;
    // The heading repeats after 32 frames, so a set of 150 frames needs only 32 drawings.
    for (int i = 0; i < count; ++i) AppendSpriteRecord(file, Frame(colour, i % 32, colourFrames));
    AppendSpriteEnd(file);
    folder_.sprites.Add(entry, std::move(file));
  }

 private:
  // The frames are the same for every set of one colour, so each is drawn once.
  const Bytes& Frame(uint16_t colour, int heading, bool colourFrame) {
    // The heading is below 32 and fills bits 1 to 5, the frame type bit 0, the colour bits 8 to
    // 23, so no two frames share a key. Green 0x07E0 at heading 3 in colour gives 0x07E007.
    const int key = (colour << 8) | (heading << 1) | (colourFrame ? 1 : 0);
    auto it = cache_.find(key);
    if (it == cache_.end())
      it = cache_.emplace(key, SpriteFrameBytes(DiscFrame(colour, heading, colourFrame))).first;
    // The reference stays valid when more frames are added, because a std::map does not move its
    // elements.
    return it->second;
  }

  DataFolder& folder_;
  std::map<int, Bytes> cache_;
};

// Each row holds 32 headings of two int16 values, 128 bytes, and its points lie on a circle of
// radius 8 + 2 x row. Row 1 at heading 8 gives (10, 0), matching the pointer's direction in the
// disc frames.
Bytes PoTable(int rows) {
  ByteWriter out;
  for (int r = 0; r < rows; ++r)
    for (int h = 0; h < 32; ++h) {
      const double angle = h * 2 * M_PI / 32;
      out.I16(static_cast<int16_t>(std::lround(std::sin(angle) * (8 + 2 * r))));
      out.I16(static_cast<int16_t>(std::lround(-std::cos(angle) * (8 + 2 * r))));
    }
  return out.Take();
}

}  // namespace

bool WriteSpriteSetsStage(DataFolder& folder, std::string*) {
  SetWriter sets(folder);
  int turret = 0;
  for (const char* name : kTurrets) {
    const std::string base = name;
    sets.Add(base + "_blue", 150, kBlue);
    sets.Add(base + "_gren", 150, kGreen);
    // The row count cycles through 1, 2 and 3 with the position in kTurrets, so tables of
    // different lengths occur.
    folder.sprites.Add(base + ".po1", PoTable(1 + turret % 3));
    folder.sprites.Add(base + ".po2", PoTable(1));
    ++turret;
  }
  for (const char* name : kChassis) {
    const std::string base = name;
    sets.Add(base + "_blue", 200, kBlue);
    sets.Add(base + "_gren", 200, kGreen);
    // The last chassis goes without the optional smoke and shadow sets.
    if (base == "Units\\chN") continue;
    sets.Add(base + "_bluesmoke", 40, kBlue);
    sets.Add(base + "_grensmoke", 40, kGreen);
    // Shape frames carry no pixels, so the colour passed is 0; the shadow sets are written under
    // the blue name only.
    sets.Add(base + "_blue.sha", 200, 0, false);
    sets.Add(base + "_bluesmoke.sha", 200, 0, false);
  }
  for (int i = 0; i < 17; ++i) {
    // Indices 15 and 16 are replaced, since kTurrets holds other names there: kTurrets[15] is
    // "Units\1I".
    const std::string base = i < 15 ? kTurrets[i] : (i == 15 ? "Units\\5W1" : "Units\\5W2");
    sets.Add(base + "_blueboom", 80, kBlue);
    sets.Add(base + "_grenboom", 80, kGreen);
  }
  for (const char* name : kFire) sets.Add(std::string(name) + "_fire", 164, kNeutral);
  for (const Single& s : kSingles) sets.Add(s.name, s.capacity, kNeutral);
  for (const char* name : kBuildings) {
    const std::string base = name;
    sets.Add("builds\\blue\\" + base, 30, kBlue);
    sets.Add("builds\\green\\" + base, 30, kGreen);
    // The mask and shadow sets have no side in their path, so one of each is written per building.
    sets.Add("builds\\mask\\" + base + ".msk", 30, 0, false);
    sets.Add("builds\\shadow\\" + base + ".sha", 30, 0, false);
  }
  return true;
}

}  // namespace mkdata
