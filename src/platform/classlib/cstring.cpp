/*
 * Slices, searches, recases, trims and formats a byte string held in one std::string. Positions
 * and lengths count bytes, not characters. Case changes and the reverse search walk from the
 * front, because only the byte before it shows whether a byte is a trail byte. Slices return new
 * strings; case changes, trims and formatting rewrite the string in place.
 */
#include "platform/classlib/cstring.h"

#include <cstdio>
#include <vector>

namespace platform {
namespace {

// A byte that starts a two-byte character in the game's code page.
bool IsLeadByte(char c) {
  // Plain char may be signed, and 0x81 would then compare as -127 and miss the range.
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x81 && u <= 0xFE;
}

// Whitespace of the C locale, whatever the process locale is.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Applies f to every single-byte character; the two bytes of a two-byte character are skipped,
// so a trail byte in the ASCII range is never changed.
template <typename F>
void ForEachSingleByte(std::string& s, F f) {
  for (size_t i = 0; i < s.size(); ++i) {
    // In the bytes 0x81 0x41 the second looks like 'A' but is skipped. A lead byte with no byte
    // after it goes to f as a single one.
    if (IsLeadByte(s[i]) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    s[i] = f(s[i]);
  }
}

}  // namespace

CString CString::Left(int n) const {
  if (n <= 0) return CString();
  return CString(s_.substr(0, static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
  if (n <= 0) return CString();
  // Without this test a larger n would wrap the unsigned subtraction below and substr would throw.
  if (n >= GetLength()) return *this;
  return CString(s_.substr(s_.size() - static_cast<size_t>(n)));
}

CString CString::Mid(int first) const {
  return Mid(first, GetLength());
}

CString CString::Mid(int first, int n) const {
  // A negative first moves to 0 without shortening n: Mid(-2, 3) of "abcdef" gives "abc".
  if (first < 0) first = 0;
  if (first >= GetLength() || n <= 0) return CString();
  return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

int CString::Find(char c, int start) const {
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  const size_t i = s_.find(c, static_cast<size_t>(start));
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::Find(const char* sub, int start) const {
  if (start < 0) start = 0;
  // start may equal the length, where an empty sub is still found.
  if (start > GetLength()) return -1;
  const size_t i = s_.find(sub ? sub : "", static_cast<size_t>(start));
  return i == std::string::npos ? -1 : static_cast<int>(i);
}

int CString::ReverseFind(char c) const {
  // Keeps the latest match of a forward scan: for 'a' 0x5C 0x81 0x5C, searching 0x5C returns 1, as
  // the last byte is a trail byte.
  int found = -1;
  for (size_t i = 0; i < s_.size(); ++i) {
    if (IsLeadByte(s_[i]) && i + 1 < s_.size()) {
      ++i;  // a two-byte character never equals a single byte
      continue;
    }
    if (s_[i] == c) found = static_cast<int>(i);
  }
  return found;
}

void CString::MakeLower() {
  ForEachSingleByte(s_, LowerAscii);
}
void CString::MakeUpper() {
  ForEachSingleByte(s_, UpperAscii);
}

int CString::CompareNoCase(const char* s) const {
  if (!s) s = "";
  for (size_t i = 0;; ++i) {
    // The end of s_ reads as 0, so a prefix sorts first: "ab" against "ABC" compares 0 with 'c'
    // and returns -1.
    const unsigned char a = static_cast<unsigned char>(LowerAscii(i < s_.size() ? s_[i] : '\0'));
    const unsigned char b = static_cast<unsigned char>(LowerAscii(s[i]));
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

void CString::TrimLeft() {
  size_t i = 0;
  while (i < s_.size() && IsSpace(s_[i])) ++i;
  s_.erase(0, i);
}

void CString::TrimRight() {
  size_t n = s_.size();
  while (n > 0 && IsSpace(s_[n - 1])) --n;
  s_.resize(n);
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

void CString::FormatV(const char* fmt, va_list args) {
  va_list copy;
  // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the second pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n <= 0) {
    s_.clear();
    return;
  }
  // Formatting into a separate buffer lets an argument point into this string's own text, as s_
  // changes only afterwards. The extra byte holds the terminator.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  s_.assign(buf.data(), static_cast<size_t>(n));
}

}  // namespace platform
