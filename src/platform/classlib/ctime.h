// A calendar time in whole seconds, formatted with strftime in the C locale.
#pragma once

#include <ctime>

#include "platform/classlib/cstring.h"

namespace platform {

class CTime {
 public:
  CTime() = default;
  explicit CTime(std::time_t t) : t_(t) {}
  // The current time; the headless system can fix it for tests.
  static CTime GetCurrentTime();
  // strftime in the C locale, local time.
  CString Format(const char* fmt) const;
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  std::time_t GetTime() const { return t_; }

 private:
  std::tm Local() const;
  std::time_t t_ = 0;
};

}  // namespace platform

using platform::CTime;
