// One small log for what the player need not see (dropped network frames, refused peers).
// Lines go to stderr, or to a sink a test installs to read them.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Writes "korvanth[category]: text" as one line. Safe from any thread.
void LogLine(const char* category, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Replaces stderr by the sink (null: back to stderr). The sink gets category and text.
void SetLogSink(std::function<void(const std::string&, const std::string&)> sink);

}  // namespace platform
