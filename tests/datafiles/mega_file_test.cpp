/*
 * Exercises the global package reader g_MegaFile and the loaders built on it with packages written
 * to a scratch folder, either by mkdata::PackageWriter or from hand-built bytes when the directory
 * must be damaged or exact. A test writes data/sprites.info and data/sprites.data, opens the pair,
 * asks for entries, and compares both the bytes returned and the error boxes recorded by the
 * headless system. The reader is one shared object that the fixture closes after each test, and
 * boxes pile up until ClearBoxes is called.
 */
#include "datafiles/mega_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/scratch_folder.h"
#include "mkdata/package_writer.h"

namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

// Steps of 7 modulo 256 repeat only after 256 bytes, and different seeds give different first
// bytes, so a read from the wrong offset or entry shows. Pattern(5, 2) is 2, 9, 16, 23, 30.
Bytes Pattern(size_t n, uint8_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
  return b;
}

Bytes Buffer(const uint8_t* p, uint32_t n) {
  return Bytes(p, p + n);
}

class MegaFileTest : public ScratchFolderTest {
 protected:
  void WritePackage(const mkdata::PackageWriter& package) {
    WriteFile("data/sprites.info", package.DirectoryBytes());
    WriteFile("data/sprites.data", package.BlobBytes());
  }
  // Writes the package and opens it as the game does.
  void OpenPackage(const mkdata::PackageWriter& package) {
    WritePackage(package);
    // Open gets a name ending in .inf, with a backslash, yet loads the .info and .data files
    // written above: it derives both names from this one argument.
    ASSERT_TRUE(g_MegaFile.Open("data\\sprites.inf"));
    ASSERT_TRUE(BoxTexts().empty());
  }
  void TearDown() override {
    // The reader outlives the test, so its entries are dropped here, before the base class leaves
    // the folder and deletes it.
    g_MegaFile.Close();
    ScratchFolderTest::TearDown();
  }
};

TEST_F(MegaFileTest, RoundTripThroughTheWriter) {
  // The prefix has 9 characters, so the whole name has exactly 260, the longest that opens;
  // DamagedDirectoryFailsCleanly expects 261 to be refused.
  const std::string longName = "sprites2\\" + std::string(260 - 9, 'q');
  mkdata::PackageWriter package;
  package.Add("sprites2\\Tank_Blue.ps6", Pattern(300, 1));
  package.Add("sprites2\\tank", Pattern(5, 2));  // a prefix of the entry above, sorted first
  package.Add("empty.msk", {});
  package.Add(longName, Pattern(17, 3));
  OpenPackage(package);
  EXPECT_EQ(g_MegaFile.GetEntryCount(), 4);

  // Mixed-case queries find the lower-case entries, each read into a buffer of its own.
  uint32_t size = 0;
  uint8_t* first = g_MegaFile.ReadEntry("SPRITES2\\tank_BLUE.Ps6", &size);
  uint8_t* second = g_MegaFile.ReadEntry("sprites2\\tank_blue.ps6");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(size, 300u);
  EXPECT_NE(first, second);
  EXPECT_EQ(Buffer(first, 300), Pattern(300, 1));
  first[0] ^= 0xFF;
  EXPECT_EQ(Buffer(second, 300), Pattern(300, 1));
  std::free(first);
  std::free(second);

  uint8_t* tank = g_MegaFile.ReadEntry("Sprites2\\Tank", &size);
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(Buffer(tank, size), Pattern(5, 2));
  std::free(tank);
  uint8_t* longest = g_MegaFile.ReadEntry(longName, &size);
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(Buffer(longest, size), Pattern(17, 3));
  std::free(longest);

  // An empty entry is there and readable, but does not count as present.
  uint8_t* empty = g_MegaFile.ReadEntry("EMPTY.msk", &size);
  // A zero-length entry still gives a non-null buffer, since null is how ReadEntry reports
  // failure.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(size, 0u);
  std::free(empty);
  EXPECT_FALSE(PackageHasEntry("empty.msk"));
  EXPECT_TRUE(PackageHasEntry("SPRITES2\\TANK"));

  EXPECT_EQ(g_MegaFile.GetEntrySize("sprites2\\TANK_blue.ps6"), 300);
  // An absent entry has size 0, the same as an empty one, so the size alone can't tell them apart.
  // Neither this query nor PackageHasEntry shows a box; the failed ReadEntry below does.
  EXPECT_EQ(g_MegaFile.GetEntrySize("sprites2\\tank_red.ps6"), 0);
  EXPECT_FALSE(PackageHasEntry("nothing.ps6"));
  EXPECT_TRUE(BoxTexts().empty());

  EXPECT_EQ(g_MegaFile.ReadEntry("Sprites2\\Tank_Red.PS6"), nullptr);
  EXPECT_THAT(BoxTexts(), ElementsAre("Korvanth: Asked file 'sprites2\\tank_red.ps6' is not found "
                                      "in a package."));

  // Queries stay allowed after closing and find nothing. TearDown then closes again, so Close has
  // to accept a second call.
  g_MegaFile.Close();
  EXPECT_EQ(g_MegaFile.GetEntrySize("sprites2\\tank"), 0);
}

// Lookups compare whole names: neither a stored prefix of the query nor a stored name that
// only shares the query's end may stand in for an absent entry.
TEST_F(MegaFileTest, FindEntryComparesWholeNames) {
  mkdata::PackageWriter package;
  package.Add("sprites\\abd", Pattern(3, 1));
  package.Add("sprites\\xbc", Pattern(3, 2));
  package.Add("units", Pattern(3, 3));
  OpenPackage(package);
  for (const char* absent : {"sprites\\abc", "units.ps6", "unit", "sprites\\", ""}) {
    SCOPED_TRACE(absent);
    // A miss is reported as the entry count, here 3, one past the last index, so a caller must
    // compare the result with the count before using it.
    EXPECT_EQ(g_MegaFile.FindEntry(absent), 3);
  }
  EXPECT_EQ(g_MegaFile.FindEntry("sprites\\abd"), 0);
  EXPECT_EQ(g_MegaFile.FindEntry("sprites\\xbc"), 1);
  EXPECT_EQ(g_MegaFile.FindEntry("units"), 2);
}

TEST_F(MegaFileTest, EmptyOrNegativeCountOpensWithNothingInIt) {
  for (int32_t count : {0, -5}) {
    SCOPED_TRACE(count);
    // Just the 8 header bytes are written. The first word is 7 here and 0 in the golden directory,
    // and both open.
    WriteFile("data/sprites.info", mkdata::ByteWriter().U32(7).I32(count).Take());
    WriteFile("data/sprites.data", {});
    ASSERT_TRUE(g_MegaFile.Open("data\\sprites.inf"));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(g_MegaFile.GetEntryCount(), 0);
    EXPECT_EQ(g_MegaFile.ReadEntry("any.ps6"), nullptr);
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Korvanth: Asked file 'any.ps6' is not found in a package."));
    ClearBoxes();
  }
}

TEST_F(MegaFileTest, MissingFilesShowTheirPaths) {
  // Neither file exists yet, but a single box appears: the directory is tried first and its
  // failure ends the opening.
  EXPECT_FALSE(g_MegaFile.Open("data\\sprites.inf"));
  EXPECT_THAT(BoxTexts(), ElementsAre("Korvanth: Can't find a file:data\\sprites.info"));
  ClearBoxes();

  // Without the blob the directory stays loaded, but nothing can be read.
  mkdata::PackageWriter package;
  package.Add("a.ps6", Pattern(10, 1));
  WriteFile("data/sprites.info", package.DirectoryBytes());
  EXPECT_FALSE(g_MegaFile.Open("data\\sprites.inf"));
  EXPECT_THAT(BoxTexts(), ElementsAre("Korvanth: Can't find a file:data\\sprites.data"));
  EXPECT_EQ(g_MegaFile.GetEntrySize("a.ps6"), 10);
  ClearBoxes();
  EXPECT_EQ(g_MegaFile.ReadEntry("a.ps6"), nullptr);
  EXPECT_THAT(BoxTexts(),
              ElementsAre("Korvanth: Asked file 'a.ps6' could not be read from a package."));
}

// The directory as the game's files lay it out, byte by byte: header word, entry count, then
// per entry the name with every byte rotated left by one bit, its end byte 0, offset and size.
TEST_F(MegaFileTest, GoldenDirectoryMatchesTheWriterAndTheReader) {
  const Bytes golden = {
      0x00, 0x00, 0x00, 0x00,                                                  // header word
      0x02, 0x00, 0x00, 0x00,                                                  // two entries
      0xC2, 0x5C, 0xE0, 0xE6, 0x6C, 0x00,                                      // "a.ps6"
      0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,                          // offset 0, size 3
      0xEA, 0xDC, 0xD2, 0xE8, 0xE6, 0xB8, 0xC4, 0x5C, 0xDA, 0xE6, 0xD6, 0x00,  // "units\b.msk"
      0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,                          // offset 3, size 2
  };
  const Bytes blob = {10, 11, 12, 20, 21};
  // The entries go in out of order and in mixed case. The writer has to lower-case and sort them
  // and lay out the blob in sorted order, so a.ps6 takes bytes 0 to 2 and units\b.msk starts at 3.
  mkdata::PackageWriter package;
  package.Add("Units\\B.msk", {20, 21});
  package.Add("a.ps6", {10, 11, 12});
  EXPECT_EQ(package.DirectoryBytes(), golden);
  EXPECT_EQ(package.BlobBytes(), blob);

  // The reader gets the literal bytes, not the writer's output, so a mistake shared by the two
  // cannot cancel out.
  WriteFile("data/sprites.info", golden);
  WriteFile("data/sprites.data", blob);
  ASSERT_TRUE(g_MegaFile.Open("data\\sprites.inf"));
  ASSERT_EQ(g_MegaFile.GetEntryCount(), 2);
  EXPECT_EQ(g_MegaFile.GetEntryName(0), CString("a.ps6"));
  EXPECT_EQ(g_MegaFile.GetEntryName(1), CString("units\\b.msk"));
  uint32_t size = 0;
  uint8_t* b = g_MegaFile.ReadEntry("units\\b.msk", &size);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Buffer(b, size), (Bytes{20, 21}));
  std::free(b);
  EXPECT_TRUE(BoxTexts().empty());
}

struct Damage {
  const char* what;
  Bytes directory;
};

// Builds one raw entry without the sorting or lower-casing of PackageWriter, so callers pass
// lower-case names in order. It takes the name's length plus 9 bytes: 14 for a.ps6.
Bytes Entry(const std::string& name, uint32_t offset, uint32_t size) {
  mkdata::ByteWriter w;
  for (char c : name) w.U8(mkdata::StoreNameByte(static_cast<uint8_t>(c)));
  return w.U8(0).U32(offset).U32(size).Take();
}

// The count is written as given, whatever the number of entries, which lets a case claim 3 and
// supply 2.
Bytes Directory(int32_t count, const std::vector<Bytes>& entries) {
  mkdata::ByteWriter w;
  w.U32(0).I32(count);
  for (const Bytes& e : entries) w.Append(e);
  return w.Take();
}

Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

TEST_F(MegaFileTest, DamagedDirectoryFailsCleanly) {
  const Bytes good = Entry("a.ps6", 0, 16);
  const Bytes longName = Entry(std::string(261, 'n'), 0, 1);
  // The cuts are measured from the start of the file: 8 header bytes, then 14 per entry, of which
  // 6 are the name and its end byte. So 6 stops inside the count, 8 + 3 leaves a.p without an end
  // byte, 8 + 6 + 6 stops two bytes into the size, and 8 + 14 + 10 loses the second entry's whole
  // size.
  const std::vector<Damage> cases = {
      {"header cut short", Cut(Directory(1, {good}), 6)},
      {"count past the bytes left", Directory(3, {good, good})},
      {"huge count", Directory(INT32_MAX, {good})},
      {"name without its end", Cut(Directory(1, {good}), 8 + 3)},
      {"name over 260 bytes", Directory(1, {longName})},
      {"cut in the size", Cut(Directory(1, {good}), 8 + 6 + 6)},
      {"second entry cut", Cut(Directory(2, {good, good}), 8 + 14 + 10)},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    WriteFile("data/sprites.info", d.directory);
    // The blob holds the full 16 bytes the good entry asks for, so the refusal can come from the
    // directory alone.
    WriteFile("data/sprites.data", Pattern(16, 9));
    EXPECT_FALSE(g_MegaFile.Open("data\\sprites.inf"));
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Korvanth: Package directory 'data\\sprites.info' is damaged."));
    // nothing of the damaged directory is kept
    EXPECT_EQ(g_MegaFile.GetEntryCount(), 0);
    EXPECT_EQ(g_MegaFile.GetEntrySize("a.ps6"), 0);
    ClearBoxes();
  }
}

// Each entry is read on its own: one that lies outside the blob refuses its own read only.
TEST_F(MegaFileTest, AnEntryOutsideTheBlobRefusesOnlyItsRead) {
  const Bytes good = Entry("a.ps6", 0, 16);
  // In a blob of 16 bytes, 10 + 7 passes the end by one. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32
  // bits and would seem to end exactly at 16. A size of 0xFFFFFFFF is -1 when taken as signed,
  // hence the check below that the reported size is not negative.
  const Bytes bad[] = {Entry("b.ps6", 10, 7), Entry("b.ps6", 0xFFFFFFF0u, 0x20),
                       Entry("b.ps6", 0, 0xFFFFFFFFu)};
  for (const Bytes& b : bad) {
    WriteFile("data/sprites.info", Directory(2, {good, b}));
    WriteFile("data/sprites.data", Pattern(16, 9));
    ASSERT_TRUE(g_MegaFile.Open("data\\sprites.inf"));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(g_MegaFile.GetEntryCount(), 2);
    EXPECT_GE(g_MegaFile.GetEntrySize("b.ps6"), 0);
    EXPECT_EQ(g_MegaFile.ReadEntry("b.ps6"), nullptr);
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Korvanth: Asked file 'b.ps6' could not be read from a package."));
    uint8_t* a = g_MegaFile.ReadEntry("a.ps6");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Buffer(a, 16), Pattern(16, 9));
    std::free(a);
    ClearBoxes();
  }
}

TEST_F(MegaFileTest, BlobCutAfterOpeningFailsTheRead) {
  mkdata::PackageWriter package;
  package.Add("a.ps6", Pattern(40, 1));
  package.Add("b.ps6", Pattern(40, 2));
  OpenPackage(package);
  // The blob had 80 bytes, a.ps6 in 0 to 39 and b.ps6 in 40 to 79. At 60 bytes the second has 20
  // left and the first is still whole.
  std::filesystem::resize_file("data/sprites.data", 60);
  EXPECT_EQ(g_MegaFile.ReadEntry("B.ps6"), nullptr);
  EXPECT_THAT(BoxTexts(),
              ElementsAre("Korvanth: Asked file 'b.ps6' could not be read from a package."));
  uint8_t* a = g_MegaFile.ReadEntry("a.ps6");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Buffer(a, 40), Pattern(40, 1));
  std::free(a);
}

TEST_F(MegaFileTest, LoadPoEntryKeepsRowsAndRefusesShortTables) {
  mkdata::PackageWriter package;
  package.Add("gun.po1", Pattern(384, 1));
  package.Add("odd.po1", Pattern(200, 2));
  package.Add("gun.po2", Pattern(128, 3));
  package.Add("tiny.po2", Pattern(127, 4));
  OpenPackage(package);

  // The flag picks the list: true appends to g_Po1Data and g_Po1Counts, which share their indexes,
  // false to g_Po2Data.
  EXPECT_TRUE(LoadPoEntry("Gun.po1", true));
  EXPECT_TRUE(LoadPoEntry("odd.po1", true));
  EXPECT_TRUE(LoadPoEntry("GUN.po2", false));
  ASSERT_EQ(g_Po1Data.GetSize(), 2);
  // Counts are whole groups of 128 bytes: 384 gives 3, and 200 gives 1 with 72 over. The data
  // still keeps all 200 bytes.
  EXPECT_THAT(std::vector<uint32_t>(g_Po1Counts.begin(), g_Po1Counts.end()), ElementsAre(3, 1));
  EXPECT_EQ(Buffer(static_cast<uint8_t*>(g_Po1Data[0]), 384), Pattern(384, 1));
  EXPECT_EQ(Buffer(static_cast<uint8_t*>(g_Po1Data[1]), 200), Pattern(200, 2));
  ASSERT_EQ(g_Po2Data.GetSize(), 1);
  EXPECT_EQ(Buffer(static_cast<uint8_t*>(g_Po2Data[0]), 128), Pattern(128, 3));
  EXPECT_TRUE(BoxTexts().empty());

  // At 127 bytes this is one short of the 128 that gun.po2 was accepted with.
  EXPECT_FALSE(LoadPoEntry("Tiny.po2", false));
  EXPECT_FALSE(LoadPoEntry("none.po1", true));
  EXPECT_THAT(BoxTexts(),
              ElementsAre("Korvanth: Asked file 'tiny.po2' is too short for an offset table.",
                          "Korvanth: Asked file 'none.po1' is not found in a package."));
  EXPECT_EQ(g_Po1Data.GetSize(), 2);
  EXPECT_EQ(g_Po2Data.GetSize(), 1);

  ReleaseMegaFileBuffers();
  // Sizes are not negative, so the sum is 0 only when all three lists are empty.
  EXPECT_EQ(g_Po1Data.GetSize() + g_Po2Data.GetSize() + g_Po1Counts.GetSize(), 0);
}

}  // namespace
