// A byte string with the operations the game uses. Texts are 8-bit (ASCII or GB2312/CP936);
// lower-casing and reverse search step over the two-byte characters whose lead byte is
// 0x81..0xFE, so a trail byte is never taken for an ASCII letter or a backslash.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

class CString {
 public:
  CString() = default;
  CString(const char* s) : s_(s ? s : "") {}    // NOLINT: implicit like the class library's
  CString(std::string s) : s_(std::move(s)) {}  // NOLINT
  CString(std::string_view s) : s_(s) {}        // NOLINT
  CString(char c, int count = 1) : s_(count > 0 ? count : 0, c) {}

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int i) const { return s_[static_cast<size_t>(i)]; }
  void SetAt(int i, char c) { s_[static_cast<size_t>(i)] = c; }
  char operator[](int i) const { return GetAt(i); }

  operator const char*() const { return s_.c_str(); }  // NOLINT: the class library's LPCTSTR
  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  std::string& str() { return s_; }

  CString& operator=(const char* s) {
    s_ = s ? s : "";
    return *this;
  }
  CString& operator+=(const CString& o) {
    s_ += o.s_;
    return *this;
  }
  CString& operator+=(const char* s) {
    if (s) s_ += s;
    return *this;
  }
  CString& operator+=(char c) {
    s_ += c;
    return *this;
  }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
  friend CString operator+(const CString& a, char c) { return CString(a.s_ + c); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first) const;
  CString Mid(int first, int n) const;
  // Index of the first c or sub at or after start, -1 when absent.
  int Find(char c, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  // Index of the last whole character c (never a trail byte of a two-byte character), -1.
  int ReverseFind(char c) const;
  // ASCII letters only; two-byte characters are kept as they are.
  void MakeLower();
  void MakeUpper();
  int Compare(const char* s) const { return s_.compare(s ? s : ""); }
  int CompareNoCase(const char* s) const;
  void TrimLeft();
  void TrimRight();

  void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* fmt, va_list args);

 private:
  std::string s_;
};

}  // namespace platform

using platform::CString;
