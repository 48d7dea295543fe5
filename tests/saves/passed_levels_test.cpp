/*
 * Tests how campaign progress changes in memory and how it survives a trip through its scrambled
 * file. The fixture supplies the local random stream, a headless system that records message
 * boxes, and a temporary folder, and the tests reach the file by its host path. Most checks copy
 * the level states into a plain array with StatesOf and compare whole arrays, so an unexpected
 * change to another level fails too. The file tests save or forge a file, load it into a fresh or
 * deliberately different object, then look at the states, the boxes and the bytes left on disk.
 */
#include "saves/passed_levels.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/random.h"
#include "mkdata/settings_files.h"
#include "platform/system/system_headless.h"
#include "saves/file_bytes.h"
#include "support/temp_dir.h"

namespace {

using namespace saves_test;
using States = std::array<uint8_t, CPassedLevels::kLevelCount>;

constexpr const char* kHostFile = "Savegame/player.cfg";
// The layout is spelled out by expectationAt below: 4 header bytes, 79 of filler, a 21-byte check
// block, 50 levels of 2 bytes each, then 113 of filler, which makes 317.
constexpr int kFileSize = 317;

States StatesOf(const CPassedLevels& p) {
  // Left uninitialised on purpose to no harm: the array has kLevelCount elements and the loop
  // writes each one.
  States s;
  for (int l = 0; l < CPassedLevels::kLevelCount; ++l) s[l] = p.m_state[l];
  return s;
}

States StartingStates() {
  CPassedLevels p;
  p.Reset();
  return StatesOf(p);
}

class PassedLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random fillers come from the local stream.
    g_LocalRandomTable = randomTable.data();
    g_LocalRandomCount = static_cast<int>(randomTable.size());
    // The table holds 16-bit values, so the size in bytes is twice the entry count: 50001 entries
    // give 100002. Pointer, count and size must be set before the fill call.
    g_GenericFileSize = static_cast<int>(randomTable.size() * 2);
    FillLocalRandomTable();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the global pointer is cleared
    // while the vector it points to still exists.
    g_LocalRandomTable = nullptr;
    g_LocalRandomCount = 0;
  }

  // Some progress that differs from the start: three wins.
  CPassedLevels SomeProgress() {
    CPassedLevels p;
    // Reset opens 1, 2 and 9. Level 6 is locked until the win of 1 opens it, so 1 has to be marked
    // before 6.
    p.Reset();
    p.MarkPassed(1);
    p.MarkPassed(9);
    p.MarkPassed(6);
    return p;
  }

  std::vector<uint16_t> randomTable = std::vector<uint16_t>(50001);
  platform::HeadlessSystem sys;
  harness::TempDir dir;
};

TEST_F(PassedLevelsTest, ResetOpensOneTwoAndNineOnly) {
  CPassedLevels p;
  // Levels 23 and 49 lie outside the campaign; marking them first shows that Reset clears the
  // whole array, not just the playable part.
  p.m_state[0] = p.m_state[23] = p.m_state[49] = CPassedLevels::kPassed;
  p.Reset();
  for (int l = 0; l < CPassedLevels::kLevelCount; ++l) {
    const bool open = l == 1 || l == 2 || l == 9;
    EXPECT_EQ(p.m_state[l], open ? CPassedLevels::kOpen : CPassedLevels::kLocked) << l;
  }
}

TEST_F(PassedLevelsTest, WinsOpenTheLevelsInTheOpeningOrder) {
  // Each win and the level it opens (0: none).
  const std::pair<int, int> steps[] = {
      {1, 6},   {2, 4},   {9, 7},   {6, 3},   {4, 10},  {7, 11},  {3, 12},
      {10, 13}, {11, 14}, {12, 15}, {13, 5},  {14, 16}, {15, 17}, {5, 18},
      {16, 19}, {17, 8},  {18, 20}, {19, 21}, {8, 0},   {20, 22}, {21, 0},
  };
  // The rows depend on each other: a level is won only after an earlier row, or Reset, has opened
  // it. Level 8 opens nothing because 20 is still unpassed then; the win of 20 completes 1 to 20
  // and opens 22.
  CPassedLevels p;
  p.Reset();
  g_GameState = kStateStatistics;
  for (auto [win, opened] : steps) {
    SCOPED_TRACE(testing::Message() << "win " << win);
    // The expectation starts from the states before the win, so a change to a level the row does
    // not name fails the comparison.
    States expected = StatesOf(p);
    expected[win] = CPassedLevels::kPassed;
    if (opened) expected[opened] = CPassedLevels::kOpen;
    EXPECT_FALSE(p.MarkPassed(win));
    EXPECT_EQ(StatesOf(p), expected);
  }
  EXPECT_EQ(g_GameState, kStateStatistics);

  // Winning a passed level again, or a level outside the campaign, changes nothing.
  const States done = StatesOf(p);
  // 1, 20 and 21 are passed already, 0, 23 and 49 are valid indices without a campaign level, and
  // -1, 50 and 1000 lie outside the array.
  for (int level : {1, 20, 21, 0, 23, 49, -1, 50, 1000}) {
    EXPECT_FALSE(p.MarkPassed(level)) << level;
    EXPECT_EQ(StatesOf(p), done) << level;
  }

  // The final level leads to the closing video and is not itself marked.
  EXPECT_TRUE(p.MarkPassed(22));
  EXPECT_EQ(g_GameState, kStateOutroVideo);
  EXPECT_EQ(StatesOf(p), done);
}

TEST_F(PassedLevelsTest, CompletingOneToTwentyOpensOnlyTheFinalLevel) {
  CPassedLevels p;
  p.Reset();
  // The states are set by hand because normal play would have opened 21 with the win of 19. This
  // shows that 22 depends on 1 to 20 and not on 21.
  for (int l = 1; l <= 19; ++l) p.m_state[l] = CPassedLevels::kPassed;
  p.m_state[20] = CPassedLevels::kOpen;  // 21 still locked
  EXPECT_FALSE(p.MarkPassed(20));
  EXPECT_EQ(p.m_state[22], CPassedLevels::kOpen);
  EXPECT_EQ(p.m_state[21], CPassedLevels::kLocked);

  // A locked level cannot be won.
  const States before = StatesOf(p);
  EXPECT_FALSE(p.MarkPassed(21));
  EXPECT_EQ(StatesOf(p), before);
}

TEST_F(PassedLevelsTest, MergeKeepsTheFurthestStateOfEachLevel) {
  using P = CPassedLevels;
  // Each row holds the state in a, the state in b and the merged result. Passed beats open and
  // open beats locked, whichever side holds it.
  const uint8_t cases[][3] = {
      {P::kPassed, P::kLocked, P::kPassed}, {P::kLocked, P::kPassed, P::kPassed},
      {P::kOpen, P::kPassed, P::kPassed},   {P::kOpen, P::kLocked, P::kOpen},
      {P::kLocked, P::kOpen, P::kOpen},     {P::kLocked, P::kLocked, P::kLocked},
  };
  CPassedLevels a, b;
  for (int i = 0; i < 6; ++i) {
    // The six rows are spread over levels 0, 8, 16, 24, 32 and 40. Only these are set and
    // compared.
    a.m_state[i * 8] = cases[i][0];
    b.m_state[i * 8] = cases[i][1];
  }
  a.Merge(b);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a.m_state[i * 8], cases[i][2]) << i;
}

TEST_F(PassedLevelsTest, FirstLoadCreatesTheFileWithTheStartingProgress) {
  // Starting from other progress proves that Load really replaces the states when there is no file
  // yet.
  CPassedLevels p = SomeProgress();
  p.Load();
  EXPECT_EQ(StatesOf(p), StartingStates());
  EXPECT_TRUE(sys.boxes.empty());
  const std::vector<uint8_t> file = ReadBytes(kHostFile);
  ASSERT_EQ(file.size(), static_cast<size_t>(kFileSize));
  // Two 16-bit words stored low byte first: the schema 1, then the magic 0x1D6C.
  EXPECT_EQ(file[0], 0x01);
  EXPECT_EQ(file[1], 0x00);
  EXPECT_EQ(file[2], 0x6C);
  EXPECT_EQ(file[3], 0x1D);
  EXPECT_FALSE(std::filesystem::exists("Savegame/player.cfg.tmp"));
}

// The data writer scrambles as the game does: its file loads as the states it was given.
TEST_F(PassedLevelsTest, TheDataWritersFileLoadsAsItsStates) {
  States states{};
  // Cycles through the state values 0, 1 and 2, so levels outside the campaign carry progress too.
  // Both seeds must load as the same states.
  for (int l = 0; l < CPassedLevels::kLevelCount; ++l) states[l] = static_cast<uint8_t>(l % 3);
  std::filesystem::create_directories("Savegame");
  for (uint32_t seed : {1u, 77u}) {
    WriteBytes(kHostFile, mkdata::ProgressFileBytes(states, seed));
    CPassedLevels p = SomeProgress();
    p.Load();
    EXPECT_TRUE(sys.boxes.empty());
    EXPECT_EQ(StatesOf(p), states) << seed;
  }
}

TEST_F(PassedLevelsTest, EveryFlippedByteIsCaughtOrIgnoredByItsPlace) {
  const CPassedLevels progress = SomeProgress();
  CPassedLevels writer = progress;
  writer.Save();
  const std::vector<uint8_t> saved = ReadBytes(kHostFile);
  ASSERT_EQ(saved.size(), static_cast<size_t>(kFileSize));

  enum Expect { kKept, kDamaged, kRejected };
  // The first matching range wins. Among the entries an even offset is a code byte: 106 is level
  // 1's code byte and 107 its random byte, whose value does not affect the result.
  auto expectationAt = [](int i) {
    if (i < 2) return kKept;                                    // schema
    if (i < 4) return kRejected;                                // magic
    if (i < 83) return kKept;                                   // filler
    if (i < 104) return kDamaged;                               // check block
    if (i < 204) return (i - 104) % 2 == 0 ? kDamaged : kKept;  // code byte, random byte
    return kKept;                                               // filler
  };

  for (int i = 0; i < kFileSize; ++i) {
    SCOPED_TRACE(testing::Message() << "byte " << i);
    std::vector<uint8_t> flipped = saved;
    // Inverting all eight bits guarantees that the byte differs, whatever the save wrote there.
    flipped[i] ^= 0xFF;
    WriteBytes(kHostFile, flipped);
    sys.boxes.clear();
    CPassedLevels reader;
    reader.Load();
    switch (expectationAt(i)) {
      case kKept:
        EXPECT_EQ(StatesOf(reader), StatesOf(progress));
        EXPECT_TRUE(sys.boxes.empty());
        EXPECT_EQ(ReadBytes(kHostFile), flipped);
        break;
      case kDamaged:
        // The starting progress; the file stays as it is until the next save.
        EXPECT_EQ(StatesOf(reader), StartingStates());
        EXPECT_TRUE(sys.boxes.empty());
        EXPECT_EQ(ReadBytes(kHostFile), flipped);
        break;
      case kRejected: {
        EXPECT_EQ(StatesOf(reader), StartingStates());
        ASSERT_EQ(sys.boxes.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the cause after it is left open.
        EXPECT_EQ(sys.boxes[0].text.rfind("Korvanth: Cannot load player config.\nCause: ", 0), 0u)
            << sys.boxes[0].text;
        // The starting progress was written in its place.
        CPassedLevels again;
        again.Load();
        EXPECT_EQ(StatesOf(again), StartingStates());
        // Still one box: the second load found the rewritten file valid and raised no new one.
        EXPECT_EQ(sys.boxes.size(), 1u);
        break;
      }
    }
  }
}

TEST_F(PassedLevelsTest, ShortFileIsRejectedAndLeavesNoPartialProgress) {
  CPassedLevels writer = SomeProgress();
  writer.Save();
  std::vector<uint8_t> file = ReadBytes(kHostFile);
  // 46 bytes of entries remain, which is 23 whole levels, 0 to 22. The wins of 1, 6 and 9 are
  // therefore still in the file and would show up if a partial read were kept.
  file.resize(150);  // cut inside the entries
  WriteBytes(kHostFile, file);

  CPassedLevels reader = SomeProgress();
  reader.Load();
  EXPECT_EQ(StatesOf(reader), StartingStates());
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_EQ(sys.boxes[0].text.rfind("Korvanth: Cannot load player config.\nCause: ", 0), 0u);
  EXPECT_EQ(ReadBytes(kHostFile).size(), static_cast<size_t>(kFileSize));
}

TEST_F(PassedLevelsTest, TwoSavesOfTheSameProgressDifferButLoadEqual) {
  const CPassedLevels progress = SomeProgress();
  CPassedLevels writer = progress;
  writer.Save();
  const std::vector<uint8_t> first = ReadBytes(kHostFile);
  CPassedLevels firstRead;
  firstRead.Load();

  writer.Save();
  const std::vector<uint8_t> second = ReadBytes(kHostFile);
  CPassedLevels secondRead;
  secondRead.Load();

  // The random bytes come from the local stream, which moves on between the saves, so the files
  // differ while the states agree.
  EXPECT_NE(first, second);
  EXPECT_EQ(StatesOf(firstRead), StatesOf(progress));
  EXPECT_EQ(StatesOf(secondRead), StatesOf(progress));
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(PassedLevelsTest, FolderThatCannotBeCreatedShowsTheFileBox) {
  WriteBytes("Savegame", {1, 2, 3});  // a file where the folder belongs
  CPassedLevels p = SomeProgress();
  p.Save();
  ASSERT_EQ(sys.boxes.size(), 1u);
  // The box names the game's own path with a backslash, not the host path used to set up the test.
  EXPECT_EQ(sys.boxes[0].text, "Korvanth: UnableToOpenFile 'savegame\\player.cfg'");
}

}  // namespace
