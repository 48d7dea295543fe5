// Campaign progress: the state of every level, which level a win opens, and the scrambled
// progress file "savegame\player.cfg" with its integrity test. The same block travels inside
// every saved game.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CPassedLevels : public CObject {
  KORVANTH_DECLARE_SERIAL(CPassedLevels)

 public:
  // The states of a level.
  static constexpr uint8_t kLocked = 0, kPassed = 1, kOpen = 2;
  static constexpr int kLevelCount = 50;
  static constexpr int kFinalLevel = 22;
  static constexpr uint16_t kMagic = 0x1D6C;
  static constexpr uint16_t kSchema = 1;
  static constexpr const char* kFileName = "savegame\\player.cfg";
  static constexpr const char* kFolderName = "Savegame";

  // The byte layout behind the schema and magic words.
  static constexpr int kLeadFiller = 79;
  static constexpr int kCheckBlock = 21;
  static constexpr int kTrailFiller = 113;
  // The 8-bit sum of the check block.
  static constexpr uint8_t kCheckValue = 0xC5;
  // The code of each state before its entry's addend. All three are odd, so that any change
  // of a code byte by an odd amount (a flipped low bit, every bit inverted) never gives a
  // valid code.
  static constexpr uint8_t kStateCodes[3] = {0x3D, 0xA7, 0x61};
  static uint8_t EntryAddend(int entry) { return static_cast<uint8_t>(entry * 31); }

  CPassedLevels() = default;

  // Every level locked, then 1, 2 and 9 open.
  void Reset();
  // Marks an open level passed and opens the next one; false, except for the final level,
  // which starts the closing video and returns true. Levels outside 1..22 are ignored.
  bool MarkPassed(int level);
  // Per level: passed when either record has it passed, else open when either has it open.
  void Merge(const CPassedLevels& other);
  // Reads the progress file; without a readable file: the starting progress, written.
  void Load();
  // Writes the progress file, creating the folder when needed.
  void Save();
  // The 313 bytes behind the two words, both directions. A record that fails the integrity
  // test loads as the starting progress.
  void Serialize(CArchive& ar) override;

  uint8_t GetState(int level) const {
    return level >= 0 && level < kLevelCount ? m_state[level] : kLocked;
  }

  uint8_t m_state[kLevelCount] = {};
};

extern CPassedLevels g_PassedLevels;
