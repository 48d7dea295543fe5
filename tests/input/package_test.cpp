// The input package: its exact bits, its readers and the key character table.
#include <gtest/gtest.h>

#include <vector>

#include "display/input/direct_input.h"
#include "display/input/input_package.h"
#include "platform/system/system_headless.h"

namespace {

// Pins the bit stream of CInputPackage by writing key and mouse records, comparing the used bytes
// and reading the records back in the same order. Writers advance m_WritePos and readers advance
// m_ReadPos, both counted in bits, and a reader that meets the other kind of record leaves its
// position alone. The last test covers the separate global table that turns key codes into
// characters.
std::vector<uint8_t> Bytes(const CInputPackage& p) {
  return std::vector<uint8_t>(p.m_Bits, p.m_Bits + p.ByteLength());
}

// Only the write position is put behind the header, so a test that reads must first set m_ReadPos
// to kHeaderBits itself.
CInputPackage Fresh() {
  CInputPackage p;
  p.m_WritePos = CInputPackage::kHeaderBits;
  return p;
}

TEST(InputPackageTest, PressReleaseAndMouseHaveTheirExactBits) {
  CInputPackage p = Fresh();
  p.WriteKey(platform::DIK_A, 1);
  p.WriteKey(platform::DIK_A, 3);
  p.WriteMouse(-3, 5, 1, 0);
  // The header takes 16 bits, a key record 11 and a mouse record 36. The sum of 74 bits is rounded
  // up to 10 bytes.
  EXPECT_EQ(p.m_WritePos, 16 + 11 + 11 + 36);
  const std::vector<uint8_t> golden = {0x00, 0x00, 0xC6, 0x13, 0x5E, 0xFD, 0xFF, 0x02, 0x80, 0x02};
  EXPECT_EQ(Bytes(p), golden);

  // A reader takes the key records, stops at the mouse record without consuming it, then
  // takes the mouse record with its signed motion.
  p.m_ReadPos = CInputPackage::kHeaderBits;
  int code = 0, kind = 0;
  ASSERT_TRUE(p.ReadKey(&code, &kind));
  EXPECT_EQ(code, platform::DIK_A);
  EXPECT_EQ(kind, 1);
  ASSERT_TRUE(p.ReadKey(&code, &kind));
  EXPECT_EQ(kind, 3);
  const int atMouse = p.m_ReadPos;
  EXPECT_FALSE(p.ReadKey(&code, &kind));
  EXPECT_EQ(p.m_ReadPos, atMouse);
  int dx = 0, dy = 0;
  // Each button starts at the opposite of the expected value, so the checks prove that ReadMouse
  // wrote both.
  uint8_t left = 0, right = 1;
  ASSERT_TRUE(p.ReadMouse(&dx, &dy, &left, &right));
  EXPECT_EQ(dx, -3);
  EXPECT_EQ(dy, 5);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  // At the end of the data both readers report nothing, the mouse reader with zeros.
  EXPECT_FALSE(p.ReadKey(&code, &kind));
  // Non-zero values show that the failing read clears the outputs instead of leaving them.
  dx = dy = 7;
  EXPECT_FALSE(p.ReadMouse(&dx, &dy, &left, &right));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST(InputPackageTest, AFrameWithoutKeysIsSevenBytes) {
  CInputPackage p = Fresh();
  p.WriteMouse(0, 0, 0, 0);
  // 16 header bits and 36 mouse bits make 52, which is six and a half bytes and so takes seven.
  EXPECT_EQ(p.m_WritePos, 52);
  EXPECT_EQ(Bytes(p), (std::vector<uint8_t>{0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
}

// Only the low 16 bits of a motion are stored and they are read back as signed: 65535 is 0xFFFF
// and returns as -1.
TEST(InputPackageTest, MotionIsSignExtendedAndTruncatedTo16Bits) {
  struct Case {
    int in, out;
  } cases[] = {{-1, -1}, {32767, 32767}, {-32768, -32768}, {65535, -1}, {-30000, -30000}};
  for (const Case& c : cases) {
    CInputPackage p = Fresh();
    p.WriteMouse(c.in, -c.in, 0, 1);
    p.m_ReadPos = CInputPackage::kHeaderBits;
    int dx = 0, dy = 0;
    uint8_t left = 0, right = 0;
    ASSERT_TRUE(p.ReadMouse(&dx, &dy, &left, &right));
    EXPECT_EQ(dx, c.out) << c.in;
    // The negated input is cut the same way. For -32768 it is 32768, which does not fit and
    // returns as -32768.
    EXPECT_EQ(dy, static_cast<int16_t>(static_cast<uint16_t>(-c.in))) << c.in;
    EXPECT_EQ(right, 1);
  }
}

TEST(InputPackageTest, ReadMouseOnAKeyRecordRewinds) {
  CInputPackage p = Fresh();
  p.WriteKey(platform::DIK_LBRACKET, 1);
  p.m_ReadPos = CInputPackage::kHeaderBits;
  int dx = 1, dy = 1;
  uint8_t left = 1, right = 1;
  EXPECT_FALSE(p.ReadMouse(&dx, &dy, &left, &right));
  EXPECT_EQ(p.m_ReadPos, CInputPackage::kHeaderBits);
  EXPECT_EQ(dx | dy | left | right, 0);
}

TEST(InputPackageTest, CopyTakesPositionsAndUsedBytes) {
  CInputPackage a = Fresh();
  a.WriteKey(0xB5, 1);
  a.WriteMouse(100, -100, 1, 1);
  // A position in the middle of a record shows that the copy takes it as it is and does not reset
  // it to the header.
  a.m_ReadPos = 20;
  CInputPackage b;
  // The copied package uses 16 + 11 + 36 = 63 bits, or 8 bytes, so byte 50 is well past them.
  b.m_Bits[50] = 0xAA;  // beyond the used bytes: left alone
  b.CopyFrom(a);
  EXPECT_EQ(b.m_ReadPos, 20);
  EXPECT_EQ(b.m_WritePos, a.m_WritePos);
  EXPECT_EQ(Bytes(b), Bytes(a));
  EXPECT_EQ(b.m_Bits[50], 0xAA);
}

TEST(InputPackageTest, AnUnknownKindShowsTheBoxAndWritesNothing) {
  // It is not handed to the package; it only has to exist before WriteKey runs to collect the box.
  platform::HeadlessSystem sys;
  CInputPackage p = Fresh();
  // The kinds written elsewhere are 1 for a press and 3 for a release; 2 is neither.
  p.WriteKey(platform::DIK_A, 2);
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_NE(sys.boxes[0].text.find("Problem with writting keystroke to message package."),
            std::string::npos);
  EXPECT_EQ(p.m_WritePos, CInputPackage::kHeaderBits);
}

TEST(KeyCharTableTest, UsLayoutLowerCaseWithRoundBrackets) {
  // The table is global and has to be filled before the lookups. Keys that give no character must
  // read 0.
  InitKeyCharTable();
  using namespace platform;
  const std::pair<uint8_t, int> cases[] = {
      {DIK_1, '1'},        {DIK_0, '0'},
      {DIK_EQUALS, '='},   {DIK_Q, 'q'},
      {DIK_P, 'p'},        {DIK_LBRACKET, '('},
      {DIK_RBRACKET, ')'}, {DIK_A, 'a'},
      {DIK_L, 'l'},        {DIK_APOSTROPHE, '\''},
      {DIK_Z, 'z'},        {DIK_SLASH, '/'},
      {DIK_MULTIPLY, '*'}, {DIK_SPACE, ' '},
      {DIK_NUMPAD7, '7'},  {DIK_NUMPAD0, '0'},
      {DIK_SUBTRACT, '-'}, {DIK_ADD, '+'},
      {DIK_DECIMAL, '.'},  {DIK_DIVIDE, '/'},
      {DIK_RETURN, 0},     {DIK_F1, 0},
      {DIK_LSHIFT, 0},     {DIK_GRAVE, 0},
  };
  // The code is printed as an int because a uint8_t would be streamed as a character.
  for (const auto& [code, ch] : cases) EXPECT_EQ(g_KeyCharTable[code], ch) << int(code);
}

}  // namespace
