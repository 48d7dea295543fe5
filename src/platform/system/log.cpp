/*
 * Formats each log line into a fixed buffer, then hands it to the installed sink or to stderr
 * under one mutex.
 */
#include "platform/system/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_logMutex;
std::function<void(const std::string&, const std::string&)> g_logSink;
}  // namespace

void LogLine(const char* category, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Text beyond 511 characters is cut off.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard<std::mutex> guard(g_logMutex);
  if (g_logSink) {
    // The sink runs with the mutex held, so it must not call LogLine or SetLogSink itself.
    g_logSink(category, text);
  } else {
    std::fprintf(stderr, "korvanth[%s]: %s\n", category, text);
  }
}

void SetLogSink(std::function<void(const std::string&, const std::string&)> sink) {
  std::lock_guard<std::mutex> guard(g_logMutex);
  g_logSink = std::move(sink);
}

}  // namespace platform
