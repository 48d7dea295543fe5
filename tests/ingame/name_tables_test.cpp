// The kind tables: names, weapon texts, pictures with their offsets and descriptions.
#include "ingame/name_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "ingame/info_box.h"
#include "ingame/name_texts.h"

namespace {

// Each row must hold for five independent lookups, so a kind can have a name and yet no picture.
// Kinds 0, 35 and 114 have no texts at all and still answer "n/a" as their weapon and an empty
// string for the rest.
TEST(NameTablesTest, KindsGiveTheirTexts) {
  struct Case {
    int kind;
    std::string english, chinese, weapon, picture, description;
  };
  const Case cases[] = {
      {7, "Light Panzer", kGbNameLightPanzer, "armour piercing", "3\\ca", kGbDescLightPanzer},
      {107, "WindTrap", kGbNameWindTrap, "n/a", "2\\Wind", kGbDescWindTrap},
      {46, "Rogon Bomb", kGbNameRogonBomb, "Nuclear bomb", "7\\N", kGbDescRogonBomb},
      {40, "Advancer", kGbNameAdvancer, "laser", "", ""},
      {109, "Top Sentry G10", "Top Sentry G10", "n/a", "", ""},
      {115, "Radar", kGbNameRadar, "n/a", "", ""},
      {1007, "increase tech-level for 500   ", kGbNameTechLevel, "n/a", "", ""},
      {0, "", "", "n/a", "", ""},
      {35, "", "", "n/a", "", ""},
      {114, "", "", "n/a", "", ""},
  };
  for (const Case& c : cases) {
    // All rows share the same expectations, so the trace is what tells which kind failed.
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GetTypeNameEnglish(c.kind), c.english);
    EXPECT_EQ(GetTypeNameChinese(c.kind), c.chinese);
    EXPECT_EQ(GetWeaponText(c.kind), c.weapon);
    EXPECT_EQ(GetInfoBoxPicture(c.kind), c.picture);
    EXPECT_EQ(GetInfoBoxDescription(c.kind), c.description);
  }
}

// GetInfoBoxPicture also writes the global g_InfoPictureOffset, so the order of calls matters: a
// kind without a picture leaves -49 from kind 105 in place.
TEST(NameTablesTest, PictureOffsetFollowsTheLastKindWithAPicture) {
  GetInfoBoxPicture(30);
  EXPECT_EQ(g_InfoPictureOffset, -32);
  GetInfoBoxPicture(105);
  EXPECT_EQ(g_InfoPictureOffset, -49);
  GetInfoBoxPicture(40);  // no picture: the offset stays
  GetInfoBoxPicture(999);
  EXPECT_EQ(g_InfoPictureOffset, -49);
}

// The comparison is by characters, not by pointer, so two equal copies of the text would pass too.
TEST(NameTablesTest, ResearchInfluxTwoAndThreeShareOneDescription) {
  EXPECT_STREQ(GetInfoBoxDescription(21), GetInfoBoxDescription(20));
  EXPECT_STRNE(GetInfoBoxDescription(19), GetInfoBoxDescription(20));
}

}  // namespace
