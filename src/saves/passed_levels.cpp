/*
 * Keeps the state of each campaign level and stores it as a scrambled record with a checksum. A
 * win goes through MarkPassed, which can open a further level; Merge joins two records. Serialize
 * hides the state codes among random bytes and reads them back in the same order, returning to the
 * starting progress when the sum or a code is wrong. Load also writes a new file when the old one
 * cannot be opened or reading throws, but not when Serialize itself rejects the record.
 */
#include "saves/passed_levels.h"

#include <cstring>

#include "app/error_box.h"
#include "app/game_state.h"
#include "app/random.h"
#include "platform/classlib/file.h"
#include "platform/system/file_ops.h"
#include "saves/settings_file.h"

KORVANTH_IMPLEMENT_SERIAL(CPassedLevels, 1)

namespace {

// A win opens the first level of this list that is still locked.
constexpr int kOpeningOrder[] = {6, 4, 7, 3, 10, 11, 12, 13, 14, 15, 5, 16, 17, 18, 19, 8, 20, 21};

uint8_t RandomByte() {
  return static_cast<uint8_t>(LocalRandom(256));
}

void WriteFiller(CArchive& ar, int count) {
  for (int i = 0; i < count; ++i) ar << RandomByte();
}

void SkipBytes(CArchive& ar, int count) {
  uint8_t b;
  for (int i = 0; i < count; ++i) ar >> b;
}

}  // namespace

void CPassedLevels::Reset() {
  std::memset(m_state, kLocked, sizeof m_state);
  m_state[1] = kOpen;
  m_state[2] = kOpen;
  m_state[9] = kOpen;
}

bool CPassedLevels::MarkPassed(int level) {
  if (level < 1 || level > kFinalLevel) return false;
  if (level == kFinalLevel) {
    SetGameState(kStateOutroVideo);
    return true;
  }
  // A repeated win of a passed level opens nothing further.
  if (m_state[level] != kOpen) return false;
  m_state[level] = kPassed;

  bool allPassed = true;
  // Level 21 is not counted, so the final level can open while 21 is unpassed.
  for (int l = 1; l <= 20; ++l) allPassed = allPassed && m_state[l] == kPassed;
  if (allPassed) {
    m_state[kFinalLevel] = kOpen;
    return false;
  }
  // Right after Reset, the first win opens level 6 and the second level 4.
  for (int l : kOpeningOrder) {
    if (m_state[l] == kLocked) {
      m_state[l] = kOpen;
      break;
    }
  }
  return false;
}

void CPassedLevels::Merge(const CPassedLevels& other) {
  for (int l = 0; l < kLevelCount; ++l) {
    const uint8_t a = m_state[l], b = other.m_state[l];
    // Passed outranks open although its number is lower, so taking the larger value would not do.
    if (a == kPassed || b == kPassed)
      m_state[l] = kPassed;
    else if (a == kOpen || b == kOpen)
      m_state[l] = kOpen;
    else
      m_state[l] = kLocked;
  }
}

void CPassedLevels::Serialize(CArchive& ar) {
  ar.ClassHeader(kMagic, kSchema);
  if (ar.IsStoring()) {
    WriteFiller(ar, kLeadFiller);
    uint8_t sum = 0;
    for (int i = 0; i < kCheckBlock - 1; ++i) {
      const uint8_t b = RandomByte();
      sum = static_cast<uint8_t>(sum + b);
      ar << b;
    }
    // The last byte brings the 8-bit sum to 0xC5: a sum of 0xD0 needs 0xF5, as 0x1C5 wraps to
    // 0xC5.
    ar << static_cast<uint8_t>(kCheckValue - sum);
    for (int l = 0; l < kLevelCount; ++l) {
      // A state outside the three would have no code; it is stored as locked.
      const uint8_t state = m_state[l] <= kOpen ? m_state[l] : kLocked;
      // For level 9 the addend is 279 - 256 = 0x17, so open (0x61) is written as 0x78; reading
      // subtracts it again.
      ar << static_cast<uint8_t>(kStateCodes[state] + EntryAddend(l)) << RandomByte();
    }
    WriteFiller(ar, kTrailFiller);
    return;
  }

  // A failure is only noted at first, so the whole record is consumed and whatever follows it in a
  // saved game starts at the right byte.
  bool failed = false;
  SkipBytes(ar, kLeadFiller);
  uint8_t sum = 0;
  for (int i = 0; i < kCheckBlock; ++i) {
    uint8_t b;
    ar >> b;
    sum = static_cast<uint8_t>(sum + b);
  }
  if (sum != kCheckValue) failed = true;
  // Read into a copy, so that a short record leaves the states as they were.
  uint8_t states[kLevelCount];
  for (int l = 0; l < kLevelCount; ++l) {
    uint8_t code, ignored;
    ar >> code >> ignored;
    const uint8_t plain = static_cast<uint8_t>(code - EntryAddend(l));
    states[l] = kLocked;
    bool known = false;
    for (uint8_t s = 0; s < 3; ++s) {
      if (plain == kStateCodes[s]) {
        states[l] = s;
        known = true;
      }
    }
    if (!known) failed = true;
  }
  SkipBytes(ar, kTrailFiller);
  if (failed)
    Reset();
  else
    std::memcpy(m_state, states, sizeof m_state);
}

void CPassedLevels::Load() {
  CFile file;
  if (!file.Open(kFileName, CFile::modeRead | CFile::typeBinary)) {
    Reset();
    Save();
    return;
  }
  try {
    CArchive ar(&file, CArchive::load, 4096);
    Serialize(ar);
    ar.Close();
    file.Close();
  } catch (const CException& e) {
    file.Abort();
    ErrorBox("Cannot load player config." + CauseText(e));
    Reset();
    Save();
  }
}

void CPassedLevels::Save() {
  // A folder that cannot be created shows up as the file that cannot be created.
  platform::CreateFolder(kFolderName);
  WriteThroughTemporary(kFileName, "Cannot save player config.",
                        [this](CArchive& ar) { Serialize(ar); });
}
