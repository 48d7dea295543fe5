/*
 * Answers text questions about an object kind from one constant table. Each getter hands the kind
 * to Find, which scans the rows, and returns a field of the row found or a fallback literal when
 * there is none. The two name getters first catch the upgrade-icon kinds, which share one text and
 * skip the table. The texts are constants, so a returned pointer stays valid for the whole run and
 * is not to be freed. GetInfoBoxPicture is the one getter with a side effect: it also stores the
 * picture's offset in a global.
 */
#include "ingame/name_tables.h"

#include "battlefield/registry/object_id.h"
#include "ingame/info_box.h"
#include "ingame/name_texts.h"

namespace {

// Lower bound of the upgrade-icon kinds, itself included: 999 still goes to the table, 1000 does
// not. Only the two name getters test it; the others search the table with whatever kind they get.
constexpr int kTechLevelKinds = 1000;

// Rows are filled in by position, so the field order here must match the columns of the table.
// Several neighbouring fields have the same type, and swapping two of them would still compile and
// show the wrong text.
struct KindTexts {
  int kind;
  const char* english;
  const char* chinese;
  const char* weapon;
  const char* picture;  // "" for none
  // Reaches g_InfoPictureOffset only for a row with a picture; the 0 in rows with an empty picture
  // is just a filler.
  int pictureOffset;
  const char* description;
};

// clang-format off
constexpr KindTexts kKindTexts[] = {
    {kKindLightAntiAir, "Light AntiAir", kGbNameLightAntiAir, "2x antiair rockets", "3\\aa", -50, kGbDescLightAntiAir},
    {kKindMediumAntiAir, "Medium AntiAir", kGbNameMediumAntiAir, "4x antiair rockets", "4\\aa", -40, kGbDescMediumAntiAir},
    {kKindHeavyAntiAir, "Heavy AntiAir", kGbNameHeavyAntiAir, "6x antiair rockets", "5\\aa", -40, kGbDescHeavyAntiAir},
    {kKindLightArtillery, "Light Artillery", kGbNameLightArtillery, "25lbs shell", "3\\ar", -40, kGbDescLightArtillery},
    {kKindMediumArtillery, "Medium Artillery", kGbNameMediumArtillery, "50lbs shell", "4\\ar", -30, kGbDescMediumArtillery},
    {kKindHeavyArtillery, "Heavy Artillery", kGbNameHeavyArtillery, "2x 50lbs shell", "5\\ar", -30, kGbDescHeavyArtillery},
    {kKindLightPanzer, "Light Panzer", kGbNameLightPanzer, "armour piercing", "3\\ca", -50, kGbDescLightPanzer},
    {kKindMediumPanzer, "Medium Panzer", kGbNameMediumPanzer, "armour piercing", "4\\ca", -40, kGbDescMediumPanzer},
    {kKindHeavyPanzer, "Heavy Panzer", kGbNameHeavyPanzer, "armour piercing", "5\\ca", -40, kGbDescHeavyPanzer},
    {kKindLightFlamer, "Light Flamer", kGbNameLightFlamer, "napalm", "3\\fl", -50, kGbDescLightFlamer},
    {kKindMediumFlamer, "Medium Flamer", kGbNameMediumFlamer, "R.X. napalm", "4\\fl", -40, kGbDescMediumFlamer},
    {kKindHeavyFlamer, "Heavy Flamer", kGbNameHeavyFlamer, "2x R.X. napalm", "5\\fl", -40, kGbDescHeavyFlamer},
    {kKindLightSpecial, "Light Special", kGbNameLightSpecial, "laser", "3\\sp", -50, kGbDescLightSpecial},
    {kKindMediumSpecial, "Medium Special", kGbNameMediumSpecial, "fusion lambda", "4\\sp", -40, kGbDescMediumSpecial},
    {kKindHeavySpecial, "Heavy Special", kGbNameHeavySpecial, "black hole mass", "5\\sp", -40, kGbDescHeavySpecial},
    {kKindGoldInflux1, "Gold Influx 1", kGbNameGoldInflux1, "n/a", "6\\gold1", -45, kGbDescGoldInflux1},
    {kKindGoldInflux2, "Gold Influx 2", kGbNameGoldInflux2, "n/a", "6\\gold2", -45, kGbDescGoldInflux2},
    {kKindGoldInflux3, "Gold Influx 3", kGbNameGoldInflux3, "n/a", "6\\gold3", -45, kGbDescGoldInflux3},
    {kKindResearchInflux1, "Research Influx 1", kGbNameResearchInflux1, "n/a", "6\\research1", -37, kGbDescResearchInflux1},
    {kKindResearchInflux2, "Research Influx 2", kGbNameResearchInflux2, "n/a", "6\\research2", -37, kGbDescResearchInflux2},
    // kept on purpose: kinds 20 and 21 share one description
    {kKindResearchInflux3, "Research Influx 3", kGbNameResearchInflux3, "n/a", "6\\research3", -37, kGbDescResearchInflux2},
    {kKindEnergyInflux1, "Energy Influx 1", kGbNameEnergyInflux1, "n/a", "6\\energy1", -42, kGbDescEnergyInflux1},
    {kKindEnergyInflux2, "Energy Influx 2", kGbNameEnergyInflux2, "n/a", "6\\energy2", -42, kGbDescEnergyInflux2},
    {kKindEnergyInflux3, "Energy Influx 3", kGbNameEnergyInflux3, "n/a", "6\\energy3", -42, kGbDescEnergyInflux3},
    {kKindGuardCannon, "Guard Cannon", kGbNameGuardCannon, "armour piercing", "2\\tur2", -40, kGbDescGuardCannon},
    {kKindAADefence, "A.A. Defence", kGbNameAADefence, "4x antiair rockets", "2\\tur4", -40, kGbDescAADefence},
    {kKindPlasmaMob, "Plasma Mob", kGbNamePlasmaMob, "plasma", "2\\tur3", -45, kGbDescPlasmaMob},
    {kKindLedStorm, "LedStorm", kGbNameLedStorm, "44mm", "2\\tur1", -40, kGbDescLedStorm},
    {kKindDefragmentator, "Defragmentator", kGbNameDefragmentator, "18x grenades", "2\\tur5", -50, kGbDescDefragmentator},
    {kKindBomberAttack, "Bomber Attack", kGbNameBomberAttack, "HE bombs", "1\\bmbf", -32, kGbDescBomberAttack},
    {kKindCarryAll, "CarryAll", kGbNameCarryAll, "reinforcements", "1\\caryf", -42, kGbDescCarryAll},
    {kKindFighterAssault, "Fighter Assault", kGbNameFighterAssault, "4x AG bombs", "1\\stif", -40, kGbDescFighterAssault},
    {kKindTriplerStrafe, "Tripler Strafe", kGbNameTriplerStrafe, "F-M waves", "1\\trif", -37, kGbDescTriplerStrafe},
    {kKindMeteorStorm, "Meteor Storm", kGbNameMeteorStorm, "body", "1\\metf", -42, kGbDescMeteorStorm},
    {kKindAdvancer, "Advancer", kGbNameAdvancer, "laser", "", 0, ""},
    {kKindKodiak, "Kodiak", kGbNameKodiak, "2x laser", "7\\1", -50, kGbDescKodiak},
    {kKindAAAvenger, "A.A. Avenger", kGbNameAAAvenger, "4x antiair rockets", "7\\2", -50, kGbDescAAAvenger},
    {kKindCougar, "Cougar", kGbNameCougar, "4x magma", "7\\3", -50, kGbDescCougar},
    {kKindGatling, "Gatling", kGbNameGatling, "44mm", "7\\4", -50, kGbDescGatling},
    {kKindAchilles, "Achilles", kGbNameAchilles, "atomic hyperblast", "7\\5", -50, kGbDescAchilles},
    {kKindRogonBomb, "Rogon Bomb", kGbNameRogonBomb, "Nuclear bomb", "7\\N", -40, kGbDescRogonBomb},
    {kKindHeadquarters, "Headquarters", kGbNameHeadquarters, "n/a", "2\\base", -37, kGbDescHeadquarters},
    {kKindLightFactory, "Light Factory", kGbNameLightFactory, "n/a", "2\\light", -37, kGbDescLightFactory},
    {kKindMediumFactory, "Medium Factory", kGbNameMediumFactory, "n/a", "2\\med", -42, kGbDescMediumFactory},
    {kKindHeavyFactory, "Heavy Factory", kGbNameHeavyFactory, "n/a", "2\\heavy", -37, kGbDescHeavyFactory},
    {kKindAirNavigator, "Air Navigator", kGbNameAirNavigator, "n/a", "2\\air", -45, kGbDescAirNavigator},
    {kKindGoldMine, "Gold Mine", kGbNameGoldMine, "n/a", "2\\mine", -49, kGbDescGoldMine},
    {kKindResearchLab, "Research Lab", kGbNameResearchLab, "n/a", "2\\rlab", -45, kGbDescResearchLab},
    {kKindWindTrap, "WindTrap", kGbNameWindTrap, "n/a", "2\\Wind", -38, kGbDescWindTrap},
    {kKindWalkerFactory, "Walker Factory", kGbNameWalkerFactory, "n/a", "2\\walk", -37, kGbDescWalkerFactory},
    {kKindTopSentryG10, "Top Sentry G10", kGbNameTopSentryG10, "n/a", "", 0, ""},
    {kKindTopSentryA20, "Top Sentry A20", kGbNameTopSentryA20, "n/a", "", 0, ""},
    {kKindTopSentryG30, "Top Sentry G30", kGbNameTopSentryG30, "n/a", "", 0, ""},
    {kKindTopSentryG40, "Top Sentry G40", kGbNameTopSentryG40, "n/a", "", 0, ""},
    {kKindTopSentryG50, "Top Sentry G50", kGbNameTopSentryG50, "n/a", "", 0, ""},
    {kKindRadar, "Radar", kGbNameRadar, "n/a", "", 0, ""},
};
// clang-format on

const KindTexts* Find(int kind) {
  // The first matching row wins, so a second row for the same kind would never be reached.
  // Otherwise the order of the rows does not matter.
  for (const KindTexts& entry : kKindTexts)
    if (entry.kind == kind) return &entry;
  // Null is the normal answer for an unlisted kind, and each getter must test for it before
  // touching a field.
  return nullptr;
}

}  // namespace

const char* GetTypeNameEnglish(int kind) {
  // The trailing spaces are part of the returned text. The test comes before the search, so such a
  // kind needs no row.
  if (kind >= kTechLevelKinds) return "increase tech-level for 500   ";
  const KindTexts* entry = Find(kind);
  return entry ? entry->english : "";
}

const char* GetTypeNameChinese(int kind) {
  // The same bound as in GetTypeNameEnglish, so both languages treat the same kinds as upgrade
  // icons.
  if (kind >= kTechLevelKinds) return kGbNameTechLevel;
  const KindTexts* entry = Find(kind);
  return entry ? entry->chinese : "";
}

const char* GetWeaponText(int kind) {
  const KindTexts* entry = Find(kind);
  // The fallback equals the text that unarmed rows such as the Gold Mine carry, so a caller cannot
  // tell an unknown kind from one without a weapon.
  return entry ? entry->weapon : "n/a";
}

const char* GetInfoBoxDescription(int kind) {
  const KindTexts* entry = Find(kind);
  // An empty result has two sources: a kind without a row, or a row whose description is empty,
  // such as the Radar.
  return entry ? entry->description : "";
}

// Call this before reading g_InfoPictureOffset, which belongs to the last kind that had a picture.
// Asking for the Headquarters sets it to -37; asking for the Advancer next returns "" and leaves
// it at -37.
const char* GetInfoBoxPicture(int kind) {
  const KindTexts* entry = Find(kind);
  // The null test must stay first, because the second half reads through the pointer.
  if (!entry || !*entry->picture) return "";
  g_InfoPictureOffset = entry->pictureOffset;
  return entry->picture;
}
