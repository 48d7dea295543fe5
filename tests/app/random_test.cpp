#include "app/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The generator's state is never reset; every test runs in its own process, so this one sees
// the sequence from seed 1.
TEST(GameRandTest, SequenceStartsFromSeedOne) {
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(GameRand(), value);
}

// The same generator, written out for comparison.
struct ReferenceRand {
  uint32_t state = 1;
  uint16_t Next() {
    state = state * 214013u + 2531011u;
    return static_cast<uint16_t>((state >> 16) & 0x7FFF);
  }
};

class RandomStreamTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_SharedRandomTable = g_LocalRandomTable = nullptr;
    g_SharedRandomCount = g_LocalRandomCount = 0;
    g_SyncRandom = g_LocalRandom = 0;
    g_GenericFileSize = 0;
  }
  // Entry i holds i + 1, so every position can be told from its value.
  static std::vector<uint16_t> Counting(int count) {
    std::vector<uint16_t> t(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) t[static_cast<size_t>(i)] = static_cast<uint16_t>(i + 1);
    return t;
  }
  struct Stream {
    uint16_t** table;
    int* count;
    int* position;
    uint16_t (*draw)(uint16_t);
  };
  const Stream streams_[2] = {
      {&g_SharedRandomTable, &g_SharedRandomCount, &g_SyncRandom, SyncRandom},
      {&g_LocalRandomTable, &g_LocalRandomCount, &g_LocalRandom, LocalRandom},
  };
};

TEST_F(RandomStreamTest, BoundZeroConsumesNothingAndOneConsumesAValue) {
  std::vector<uint16_t> table = Counting(50001);
  for (const Stream& s : streams_) {
    *s.table = table.data();
    *s.count = 50001;
    *s.position = 7;
    EXPECT_EQ(s.draw(0), 0);
    EXPECT_EQ(*s.position, 7);
    EXPECT_EQ(s.draw(1), 0);
    EXPECT_EQ(*s.position, 8);
    EXPECT_EQ(s.draw(1000), 9);  // entry 8 holds 9
    EXPECT_EQ(s.draw(5), 10 % 5);
  }
}

TEST_F(RandomStreamTest, BothStreamsWrapAfterPosition49990) {
  std::vector<uint16_t> table = Counting(50001);
  for (const Stream& s : streams_) {
    *s.table = table.data();
    *s.count = 50001;
    *s.position = 49990;
    EXPECT_EQ(s.draw(60000), 49991);
    EXPECT_EQ(*s.position, 0);
    EXPECT_EQ(s.draw(60000), 1);
  }
}

TEST_F(RandomStreamTest, StreamsStayInsideShortOrMissingTables) {
  std::vector<uint16_t> table = Counting(100);
  for (const Stream& s : streams_) {
    *s.table = table.data();
    *s.count = 100;
    *s.position = 99;
    EXPECT_EQ(s.draw(60000), 100);
    EXPECT_EQ(s.draw(60000), 1);  // wrapped at the table's end
    // A position from a damaged saved game starts again at 0.
    for (int bad : {-5, 100, 70000}) {
      *s.position = bad;
      EXPECT_EQ(s.draw(60000), 1);
      EXPECT_EQ(*s.position, 1);
    }
    *s.table = nullptr;
    *s.count = 0;
    *s.position = 0;
    EXPECT_EQ(s.draw(10), 0);
  }
}

TEST_F(RandomStreamTest, FillWritesTheFileCountLessTenAndRunsOn) {
  ReferenceRand reference;
  std::vector<uint16_t> table(50001, 0xBEEF);
  g_LocalRandomTable = table.data();
  g_LocalRandomCount = 50001;
  g_GenericFileSize = 100002;
  g_LocalRandom = 123;
  FillLocalRandomTable();
  EXPECT_EQ(g_LocalRandom, 0);
  for (int i = 0; i < 49991; ++i) ASSERT_EQ(table[static_cast<size_t>(i)], reference.Next());
  for (int i = 49991; i < 50001; ++i) EXPECT_EQ(table[static_cast<size_t>(i)], 0xBEEF);

  // A refill continues the generator's sequence.
  FillLocalRandomTable();
  EXPECT_EQ(table[0], reference.Next());

  // Never more than the table holds, nothing when the count is not positive.
  std::vector<uint16_t> small(5, 0xBEEF);
  g_LocalRandomTable = small.data();
  g_LocalRandomCount = 4;
  FillLocalRandomTable();
  EXPECT_NE(small[3], 0xBEEF);
  EXPECT_EQ(small[4], 0xBEEF);
  small.assign(5, 0xBEEF);
  g_GenericFileSize = 20;
  FillLocalRandomTable();
  EXPECT_EQ(small, std::vector<uint16_t>(5, 0xBEEF));
}

}  // namespace
