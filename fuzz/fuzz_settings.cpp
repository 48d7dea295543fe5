// The options file and the campaign progress file on damaged files, each read as the game
// reads it at start-up and on the campaign map, then written back. Input: one selector byte
// (even: "Korvanth.cfg", odd: "savegame\player.cfg"), then the file's bytes.
#include <cstdint>
#include <vector>

#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "fuzz_scratch.h"
#include "saves/options.h"
#include "saves/passed_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fillers of the progress file come from the local stream.
  static std::vector<uint16_t> local = [] {
    std::vector<uint16_t> t(50001);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint16_t>(i * 40503u + 7);
    return t;
  }();
  g_LocalRandomTable = local.data();
  g_LocalRandomCount = static_cast<int>(local.size());
  fuzz::Scratch();
  if (size < 1) return 0;
  if (data[0] & 1) {
    fuzz::WriteFile(CPassedLevels::kFileName, data + 1, size - 1);
    CPassedLevels progress;
    progress.Load();
    progress.MarkPassed(progress.GetState(6) == CPassedLevels::kOpen ? 6 : 1);
    progress.Save();
  } else {
    fuzz::WriteFile(COptions::kFileName, data + 1, size - 1);
    COptions options;
    options.Load();
    options.IncResolution();
    options.Save();
    // Reading the cloud level scatters the clouds into the game's list; they go with the input,
    // as the game's shutdown would take them.
    for (CCloud* cloud : g_Clouds) delete cloud;
    g_Clouds.RemoveAll();
  }
  return 0;
}
