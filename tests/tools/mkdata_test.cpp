/*
 * Writes the synthetic data folder and a small package into scratch folders, then opens them with
 * the game's readers, so that writer and readers are tested against each other. Two runs are also
 * compared file by file. The tests work through the global g_MegaFile, and a test that opens it
 * closes it again at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "datafiles/file_helpers.h"
#include "datafiles/mega_file.h"
#include "datafiles/scratch_folder.h"
#include "mkdata/data_folder.h"
#include "mkdata/generic_file.h"
#include "mkdata/package_writer.h"

namespace {

using MkdataTest = ScratchFolderTest;

// The folder written by WriteAll opens with the game's own readers.
TEST_F(MkdataTest, WriteAllGivesAFolderTheGameReads) {
  std::string error;
  ASSERT_TRUE(mkdata::WriteAll(".", &error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory("savegame"));

  ASSERT_TRUE(g_MegaFile.Open("data\\sprites.inf"));
  uint32_t size = 0;
  uint8_t* note = g_MegaFile.ReadEntry("Korvanth-MkData.txt", &size);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(note), size),
            "Synthetic data written by korvanth-mkdata.\n");
  std::free(note);
  g_MegaFile.Close();

  // As start-up loads the shared random table.
  uint32_t tableSize = 0;
  // The size comes back with the buffer and is then passed on to the read; the caller frees the
  // buffer.
  auto* table = static_cast<uint8_t*>(AllocFileBuffer("data\\generic.file", &tableSize));
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(ReadWholeFile("data\\generic.file", table, tableSize));
  EXPECT_EQ(FileSizeByName("data\\generic.file"), 100002);
  EXPECT_EQ(std::vector<uint8_t>(table, table + tableSize), mkdata::GenericFileBytes());
  std::free(table);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(MkdataTest, WriteAllIsTheSameEveryTime) {
  std::string error;
  ASSERT_TRUE(mkdata::WriteAll("one", &error)) << error;
  ASSERT_TRUE(mkdata::WriteAll("two", &error)) << error;
  for (const char* file : {"data/sprites.info", "data/sprites.data", "data/generic.file"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadFile(std::string("one/") + file), ReadFile(std::string("two/") + file));
  }
  // The values are not all alike: the random stream needs a spread.
  const auto values = mkdata::GenericFileBytes(1000);
  // A thousand even draws would give about 251 of the 256 byte values, so 200 leaves room for
  // chance but catches a constant or a short cycle.
  EXPECT_GT(std::set<uint8_t>(values.begin(), values.end()).size(), 200u);
}

// The names go in out of order and in mixed case, so neither the sorting nor the lowering can pass
// by luck.
TEST_F(MkdataTest, PackageWriterSortsAndLowersNames) {
  mkdata::PackageWriter package;
  package.Add("Sprites2\\B.ps6", {1});
  package.Add("a.PS6", {2, 2});
  package.Add("sprites2\\b.PS6", {3, 3, 3});  // the same name: replaces the first
  EXPECT_EQ(package.Count(), 2u);
  EXPECT_THROW(package.Add(std::string(261, 'x'), {}), std::invalid_argument);
  EXPECT_THROW(package.Add("", {}), std::invalid_argument);
  std::string error;
  ASSERT_TRUE(package.Write("pkg", &error)) << error;

  ASSERT_TRUE(g_MegaFile.Open("pkg.inf"));
  // Still two entries: the refused names above left nothing behind.
  ASSERT_EQ(g_MegaFile.GetEntryCount(), 2);
  EXPECT_EQ(g_MegaFile.GetEntryName(0).str(), "a.ps6");
  EXPECT_EQ(g_MegaFile.GetEntryName(1).str(), "sprites2\\b.ps6");
  // Size 3 is that of the replacing data, not the 1 byte added first, and the lookup ignores case.
  EXPECT_EQ(g_MegaFile.GetEntrySize("SPRITES2\\B.PS6"), 3);
  g_MegaFile.Close();
}

}  // namespace
