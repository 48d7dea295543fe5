// Writer of video clips (".sgv"): uncompressed frames in a NUT container, which the FFmpeg
// libraries read. Frame i is a solid colour with a white bar whose width grows with i.
#pragma once

#include <filesystem>
#include <string>

namespace mkdata {

struct DataFolder;

// Writes `frames` frames of width x height at `fps` frames a second to the host path.
bool WriteVideoClip(const std::filesystem::path& path, int width, int height, int frames, int fps,
                    std::string* error);
// Writes the test clip "data\videos\test.sgv".
bool WriteVideosStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
