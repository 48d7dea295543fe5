// Writers of the two settings files the game reads and writes itself.
//
// "Korvanth.cfg", 56 bytes, little-endian: uint16 schema 1, uint16 magic 0x1D6C, int32 cloud
// level, mouse scroll speed, key scroll speed, screen width, screen height, then the bytes
// minimap, screen shake, cursor thread, vertical-blank wait; then the sound block: uint16
// schema 1, uint16 magic 0x6121, int32 music, speech and effects volumes, int32 music, speech
// and effects switches.
//
// "savegame\player.cfg", 317 bytes: uint16 schema 1, uint16 magic 0x1D6C, 79 filler bytes, a
// check block of 21 bytes whose 8-bit sum is 0xC5, 50 entries of a code byte and a filler byte,
// 113 filler bytes. The code of level i in state s (0 locked, 1 passed, 2 open) is
// {0x3D, 0xA7, 0x61}[s] + 31 x i, modulo 256.
#pragma once

#include <array>
#include <cstdint>

#include "mkdata/bytes.h"

namespace mkdata {

struct OptionsFile {
  int32_t cloudLevel = 0, mouseScroll = 3, keyScroll = 5, width = 640, height = 480;
  uint8_t minimap = 1, shake = 1, cursorThread = 1, vsyncWait = 1;
  int32_t musicVolume = 100, speechVolume = 100, effectsVolume = 100;
  int32_t musicOn = 1, speechOn = 1, effectsOn = 1;
};

Bytes OptionsFileBytes(const OptionsFile& options);

// The progress file of the states of levels 0 to 49; the filler bytes follow from the seed.
Bytes ProgressFileBytes(const std::array<uint8_t, 50>& states, uint32_t seed = 1);

}  // namespace mkdata
