// The files of a savegame slot, the index file, and saving and loading a slot.
#include <cerrno>
#include <cstdio>
#include <exception>

#include "app/error_box.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/numeric.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "datafiles/file_helpers.h"
#include "datafiles/huffcomp.h"
#include "display/display.h"
#include "frontend/menu_load.h"
#include "platform/classlib/ctime.h"
#include "platform/classlib/file.h"
#include "platform/system/file_ops.h"
#include "saves/savegame.h"
#include "saves/settings_file.h"
#include "sound/audio.h"

namespace {

constexpr const char* kSaveFolder = "Savegame";
constexpr const char* kSavedSpeech = "data\\sounds\\speech\\01-game-saved.wav";
constexpr const char* kNoSpace = "Error: you need more that 2MB free space on your harddisk!";

// The new data and index files are written under these names and renamed over the slot's
// files only once both are complete, so a failed save leaves the older save in the slot.
CString NewDataPath(int slot) {
  return SaveDataPath(slot) + ".tmp";
}
CString NewInfoPath(int slot) {
  return SaveInfoPath(slot) + ".tmp";
}

bool EnoughFreeSpace() {
  if (GetFreeDiskSpaceKB("\\") >= kSaveFreeSpaceKB) return true;
  return ErrorBox(kNoSpace);
}

// The box of a stage that failed with an exception of the class library or of the runtime.
void StageBox(const char* message, const CException& e) {
  ErrorBox(message + CauseText(e));
}
void StageBox(const char* message, const std::exception& e) {
  ErrorBox(CString(message) + "\nCause: " + CString(e.what()).Left(255));
}

// Writes through an archive (buffer 4096) into a new file; false after the stage's box.
template <class Write>
bool WriteArchiveFile(const CString& path, const CString& shownName, Write&& write) {
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
    return ErrorBox("UnableToOpenFile '" + shownName + "'");
  try {
    CArchive ar(&file, CArchive::store, 4096);
    write(ar);
    ar.Close();
    file.Close();
    return true;
  } catch (const CException& e) {
    file.Abort();
    StageBox("Can't save the game.", e);
  } catch (const std::exception& e) {
    file.Abort();
    StageBox("Cannot save the game.", e);
  }
  return false;
}

void Rename(const CString& from, const CString& to) {
  if (!platform::RenameFile(from, to))
    throw CFileException(CFileException::CauseFromErrno(errno), to);
}

}  // namespace

CString SaveSlotName(int slot) {
  if (slot < 0 || slot >= kSaveSlots) slot = 0;
  char text[4];
  std::snprintf(text, sizeof text, "%02d", slot);
  return text;
}

CString SaveInfoPath(int slot) {
  return "savegame\\savegame_" + SaveSlotName(slot) + ".info";
}
CString SaveDataPath(int slot) {
  return "savegame\\savegame_" + SaveSlotName(slot) + ".data";
}
CString SaveBodyPath(int slot) {
  return "savegame\\t" + SaveSlotName(slot);
}

void CGameFrame::SerializeInfo(CArchive& ar) {
  const CTime now = CTime::GetCurrentTime();
  m_TimeTexts[0] = now.Format("%X");
  m_TimeTexts[1] = now.Format("%b %d, %Y");
  m_TimeTexts[2] = now.Format("%a %H:%M");
  if (ar.IsStoring()) {
    ar << kSavegameInfoVersion << kSavegameInfoMagic << m_DataByteSum << m_SaveName
       << m_TimeTexts[0] << m_TimeTexts[1] << m_TimeTexts[2]
       << static_cast<uint32_t>(g_PixelFormat);
    for (const uint16_t pixel : g_MenuLoad.m_Preview) ar << pixel;
    return;
  }
  uint16_t version = 0, magic = 0;
  ar >> version >> magic;
  if (magic != kSavegameInfoMagic) throw CArchiveException(CArchiveException::badIndex);
  ar >> m_DataByteSum >> m_SaveName >> m_TimeTexts[0] >> m_TimeTexts[1] >> m_TimeTexts[2];
}

bool CGameFrame::SaveGame(const CString& name, int slot) {
  m_SaveName = name;
  const CString nn = SaveSlotName(slot);
  const CString body = SaveBodyPath(slot), data = NewDataPath(slot), info = NewInfoPath(slot);
  if (!EnoughFreeSpace()) return false;
  platform::CreateFolder(kSaveFolder);

  bool saved = WriteArchiveFile(body, "t" + nn, [this](CArchive& ar) { Serialize(ar); });
  if (saved) {
    try {
      // Its own boxes tell why it failed.
      saved = g_Huffcomp.CompressFile(body, data);
    } catch (const CException& e) {
      StageBox("Can't save the game.", e);
      saved = false;
    }
  }
  platform::RemoveFile(body);
  if (saved) {
    m_DataByteSum = FileByteSum(data);
    saved = WriteArchiveFile(info, "savegame_" + nn + ".info",
                             [this](CArchive& ar) { SerializeInfo(ar); });
  }
  if (saved) {
    try {
      Rename(data, SaveDataPath(slot));
      Rename(info, SaveInfoPath(slot));
    } catch (const CException& e) {
      StageBox("Can't save the game.", e);
      saved = false;
    }
  }
  if (!saved) {
    platform::RemoveFile(data);
    platform::RemoveFile(info);
    return false;
  }
  g_Audio.PlaySpeechIfIdle(kSavedSpeech);
  return true;
}

bool CGameFrame::LoadGame(int slot) {
  const CString nn = SaveSlotName(slot);
  const CString body = SaveBodyPath(slot);
  // Short of space nothing is touched, not even a body left by an earlier attempt.
  if (!EnoughFreeSpace()) return false;
  platform::RemoveFile(body);

  CFile infoFile;
  if (!infoFile.Open(SaveInfoPath(slot), CFile::modeRead | CFile::typeBinary)) {
    // Nothing to load: the game in progress goes on.
    if (slot < kFirstSilentSlot) ErrorBox("UnableToOpenFile 'savegame_" + nn + ".info'");
    return true;
  }
  try {
    CArchive ar(&infoFile, CArchive::load, 4096);
    SerializeInfo(ar);
    ar.Close();
    infoFile.Close();
  } catch (const CException& e) {
    infoFile.Abort();
    StageBox("Cannot load the game.", e);
    return false;
  }
  if (FileByteSum(SaveDataPath(slot)) != m_DataByteSum)
    return ErrorBox("The savegame is corrupted");
  try {
    if (!g_Huffcomp.ExpandFile(SaveDataPath(slot), body)) {
      platform::RemoveFile(body);
      return false;
    }
  } catch (const CException& e) {
    platform::RemoveFile(body);
    StageBox("Failed to load game.", e);
    return false;
  }

  NewGame();
  bool loaded = false;
  CFile bodyFile;
  if (!bodyFile.Open(body, CFile::modeRead | CFile::typeBinary)) {
    ErrorBox("UnableToOpenFile 't" + nn + "'");
  } else {
    try {
      CArchive ar(&bodyFile, CArchive::load, 4096);
      Serialize(ar);
      ar.Close();
      bodyFile.Close();
      loaded = true;
    } catch (const SavegameRefused& e) {
      bodyFile.Abort();
      if (!e.GetErrorMessage().IsEmpty()) StageBox("Cannot load the game.", e);
    } catch (const CException& e) {
      bodyFile.Abort();
      StageBox("Cannot load the game.", e);
    } catch (const std::exception& e) {
      bodyFile.Abort();
      StageBox("Cannot load the game.", e);
    }
  }
  platform::RemoveFile(body);
  if (loaded) return true;
  // Nothing of a half-read body is played: its objects go without their removal effects, the
  // world is reset once more and the game goes back to the main menu, whoever asked for the
  // load.
  ClearRegistry();
  NewGame();
  SetGameState(kStateMainMenu);
  return false;
}
