#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/launcher_dlg.h"
#include "datafiles/mega_file.h"
#include "display/display.h"
#include "display/picture.h"
#include "display/sprite_sets.h"
#include "display/sprites.h"
#include "platform/system/system.h"

// Frame f of set i is at i * kTurretFrames + f, and the other flat tables work alike with their
// own frame count. Slots are null until a package fills them.
SpriteFrame* g_TurretSpritesBlue[kTurretSets * kTurretFrames];
SpriteFrame* g_TurretSpritesGreen[kTurretSets * kTurretFrames];
SpriteFrame* g_ChassisSpritesBlue[kChassisSets * kChassisFrames];
SpriteFrame* g_ChassisSpritesGreen[kChassisSets * kChassisFrames];
// A chassis without a smoke package keeps null slots here, so a reader has to expect null.
SpriteFrame* g_ChassisSmokeBlue[kChassisSets * kChassisSmokeFrames];
SpriteFrame* g_ChassisSmokeGreen[kChassisSets * kChassisSmokeFrames];
// Shadows are loaded under the blue names only, so one table serves both sides.
SpriteFrame* g_ChassisShadows[kChassisSets * kChassisFrames];
// The step from set to set is kChassisFrames here, not the kChassisSmokeFrames of the smoke
// tables.
SpriteFrame* g_ChassisSmokeShadows[kChassisSets * kChassisFrames];
SpriteFrame* g_BoomSpritesBlue[kBoomSets * kBoomFrames];
SpriteFrame* g_BoomSpritesGreen[kBoomSets * kBoomFrames];
SpriteFrame* g_MuzzleFlashSprites[kFireSets * kFireFrames];

// The position in this list is the set number used to index the turret tables, so moving a name
// moves its frames.
const char* const kTurretNames[kTurretSets] = {
    "Units\\1AA", "Units\\1A",     "Units\\1C",     "Units\\1F",     "Units\\1S",
    "Units\\2AA", "Units\\2A",     "Units\\2C",     "Units\\2F",     "Units\\2S",
    "Units\\3AA", "Units\\3A",     "Units\\3C",     "Units\\3F",     "Units\\3S",
    "Units\\1I",  "Units\\tur_01", "Units\\tur_02", "Units\\tur_03", "Units\\tur_05",
    "Units\\5W1", "Units\\5W2",    "Units\\5W3",    "Units\\5W4",    "Units\\5W5"};
const char* const kChassisNames[kChassisSets] = {"Units\\chA",  "Units\\chB", "Units\\chC",
                                                 "Units\\chI1", "Units\\chW", "Units\\chN"};
// These set numbers are not the turret ones: "Units\\5W1" is set 15 here and set 20 in
// kTurretNames.
const char* const kBoomNames[kBoomSets] = {
    "Units\\1AA", "Units\\1A", "Units\\1C", "Units\\1F",  "Units\\1S",  "Units\\2AA",
    "Units\\2A",  "Units\\2C", "Units\\2F", "Units\\2S",  "Units\\3AA", "Units\\3A",
    "Units\\3C",  "Units\\3F", "Units\\3S", "Units\\5W1", "Units\\5W2"};
// Numbered on its own as well: "Units\\2A" is set 2 here and set 6 in kTurretNames.
const char* const kFireNames[kFireSets] = {"Units\\1A",     "Units\\1C",     "Units\\2A",
                                           "Units\\2C",     "Units\\3A",     "Units\\3C",
                                           "Units\\tur_01", "Units\\tur_02", "Units\\5W4"};

// Each entry gives a package name, its number of frame slots and, where set, the flag for a
// low-detail variant. The name is also the lookup key, so renaming an entry breaks the callers
// that ask for it.
const SingleSpriteSet kSingleSpriteSets[] = {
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
    {"extras\\bigexplo\\e_air2", 100, true},
    {"extras\\bigexplo\\e_bubg", 100, true},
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
const int kSingleSpriteSetCount = sizeof kSingleSpriteSets / sizeof kSingleSpriteSets[0];

namespace {

// One table per entry of kSingleSpriteSets, under the same index. They are built at the first call
// and not resized afterwards, so pointers handed out by SpriteSet stay valid.
std::vector<std::vector<SpriteFrame*>>& SingleTables() {
  static std::vector<std::vector<SpriteFrame*>> tables = [] {
    std::vector<std::vector<SpriteFrame*>> t;
    for (int i = 0; i < kSingleSpriteSetCount; ++i)
      t.emplace_back(static_cast<size_t>(kSingleSpriteSets[i].capacity), nullptr);
    return t;
  }();
  return tables;
}

// The result is true even when nothing was shown, as the picture is only decoration.
bool ShowLoadingPicture() {
  // Null at the start, so the release below can tell whether a surface was made.
  platform::Surface* picture = nullptr;
  int width = 0, height = 0;
  // A missing or broken picture only leaves the screen as it was.
  if (LoadPicture(&picture, "data\\pictures\\adapting.srf", &width, &height, 0) && picture &&
      g_PrimarySurface) {
    // A larger picture is cut, not scaled: of 800 x 600 the upper left 640 x 480 is shown.
    RECT area{0, 0, width < 640 ? width : 640, height < 480 ? height : 480};
    g_PrimarySurface->BltFast(0, 0, picture, &area, platform::DDBLTFAST_WAIT);
  }
  // Tests the pointer and not the result of LoadPicture, which can fail on a band after it has
  // made the surface.
  if (picture) picture->Release();
  return true;
}

// The green package is not tried once the blue one has failed.
bool LoadSideSets(const char* name, const char* blue, const char* green, SpriteFrame** blueTable,
                  SpriteFrame** greenTable, int capacity) {
  return LoadSpritePackage(CString(name) + blue, blueTable, capacity) &&
         LoadSpritePackage(CString(name) + green, greenTable, capacity);
}

}  // namespace

// Returns the bare slot array, or null for an unknown name. It carries no length, so the caller
// must keep its index below the set's capacity.
SpriteFrame** SpriteSet(const char* name) {
  for (int i = 0; i < kSingleSpriteSetCount; ++i)
    if (CString(kSingleSpriteSets[i].name) == CString(name)) return SingleTables()[i].data();
  return nullptr;
}

// Hands the set's capacity to FrameAt along with the index, which a caller of SpriteSet has to
// mind itself.
SpriteFrame* SpriteSetFrame(const char* name, int index) {
  for (int i = 0; i < kSingleSpriteSetCount; ++i)
    if (CString(kSingleSpriteSets[i].name) == CString(name))
      return FrameAt(SingleTables()[i].data(), kSingleSpriteSets[i].capacity, index);
  return nullptr;
}

bool CGameFrame::LoadGameSprites() {
  ShowLoadingPicture();
  // Starts again from 0 on each run, before the bar is switched on.
  g_LoadedBytes = 0;
  g_LoadingBarActive = 1;
  for (int i = 0; i < kTurretSets; ++i) {
    const CString name = kTurretNames[i];
    // Set 2, for example, reads "Units\\1C_blue" and "Units\\1C_gren" into the slots from 2 *
    // kTurretFrames on.
    if (!LoadSideSets(name, "_blue", "_gren", g_TurretSpritesBlue + i * kTurretFrames,
                      g_TurretSpritesGreen + i * kTurretFrames, kTurretFrames))
      return false;
    // Both entries are required for every turret set; there is no check for presence as with the
    // chassis smoke.
    if (!LoadPoEntry(name + ".po1", true) || !LoadPoEntry(name + ".po2", false)) return false;
  }
  for (int i = 0; i < kChassisSets; ++i) {
    const CString name = kChassisNames[i];
    if (!LoadSideSets(name, "_blue", "_gren", g_ChassisSpritesBlue + i * kChassisFrames,
                      g_ChassisSpritesGreen + i * kChassisFrames, kChassisFrames))
      return false;
    // The smoke and shadow packages are optional: a missing entry is skipped, but one that is
    // present and fails to load ends the loading. The check needs the full entry name with .ps6,
    // while the loader gets the name without it.
    if (PackageHasEntry(name + "_bluesmoke.ps6") &&
        !LoadSpritePackage(name + "_bluesmoke", g_ChassisSmokeBlue + i * kChassisSmokeFrames,
                           kChassisSmokeFrames))
      return false;
    if (PackageHasEntry(name + "_grensmoke.ps6") &&
        !LoadSpritePackage(name + "_grensmoke", g_ChassisSmokeGreen + i * kChassisSmokeFrames,
                           kChassisSmokeFrames))
      return false;
    // For shadows the extension is part of the name given to the loader too.
    if (PackageHasEntry(name + "_blue.sha") &&
        !LoadSpritePackage(name + "_blue.sha", g_ChassisShadows + i * kChassisFrames,
                           kChassisFrames))
      return false;
    if (PackageHasEntry(name + "_bluesmoke.sha") &&
        !LoadSpritePackage(name + "_bluesmoke.sha", g_ChassisSmokeShadows + i * kChassisFrames,
                           kChassisFrames))
      return false;
  }
  for (int i = 0; i < kBoomSets; ++i)
    if (!LoadSideSets(kBoomNames[i], "_blueboom", "_grenboom", g_BoomSpritesBlue + i * kBoomFrames,
                      g_BoomSpritesGreen + i * kBoomFrames, kBoomFrames))
      return false;
  // Muzzle flashes have no blue and green variants, so a single table is enough.
  for (int i = 0; i < kFireSets; ++i)
    if (!LoadSpritePackage(CString(kFireNames[i]) + "_fire", g_MuzzleFlashSprites + i * kFireFrames,
                           kFireFrames))
      return false;
  for (int i = 0; i < kSingleSpriteSetCount; ++i) {
    const SingleSpriteSet& set = kSingleSpriteSets[i];
    CString name = set.name;
    // With high detail off, "extras\\bigexplo\\e_air2" is read from
    // "extras\\bigexplo\\e_air2_low". The frames land in the same table, so lookups go on using
    // the plain name.
    if (set.lowDetail && !g_HighDetail) name += "_low";
    if (!LoadSpritePackage(name, SingleTables()[i].data(), set.capacity)) return false;
  }
  // Its result does not end the loading: a failure has shown its own box.
  LoadBuildingSprites(1);
  // The display shows the bar's growth at most every 16 ms; its last state shows now.
  if (g_DirectDraw) g_DirectDraw->ShowHeldPresent();
  // Switched off only now, so that the building sprites and the last present still run with the
  // bar on.
  g_LoadingBarActive = 0;
  SetGameState(kStateCopyright);
  platform::System().ActivateWindow(MainWindowHandle());
  return true;
}
