// The savegame readers on damaged files. Input: one selector byte (odd: an unpacked savegame
// body, even: a slot's index file), then the file's bytes. A body is read as a load reads it
// into a fresh world of the synthetic levels; a body that loads is stored again, one that is
// refused leaves a world that is reset as a refused load resets it. An index file is read by
// the load screen (name, times, thumbnail in both pixel formats) and by the game's own reader.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/game_frame.h"
#include "battlefield/map/level_load.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "frontend/menu_load.h"
#include "fuzz_display.h"
#include "mkdata/data_folder.h"
#include "mkdata/synthetic_levels.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/picture/picture_jpeg.h"
#include "saves/savegame.h"

namespace {

// The synthetic levels' files and a world on level 2, whose graphics stay loaded for the
// bodies that name it.
CGameFrame& Game() {
  static CGameFrame* frame = [] {
    static platform::JpegPicture jpeg;
    fuzz::Display();
    mkdata::DataFolder folder{fuzz::ScratchPath(), {}};
    std::string error;
    if (!mkdata::WriteLevelsStage(folder, &error)) std::abort();
    NewGame();
    if (!LoadLevelMap(2, CString(), false)) std::abort();
    return static_cast<CGameFrame*>(g_theApp.m_pMainWnd);
  }();
  fuzz::Scratch();
  return *frame;
}

void LoadBody(CGameFrame& frame) {
  NewGame();
  bool loaded = false;
  try {
    CFile file("savegame\\t00", CFile::modeRead);
    CArchive ar(&file, CArchive::load, 4096);
    frame.Serialize(ar);
    loaded = true;
  } catch (const CException&) {
  }
  if (loaded) {
    CFile out("savegame\\t01", CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store, 4096);
    frame.Serialize(ar);
    ar.Close();
    out.Close();
  }
  ClearRegistry();
  NewGame();
}

void ReadIndex(CGameFrame& frame) {
  CString name, time, date;
  g_MenuLoad.ReadSlotInfo(0, &name, &time, &date);
  for (const int format : {kPixelFormat565, kPixelFormat555}) {
    g_PixelFormat = format;
    g_MenuLoad.ReadSlotPreview(0);
  }
  try {
    CFile file("savegame\\savegame_00.info", CFile::modeRead);
    CArchive ar(&file, CArchive::load, 4096);
    frame.SerializeInfo(ar);
  } catch (const CException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CGameFrame& frame = Game();
  if (size < 1) return 0;
  if (data[0] & 1) {
    fuzz::WriteFile("savegame\\t00", data + 1, size - 1);
    LoadBody(frame);
  } else {
    fuzz::WriteFile("savegame\\savegame_00.info", data + 1, size - 1);
    ReadIndex(frame);
  }
  return 0;
}
