// Saved games: the numbered slots with their file names, the index file beside each data file,
// and the savegame body (the whole game in one stream). CGameFrame::SaveGame, LoadGame,
// SerializeInfo and Serialize (app/game_frame.h) are defined in savegame_files.cpp and
// savegame_body.cpp.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"

class CPassedLevels;

// Slots 0..99; slot 0 is also the quick-save slot.
constexpr int kSaveSlots = 100;
// Slots from here on load silently when their index file is missing.
constexpr int kFirstSilentSlot = 50;

// The index file: version 2 (version 1 kept its thumbnail column by column), magic 485.
constexpr uint16_t kSavegameInfoVersion = 2;
constexpr uint16_t kSavegameInfoMagic = 485;
constexpr int kThumbnailWidth = 160;
constexpr int kThumbnailHeight = 120;
constexpr int kThumbnailPixels = kThumbnailWidth * kThumbnailHeight;

// The body: schema 1, magic 0x5A10.
constexpr uint16_t kSavegameBodyMagic = 0x5A10;

// Saving and loading need this much free space, in units of 1000 bytes.
constexpr uint32_t kSaveFreeSpaceKB = 2000;

// "00".."99" for slots 0..99; "00" for any other number.
CString SaveSlotName(int slot);
// "savegame\savegame_NN.info", "savegame\savegame_NN.data" and the unpacked body's temporary
// file "savegame\tNN".
CString SaveInfoPath(int slot);
CString SaveDataPath(int slot);
CString SaveBodyPath(int slot);

// The body's fields in order from the world as it stands, with `progress` as the campaign
// progress block. Changes nothing in the game (the caller re-reads the progress file and
// refills the local random table, as CGameFrame::Serialize does).
void StoreSavegameBody(CArchive& ar, CPassedLevels& progress);
// Reads a body into a world just reset by NewGame, then rebuilds the grids and brings the
// clouds to the local player's option. Every count is checked against its table and the bytes
// left; a damaged body (wrong magic word or tag, a count or record out of range, a level that
// does not load) throws a CException and leaves a partly loaded world that the caller must
// reset.
void LoadSavegameBody(CArchive& ar);

// A load refused for a reason that a box has already told (a wrong tag, a level that did not
// load), or with the reason as its text.
class SavegameRefused : public CException {
 public:
  explicit SavegameRefused(const CString& text);
  CString GetErrorMessage() const override;

 private:
  CString text_;
};
