/*
 * Opens, reads and writes files under game paths with backslashes, drive letters and free letter
 * case, each test in its own temporary current folder. A failed open is checked in both forms, as
 * a false result with a filled error object and as an exception from the constructor. Small writes
 * are buffered, so a disk error can appear as late as Close, while length and position already
 * count the pending bytes. The path tests call the resolver directly and then open files through
 * it.
 */
#include "platform/classlib/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "platform/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

class FileTest : public TempFolderTest {};

TEST_F(FileTest, OpenFailuresNameTheCauseAndTheFile) {
  WriteFile("data/present.bin", {1});
  struct Case {
    const char* path;
    unsigned flags;
    int cause;
    const char* message;
  };
  const Case cases[] = {
      {"data\\missing.bin", CFile::modeRead, CFileException::fileNotFound,
       "The file 'data\\missing.bin' was not found."},
      // Writing without modeCreate opens only a file that exists.
      {"data\\new.bin", CFile::modeWrite, CFileException::fileNotFound, nullptr},
      {"d:\\aaa\\x", CFile::modeRead, CFileException::badPath, nullptr},
      {"c:\\x.bin", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, nullptr},
      {"data\\present.bin\\x", CFile::modeRead, CFileException::badPath, nullptr},
      {"data", CFile::modeRead, CFileException::accessDenied, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(c.path, c.flags, &error));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(error.m_cause, c.cause);
    // The error keeps the path as the caller spelled it, backslashes included, and not the host
    // path it resolves to.
    EXPECT_EQ(error.m_strFileName, c.path);
    EXPECT_NE(error.GetErrorMessage().Find((std::string("'") + c.path + "'").c_str()), -1)
        << error.GetErrorMessage().c_str();
    // Cases with a null message check only that the quoted file name appears in the text.
    if (c.message) {
      EXPECT_EQ(error.GetErrorMessage(), c.message);
    }
    try {
      CFile thrown(c.path, c.flags);
      ADD_FAILURE() << "the constructor did not throw";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
    }
  }
  // The failed write-only open must not have left an empty file behind.
  EXPECT_FALSE(access("data/new.bin", F_OK) == 0);
}

TEST_F(FileTest, TruncatesOnlyWithCreateAndKeepsPositionsAcrossReadAndWrite) {
  WriteFile("a.bin", {1, 2, 3, 4, 5, 6});
  {
    // modeWrite alone overwrites in place.
    CFile f("a.bin", CFile::modeWrite);
    f.Write("\x09", 1);
    f.Close();
  }
  EXPECT_EQ(ReadFile("a.bin"), (Bytes{9, 2, 3, 4, 5, 6}));
  {
    CFile f("a.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(f.GetLength(), 6u);
    uint8_t b[4] = {};
    EXPECT_EQ(f.Read(b, 2), 2u);
    EXPECT_EQ(b[1], 2);
    f.Write("\x07\x07", 2);  // after a read: lands at 2
    EXPECT_EQ(f.GetPosition(), 4u);
    // Only two bytes remain after position 4, so the read returns a short count; at the end it
    // returns 0 and does not throw.
    EXPECT_EQ(f.Read(b, 4), 2u);  // then reading again: 5, 6 and the end
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(f.Read(b, 4), 0u);
    // One before the end of 6 bytes is 5. The two bytes written there replace the last one and add
    // one, hence length 7.
    EXPECT_EQ(f.Seek(-1, CFile::end), 5u);
    f.Write("\x08\x08", 2);
    EXPECT_EQ(f.GetLength(), 7u);  // counts bytes not yet written out
    // From position 7 this would land before the start of the file, which is refused with an
    // exception.
    EXPECT_THROW(f.Seek(-100, CFile::current), CFileException);
    f.Close();
  }
  EXPECT_EQ(ReadFile("a.bin"), (Bytes{9, 2, 7, 7, 5, 8, 8}));
  {
    CFile f("a.bin", CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(f.GetLength(), 0u);
  }
  EXPECT_TRUE(ReadFile("a.bin").empty());
}

TEST_F(FileTest, FailedWritesThrowAtCloseAndAbortIgnoresThem) {
  // On Linux every write to /dev/full fails for lack of space, which gives a full disk on demand;
  // elsewhere the test is skipped.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::vector<char> block(100, 'x');
  {
    CFile f("/dev/full", CFile::modeWrite);
    f.Write(block.data(), static_cast<unsigned>(block.size()));  // still buffered
    try {
      f.Close();
      ADD_FAILURE() << "a failed final write was reported as success";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::diskFull);
      EXPECT_EQ(e.GetErrorMessage(), "The disk is full while writing the file '/dev/full'.");
    }
    // Close releases the file even when it throws, so a caller that catches the error has nothing
    // left to close.
    EXPECT_FALSE(f.IsOpen());
  }
  {
    CFile f("/dev/full", CFile::modeWrite);
    f.Write(block.data(), static_cast<unsigned>(block.size()));
    // Abort gives up the same pending 100 bytes without an exception; one thrown here would fail
    // the test.
    f.Abort();
    EXPECT_FALSE(f.IsOpen());
  }
  {
    // A large write goes out at once and fails there.
    CFile f("/dev/full", CFile::modeWrite);
    const std::vector<char> big(1 << 20, 'x');
    EXPECT_THROW(f.Write(big.data(), static_cast<unsigned>(big.size())), CFileException);
  }
}

TEST_F(FileTest, GamePathsResolveWithoutRegardToCase) {
  WriteFile("data/sprites/X.ps6", {42});
  EXPECT_EQ(platform::ResolvePath("DATA\\Sprites\\x.PS6"), "data/sprites/X.ps6");
  EXPECT_EQ(platform::ResolvePath("data/SPRITES/x.ps6"), "data/sprites/X.ps6");
  // A part that does not exist keeps its spelling, so that it can be created.
  EXPECT_EQ(platform::ResolvePath("Data\\New\\File.BIN"), "data/New/File.BIN");
  EXPECT_EQ(platform::ResolvePath("d:\\aaa\\x"), std::nullopt);
  // A drive letter is refused even without a backslash after it, and an empty path names nothing.
  EXPECT_EQ(platform::ResolvePath("C:x"), std::nullopt);
  EXPECT_EQ(platform::ResolvePath(""), std::nullopt);

  CFile f("Data\\SPRITES\\x.Ps6", CFile::modeRead);
  uint8_t b = 0;
  EXPECT_EQ(f.Read(&b, 1), 1u);
  EXPECT_EQ(b, 42);
  { CFile created("DATA\\sprites\\New.inf", CFile::modeCreate | CFile::modeWrite); }
  // The existing folders are matched without regard to case, while the new file gets the spelling
  // it was asked for.
  EXPECT_EQ(access("data/sprites/New.inf", F_OK), 0);
}

// With a root folder relative game paths lie below it, found the same way; absolute ones stay.
TEST_F(FileTest, APathRootTakesThePlaceOfTheCurrentDirectory) {
  WriteFile("root/Data/X.ps6", {7});
  const std::string root = std::filesystem::absolute("root").string();
  platform::SetPathRoot(root + "/");
  EXPECT_EQ(platform::ResolvePath("data\\x.PS6"), root + "/Data/X.ps6");
  // The root was set with a slash at its end, yet a lone backslash resolves to it without one.
  EXPECT_EQ(platform::ResolvePath("\\"), root);
  EXPECT_EQ(platform::ResolvePath("/tmp"), "/tmp");
  CFile f("DATA\\x.ps6", CFile::modeRead);
  uint8_t b = 0;
  EXPECT_EQ(f.Read(&b, 1), 1u);
  EXPECT_EQ(b, 7);
  // The root outlives this test's folder unless it is cleared, and later tests would then look for
  // their files below a deleted path.
  platform::SetPathRoot("");
  // The current folder holds only "root", so no part matches: the separator is turned and the
  // spelling stays.
  EXPECT_EQ(platform::ResolvePath("data\\x.PS6"), "data/x.PS6");
}

}  // namespace
