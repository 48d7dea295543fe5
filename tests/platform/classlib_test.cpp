/*
 * Checks how the string, time and array classes behave at their edges. The string cases use
 * two-byte text, where a trail byte can equal a letter or a backslash, and count positions in
 * bytes. The time test first reads a headless system's set clock and then the host's clock, so the
 * headless system has to be gone before the second half.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/ctime.h"
#include "platform/system/system_headless.h"

namespace {

TEST(CStringTest, TwoByteCharactersAreNeverTakenForAscii) {
  struct Case {
    const char* text;
    const char* lower;
    const char* upper;
    int lastBackslash;
  };
  const Case cases[] = {
      {"Data\\Levels\\L01.MAP", "data\\levels\\l01.map", "DATA\\LEVELS\\L01.MAP", 11},
      // 0x5C as the trail byte of a two-byte character is no backslash.
      {"a\\\xB0\x5C", "a\\\xB0\x5C", "A\\\xB0\x5C", 1},
      {"\xB0\x5C", "\xB0\x5C", "\xB0\x5C", -1},
      // A trail byte in the letter range stays as it is.
      {"\xC4\x41Z\xC4\x61z", "\xC4\x41z\xC4\x61z", "\xC4\x41Z\xC4\x61Z", -1},
      // After a two-byte character, single bytes are themselves again.
      {"\xB0\xA1\\B", "\xB0\xA1\\b", "\xB0\xA1\\B", 2},
      // 0x80 and 0xFF start no two-byte character.
      {"\x80\\\xFF\\A", "\x80\\\xFF\\a", "\x80\\\xFF\\A", 3},
      // A lead byte at the very end stands alone.
      {"A\\\xB0", "a\\\xB0", "A\\\xB0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CString lower(c.text), upper(c.text);
    lower.MakeLower();
    upper.MakeUpper();
    EXPECT_EQ(lower.str(), c.lower);
    EXPECT_EQ(upper.str(), c.upper);
    // The result is a byte index: in the second case the real backslash is at 1, and the 0x5C at 3
    // belongs to the character begun at 2.
    EXPECT_EQ(CString(c.text).ReverseFind('\\'), c.lastBackslash);
  }
}

TEST(CStringTest, SearchAndPiecesUseByteIndices) {
  const CString s("\xB0\xA1unit.ps6");
  EXPECT_EQ(s.Find('.'), 6);
  EXPECT_EQ(s.Find("ps"), 7);
  // The 'u' sits at byte 2, right after the two-byte character, so a search from 3 has passed it.
  EXPECT_EQ(s.Find('u', 3), -1);
  EXPECT_EQ(s.Find('x'), -1);
  EXPECT_EQ(s.Left(6), "\xB0\xA1unit");
  EXPECT_EQ(s.Mid(7), "ps6");
  EXPECT_EQ(s.Mid(2, 4), "unit");
  EXPECT_EQ(s.Right(3), "ps6");
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.Mid(99), "");
  EXPECT_EQ(CString("Units.PS6").CompareNoCase("uNITS.ps6"), 0);
  // As raw bytes 'a' (0x61) sorts after 'B' (0x42), so this holds only if both sides are folded to
  // one case.
  EXPECT_LT(CString("a").CompareNoCase("B"), 0);
  EXPECT_GT(CString("ab").CompareNoCase("A"), 0);
  CString t(" \t x y \r\n");
  t.TrimLeft();
  t.TrimRight();
  EXPECT_EQ(t, "x y");
  CString f;
  f.Format("%s%03d:%x", "L", 7, 255);
  EXPECT_EQ(f, "L007:ff");
  f.Format("%s", std::string(1000, 'z').c_str());
  EXPECT_EQ(f.GetLength(), 1000);
}

TEST(CTimeTest, ReadsTheSystemClockAndFormatsLocalTime) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  {
    platform::HeadlessSystem system;
    system.SetNow(951831907);  // Tuesday 2000-02-29 13:45:07 UTC
    const CTime t = CTime::GetCurrentTime();
    EXPECT_EQ(t.GetTime(), 951831907);
    EXPECT_EQ(t.GetYear(), 2000);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 45);
    EXPECT_EQ(t.GetSecond(), 7);
    // Days count from 1 for Sunday, which makes Tuesday 3.
    EXPECT_EQ(t.GetDayOfWeek(), 3);
    EXPECT_EQ(t.Format("%a %d %b %Y %H:%M:%S"), "Tue 29 Feb 2000 13:45:07");
    EXPECT_EQ(t.Format(""), "");
  }
  // The headless system ended with its block, so the time now comes from the host clock; 5 seconds
  // allow for a slow run.
  ASSERT_FALSE(platform::HasSystem());
  const std::time_t now = std::time(nullptr);
  EXPECT_LE(std::abs(static_cast<long>(CTime::GetCurrentTime().GetTime() - now)), 5);
}

TEST(CArrayTest, InsertAndRemoveKeepOrder) {
  CArray<int> a;
  for (int v : {3, 4, 5}) a.Add(v);
  a.InsertAt(0, 1);
  a.InsertAt(1, 2, 2);
  a.RemoveAt(2, 2);  // 1 2 2 3 4 5 -> 1 2 4 5
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(a[2], 4);
  EXPECT_EQ(a[3], 5);
  // Setting index 6 in an array of 4 grows it to 7 and fills the gap at 4 and 5 with zeros.
  a.SetAtGrow(6, 9);
  EXPECT_EQ(a.GetSize(), 7);
  EXPECT_EQ(a[5], 0);
  EXPECT_EQ(a.GetUpperBound(), 6);
}

}  // namespace
