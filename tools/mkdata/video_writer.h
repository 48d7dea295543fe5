// Writer of video clips (".sgv"): uncompressed frames in a NUT container, which the FFmpeg
// libraries read. Frame i is a solid colour with a white bar whose width grows with i. A clip
// may carry a sound track: a sine tone as 16-bit mono PCM at 8000 Hz for the clip's length.
#pragma once

#include <filesystem>
#include <string>

namespace mkdata {

struct DataFolder;

// The sound track's rate and the tone's amplitude.
constexpr int kClipToneRate = 8000;
constexpr int kClipToneAmplitude = 8000;

// Writes `frames` frames of width x height at `fps` frames a second to the host path, with a
// tone of `toneHz` Hz as its sound track (none for 0).
bool WriteVideoClip(const std::filesystem::path& path, int width, int height, int frames, int fps,
                    std::string* error, int toneHz = 0);
// Writes the test clip "data\videos\test.sgv" with a tone track.
bool WriteVideosStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
