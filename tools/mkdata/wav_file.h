// PCM WAV files: a writer for any 8- or 16-bit mono or stereo data, a short synthesized tone,
// and the stage that writes every sound file the game opens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/data_folder.h"

namespace mkdata {

// A RIFF/WAVE file with a 16-byte PCM "fmt " chunk and a "data" chunk of the given bytes
// (padded to an even size, as RIFF asks).
Bytes WavBytes(int channels, int bits, uint32_t rate, const Bytes& data);
// 16-bit samples, interleaved when stereo.
Bytes WavBytes16(int channels, uint32_t rate, const std::vector<int16_t>& samples);
// A mono 16-bit sine tone of `ms` milliseconds with a short fade at both ends.
Bytes ToneWav(double hz, int ms, uint32_t rate = 22050, double amplitude = 0.3);

// Every sound file the game opens: the effect slots, music, speech and tutorial speech, at the
// game paths below "data\sounds\" (exact names and case).
const std::vector<std::string>& SoundFilePaths();
bool WriteSoundsStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
