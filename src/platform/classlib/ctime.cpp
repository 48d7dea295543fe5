#include "platform/classlib/ctime.h"

#include <locale.h>

#include <vector>

#include "platform/system/system.h"

namespace platform {
namespace {

// The C locale, so that names of days and months do not follow the process locale.
locale_t CLocale() {
  static const locale_t loc = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

CTime CTime::GetCurrentTime() {
  if (HasSystem()) return CTime(System().Now());
  return CTime(std::time(nullptr));
}

std::tm CTime::Local() const {
  std::tm tm{};
  if (!::localtime_r(&t_, &tm)) return std::tm{};
  return tm;
}

CString CTime::Format(const char* fmt) const {
  if (!fmt || !*fmt) return CString();
  const std::tm tm = Local();
  // strftime gives 0 both for a buffer too small and for an empty result; grow a few times.
  for (size_t size = 256; size <= 65536; size *= 4) {
    std::vector<char> buf(size);
    const locale_t loc = CLocale();
    const size_t n = loc ? ::strftime_l(buf.data(), buf.size(), fmt, &tm, loc)
                         : std::strftime(buf.data(), buf.size(), fmt, &tm);
    if (n > 0) return CString(std::string(buf.data(), n));
  }
  return CString();
}

int CTime::GetYear() const {
  return Local().tm_year + 1900;
}
int CTime::GetMonth() const {
  return Local().tm_mon + 1;
}
int CTime::GetDay() const {
  return Local().tm_mday;
}
int CTime::GetHour() const {
  return Local().tm_hour;
}
int CTime::GetMinute() const {
  return Local().tm_min;
}
int CTime::GetSecond() const {
  return Local().tm_sec;
}
int CTime::GetDayOfWeek() const {
  return Local().tm_wday + 1;
}

}  // namespace platform
