/*
 * Checks the file helpers inside a scratch folder: changing extensions, loading and measuring
 * files, summing bytes, and opening with a message box on failure. Files are written with forward
 * slashes and then reached through backslash paths, some in different letter case, so the path
 * lookup is tested along the way. A failure shows in the return value and, for some helpers, in a
 * box; the fixture collects the box texts, and tests compare the complete list or require it to be
 * empty.
 */
#include "datafiles/file_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "datafiles/scratch_folder.h"

namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

using FileHelpersTest = ScratchFolderTest;

// The path is changed in place: everything from its last dot on is cut and the new extension,
// which brings its own dot, is appended. Without a dot nothing is cut, so "savegame\t07" just
// grows and an empty path becomes the extension alone.
TEST(ChangeExtension, Table) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"data\\sprites.inf", ".info", "data\\sprites.info"},
      {"data\\sprites.inf", ".data", "data\\sprites.data"},
      {"savegame\\t07", ".tmp", "savegame\\t07.tmp"},
      {"data.v2\\readme", ".txt", "data.txt"},  // the folder's dot is the last one
      {"a.b.c", ".d", "a.b.d"},
      {"trailing.", ".e", "trailing.e"},
      {"", ".x", ".x"},
  };
  for (const Case& c : cases) {
    CString path = c.path;
    ChangeExtension(path, c.extension);
    EXPECT_EQ(path.str(), c.expected) << c.path << " + " << c.extension;
  }
}

TEST_F(FileHelpersTest, AllocFileBufferTexts) {
  WriteFile("data/empty.bin", {});
  WriteFile("data/ten.bin", Bytes(10, 1));
  EXPECT_EQ(AllocFileBuffer("data\\none.bin"), nullptr);
  EXPECT_EQ(AllocFileBuffer("data\\empty.bin"), nullptr);
  EXPECT_EQ(AllocFileBuffer("data"), nullptr);  // a folder has no file size
  EXPECT_THAT(BoxTexts(), ElementsAre("Korvanth: Can't open 'data\\none.bin' file!",
                                      "Korvanth: Wrong file size 'data\\empty.bin' which contains "
                                      "'' ?!?",
                                      "Korvanth: Can't open 'data' file!"));
  // The boxes of the three failures are dropped, so the emptiness check below speaks for the
  // successful load only.
  ClearBoxes();
  uint32_t size = 0;
  void* buffer = AllocFileBuffer("DATA\\Ten.bin", &size);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(size, 10u);
  EXPECT_TRUE(BoxTexts().empty());
  // The caller owns the buffer and releases it with free, not delete.
  std::free(buffer);
}

// The table of the shared random stream is loaded like this at start-up.
TEST_F(FileHelpersTest, ReadWholeFileStaysInsideItsBuffer) {
  // Multiplying by 13 makes neighbours differ and repeats only after 256 bytes, so shifted or
  // swapped data would not compare equal.
  Bytes content(1000);
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 13);
  WriteFile("data/generic.file", content);

  uint32_t size = 0;
  auto* table = static_cast<uint8_t*>(AllocFileBuffer("data\\generic.file", &size));
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(ReadWholeFile("data\\generic.file", table, size));
  EXPECT_EQ(Bytes(table, table + size), content);
  EXPECT_EQ(FileSizeByName("data\\generic.file"), 1000);
  std::free(table);

  // A buffer smaller than the file takes only what fits.
  Bytes small(600, 0xEE);
  // The limit of 500 is below both the file's 1000 bytes and the buffer's 600; the last 100 bytes
  // serve as a guard and must keep 0xEE.
  ASSERT_TRUE(ReadWholeFile("data\\generic.file", small.data(), 500));
  EXPECT_EQ(Bytes(small.begin(), small.begin() + 500),
            Bytes(content.begin(), content.begin() + 500));
  EXPECT_EQ(Bytes(small.begin() + 500, small.end()), Bytes(100, 0xEE));
  EXPECT_TRUE(BoxTexts().empty());

  EXPECT_FALSE(ReadWholeFile("data\\missing.file", small.data(), small.size()));
  // A missing file counts as size 0 without a box; the single text below comes from ReadWholeFile.
  EXPECT_EQ(FileSizeByName("data\\missing.file"), 0);
  EXPECT_THAT(BoxTexts(), ElementsAre("Korvanth: Unable to open file 'data\\missing.file'"));
}

TEST_F(FileHelpersTest, FileByteSumAddsEveryByteOnce) {
  // The sizes lie on and beside multiples of 4096, where reading in blocks could drop or repeat a
  // byte.
  for (size_t n : {0, 1, 4095, 4096, 4097, 8193}) {
    SCOPED_TRACE(n);
    Bytes content(n);
    uint32_t expected = 0;
    for (size_t i = 0; i < n; ++i) {
      // Values run from 3 to 253 and are never 0, so a skipped byte changes the sum.
      content[i] = static_cast<uint8_t>(i % 251 + 3);
      expected += content[i];
    }
    WriteFile("savegame/savegame_00.data", content);
    EXPECT_EQ(FileByteSum("Savegame\\savegame_00.data"), expected);
  }
  // A missing file gives the same 0 as an empty one, and no box.
  EXPECT_EQ(FileByteSum("savegame\\missing.data"), 0u);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FileHelpersTest, ExistsAndOpenOrBox) {
  WriteFile("data/present.tmi", Bytes(4, 2));
  EXPECT_TRUE(FileExists("data\\Present.tmi"));
  EXPECT_FALSE(FileExists("data\\absent.tmi"));
  EXPECT_TRUE(BoxTexts().empty());

  auto reading = OpenFileOrBox("data\\present.tmi", "rb");
  ASSERT_NE(reading, nullptr);
  uint8_t got[8] = {};
  // Eight bytes are asked for and the file has four, so the short count is returned.
  EXPECT_EQ(reading->Read(got, sizeof got), 4u);
  auto writing = OpenFileOrBox("data\\new.bin", "wb");
  ASSERT_NE(writing, nullptr);
  writing->Write("xyz", 3);
  // Closed before the file is read back, so that the written bytes have reached it.
  writing->Close();
  EXPECT_EQ(ReadFile("data/new.bin"), Bytes({'x', 'y', 'z'}));
  auto appending = OpenFileOrBox("data\\new.bin", "ab");
  ASSERT_NE(appending, nullptr);
  appending->Write("!", 1);
  appending->Close();
  EXPECT_EQ(ReadFile("data/new.bin"), Bytes({'x', 'y', 'z', '!'}));
  EXPECT_TRUE(BoxTexts().empty());

  EXPECT_EQ(OpenFileOrBox("data\\absent.tmi", "rb"), nullptr);
  // Writing creates a file but not the folder it should go into.
  EXPECT_EQ(OpenFileOrBox("nofolder\\new.bin", "wb"), nullptr);
  EXPECT_THAT(BoxTexts(), ElementsAre("Korvanth: Cannot open file 'data\\absent.tmi'",
                                      "Korvanth: Cannot open file 'nofolder\\new.bin'"));
}

}  // namespace
