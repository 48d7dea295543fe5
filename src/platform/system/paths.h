// The game names files the way its data was laid out: "data\sprites\Units.ps6", relative to the
// current directory. ResolvePath maps such a name to a host path: backslashes and slashes both
// separate folders, and each part is looked up in its folder without regard to case, so the
// data can be written in any case. A part that does not exist keeps its spelling (so a file can
// be created). A drive path ("d:\aaa\x") maps to nothing: there are no drives here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<std::string> ResolvePath(std::string_view gamePath);

// The host folder that relative game paths lie below; empty (the default) is the current
// directory. The fuzz targets keep their scratch files there, so that the process never changes
// its current directory under the fuzzer.
void SetPathRoot(std::string hostFolder);

// True when the path names a drive ("c:..."), which has no place on this system.
bool IsDrivePath(std::string_view gamePath);

}  // namespace platform
