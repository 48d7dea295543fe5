/*
 * Fills the sound folders with generated tones in place of recordings. The path list is built from
 * three name tables and a numbered series, and the stage walks it by index, choosing pitch, length
 * and loudness from the group the index falls in. Each tone is synthesised as 16-bit mono samples,
 * turned into bytes and wrapped in a WAV header before it is written. The order of the groups in
 * the list therefore has to match the index ranges in the stage.
 */
#include "mkdata/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace mkdata {
namespace {

// The effect files of the sample slots, below "data\".
const char* const kEffectFiles[] = {
    "sounds\\sfx\\groundunits\\antiair\\01.wav",
    "sounds\\sfx\\groundunits\\artilery\\01.wav",
    "sounds\\sfx\\groundunits\\artilery\\02.wav",
    "sounds\\sfx\\groundunits\\artilery\\03.wav",
    "sounds\\sfx\\groundunits\\canon\\01.wav",
    "sounds\\sfx\\groundunits\\canon\\02.wav",
    "sounds\\sfx\\groundunits\\canon\\03.wav",
    "sounds\\sfx\\groundunits\\special\\01.wav",
    "sounds\\sfx\\groundunits\\special\\02.wav",
    "sounds\\sfx\\groundunits\\special\\03.wav",
    "sounds\\sfx\\groundunits\\flamer\\01.wav",
    "sounds\\sfx\\turets\\01.wav",
    "sounds\\sfx\\turets\\02.wav",
    "sounds\\sfx\\turets\\03.wav",
    "sounds\\sfx\\turets\\04.wav",
    "sounds\\sfx\\turets\\05.wav",
    "sounds\\sfx\\groundunits\\walker\\01.wav",
    "sounds\\sfx\\groundunits\\walker\\03.wav",
    "sounds\\sfx\\groundunits\\walker\\05.wav",
    "sounds\\sfx\\groundunits\\walker\\nuke.wav",
    "sounds\\sfx\\groundunits\\antiair\\strelba.wav",
    "sounds\\sfx\\groundunits\\artilery\\strelba.wav",
    "sounds\\sfx\\groundunits\\canon\\strelba.wav",
    "sounds\\sfx\\explodes\\airunit.wav",
    "sounds\\sfx\\explodes\\building.wav",
    "sounds\\sfx\\explodes\\building2.wav",
    "sounds\\sfx\\explodes\\sentry.wav",
    "sounds\\sfx\\explodes\\unit.wav",
    "sounds\\sfx\\explodes\\unit-turet.wav",
    "sounds\\sfx\\cinky\\mainmenu-ok.wav",
    "sounds\\sfx\\cinky\\mainmenu-move.wav",
    "sounds\\sfx\\cinky\\mainmenu-fly.wav",
    "sounds\\sfx\\cinky\\save-type.wav",
    "sounds\\sfx\\cinky\\options-arrow.wav",
    "sounds\\sfx\\cinky\\options-onoff.wav",
    "sounds\\sfx\\cinky\\ingame-come.wav",
    "sounds\\sfx\\cinky\\ingame-move.wav",
    "sounds\\sfx\\cinky\\ingame-select.wav",
    "sounds\\sfx\\cinky\\ingame-ano.wav",
    "sounds\\sfx\\cinky\\ingame-nie.wav",
    "sounds\\sfx\\cinky\\loadsave-pic.wav",
    "sounds\\sfx\\cinky\\briefing-location.wav",
    "sounds\\sfx\\cinky\\briefing-type.wav",
    "sounds\\sfx\\cinky\\briefing-type02.wav",
    "sounds\\sfx\\cinky\\briefing-rect01.wav",
    "sounds\\sfx\\cinky\\briefing-rect02.wav",
    "sounds\\sfx\\cinky\\briefing-blik.wav",
    "sounds\\sfx\\cinky\\statistic-top.wav",
    "sounds\\sfx\\cinky\\statistic-up.wav",
    "sounds\\sfx\\cinky2\\airicon-come.wav",
    "sounds\\sfx\\cinky2\\icon-move.wav",
    "sounds\\sfx\\cinky2\\infobox-income.wav",
    "sounds\\sfx\\cinky2\\infobox-outcome.wav",
    "sounds\\sfx\\cinky2\\tt-capture.wav",
    "sounds\\sfx\\cinky2\\tt-click.wav",
    "sounds\\sfx\\cinky2\\tt-dest.wav",
    "sounds\\sfx\\cinky2\\tt-fire.wav",
    "sounds\\sfx\\cinky2\\tt-repair.wav",
    "sounds\\sfx\\cinky2\\tt-Upgrade.wav",
    "sounds\\sfx\\cinky2\\unit-attack.wav",
    "sounds\\sfx\\cinky2\\unit-select.wav",
    "sounds\\sfx\\cinky2\\unit-dest.wav",
    "sounds\\sfx\\AirForces\\carryall-land.wav",
    "sounds\\sfx\\AirForces\\hercules.wav",
    "sounds\\sfx\\AirForces\\hercules-hvizd.wav",
    "sounds\\sfx\\AirForces\\hercules-boom.wav",
    "sounds\\sfx\\AirForces\\stihac.wav",
    "sounds\\sfx\\AirForces\\stihac-boom.wav",
    "sounds\\sfx\\cinky2\\airforce-dest.wav",
    "sounds\\sfx\\AirForces\\tripler-fire.wav",
    "sounds\\sfx\\AirForces\\meteor.wav",
    "sounds\\sfx\\turets\\turret-place.wav",
};

// These follow the effects in the path list, and their count sets where the music index range
// ends.
const char* const kMusicFiles[] = {
    "level01.wav", "level02.wav", "level03.wav", "level04.wav", "level05.wav",   "level06.wav",
    "level07.wav", "level08.wav", "level09.wav", "level10.wav", "level11.wav",   "level12.wav",
    "level13.wav", "menu.wav",    "brief.wav",   "brief2.wav",  "statistic.wav", "uvod.wav",
};

// Speech shares its tone settings with the tutorial files, so the stage needs no count of this
// table.
const char* const kSpeechFiles[] = {
    "01-game-saved.wav",
    "01-mis-complet.wav",
    "01-mis-failed.wav",
    "01-renforcement.wav",
    "02-5000-credits-arrived.wav",
    "02-5000-research-arrived.wav",
    "03-advancer-destroyed.wav",
    "03-advancer-disengaged.wav",
    "03-new-techlevel-available.wav",
    "03-no-space-for-units.wav",
    "04-new-turret-available.wav",
    "04-turret-destroyed.wav",
    "04-turret-repaired.wav",
    "05-asteroid-ready.wav",
    "05-bomber-ready.wav",
    "05-carryall-ready.wav",
    "05-fighter-ready.wav",
    "05-tripler-ready.wav",
    "06-building-captured.wav",
    "06-building-lost.wav",
    "06-building-repaired.wav",
    "06-building-upgraded.wav",
    "07-02minutes-to-reinforce.wav",
    "07-05minutes-to-reinforce.wav",
    "07-10minutes-to-reinforce.wav",
    "07-20minutes-to-reinforce.wav",
};

}  // namespace

// Wraps raw sample data in a canonical PCM WAV file: a 44-byte header, then the data. The caller
// supplies data already interleaved and little-endian.
Bytes WavBytes(int channels, int bits, uint32_t rate, const Bytes& data) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  // RIFF chunks are aligned to even lengths, so odd data gets one pad byte.
  const uint32_t padded = static_cast<uint32_t>(data.size() + (data.size() & 1));
  ByteWriter w;
  // The size counts what follows this field: the WAVE tag, the 8-byte chunk header and 16-byte
  // body of the format, the data chunk's header and the padded data. One byte of data gives 4 + 8
  // + 16 + 8 + 2 = 38.
  w.Text("RIFF").U32(4 + 8 + 16 + 8 + padded).Text("WAVE");
  w.Text("fmt ").U32(16).U16(1).U16(static_cast<uint16_t>(channels)).U32(rate);
  // Bytes per second come first: 22050 Hz mono at 16 bits gives 44100, with a block of 2 bytes.
  w.U32(rate * blockAlign).U16(static_cast<uint16_t>(blockAlign)).U16(static_cast<uint16_t>(bits));
  // The data chunk states the unpadded length, so a reader does not take the pad byte for sound.
  w.Text("data").U32(static_cast<uint32_t>(data.size())).Append(data);
  if (data.size() & 1) w.U8(0);
  return w.Take();
}

// Serialises the samples low byte first. Their byte count is even, so no padding is added.
Bytes WavBytes16(int channels, uint32_t rate, const std::vector<int16_t>& samples) {
  ByteWriter data;
  for (int16_t s : samples) data.I16(s);
  return WavBytes(channels, 16, rate, data.bytes());
}

// Builds a mono sine with a short linear fade at both ends, which avoids clicks. Amplitude is a
// fraction of full scale and must stay within 0 to 1 for the samples to fit 16 bits.
Bytes ToneWav(double hz, int ms, uint32_t rate, double amplitude) {
  const size_t frames = static_cast<size_t>(rate) * ms / 1000;
  // The fade lasts 5 ms but at most a quarter of the tone. At 22050 Hz and 2000 ms there are 44100
  // frames, and the fade takes min(11025, 110) = 110 of them. It is 0 for tones under four frames,
  // which the checks below guard against as a divisor.
  const size_t fade = std::min<size_t>(frames / 4, rate / 200);
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    double env = 1.0;
    if (fade > 0 && i < fade) env = static_cast<double>(i) / fade;
    // The last sample gets exactly 0, mirroring the first one.
    if (fade > 0 && frames - i <= fade) env = static_cast<double>(frames - i - 1) / fade;
    const double t = static_cast<double>(i) / rate;
    samples[i] = static_cast<int16_t>(
        std::lround(32767.0 * amplitude * env * std::sin(2.0 * 3.14159265358979 * hz * t)));
  }
  return WavBytes16(1, rate, samples);
}

// The list is built once, on the first call, and later calls return the same vector. Effects come
// first, then music, speech and the tutorial steps.
const std::vector<std::string>& SoundFilePaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    for (const char* f : kEffectFiles) p.push_back(std::string("data\\") + f);
    for (const char* f : kMusicFiles) p.push_back(std::string("data\\sounds\\music\\") + f);
    for (const char* f : kSpeechFiles) p.push_back(std::string("data\\sounds\\speech\\") + f);
    // The steps are numbered from 01 to 27 with two digits.
    for (int step = 1; step <= 27; ++step) {
      char name[40];
      std::snprintf(name, sizeof name, "data\\sounds\\Tutorial\\%02d.wav", step);
      p.push_back(name);
    }
    return p;
  }();
  return paths;
}

bool WriteSoundsStage(DataFolder& folder, std::string* error) {
  const std::vector<std::string>& paths = SoundFilePaths();
  const size_t effects = std::size(kEffectFiles);
  const size_t music = std::size(kMusicFiles);
  for (size_t i = 0; i < paths.size(); ++i) {
    Bytes wav;
    if (i < effects) {
      // Short blips, each a little higher than the one before, so they can be told apart.
      wav = ToneWav(330.0 + 20.0 * static_cast<double>(i), 150);
    } else if (i < effects + music) {
      // Music is longer and quieter, rising 15 Hz a file from 220 Hz. Subtracting the effect count
      // starts the scale at the first music file.
      wav = ToneWav(220.0 + 15.0 * static_cast<double>(i - effects), 2000, 22050, 0.15);
    } else {
      // Speech and tutorial tones use the index in the whole list modulo 40, which keeps them
      // between 600 and 990 Hz. Pitches repeat 40 files apart: indexes 90 and 130 both give 700
      // Hz.
      wav = ToneWav(600.0 + 10.0 * static_cast<double>(i % 40), 500, 22050, 0.25);
    }
    // The first failure ends the stage, and files already written are left in place.
    if (!folder.WriteFile(paths[i], wav, error)) return false;
  }
  return true;
}

}  // namespace mkdata
