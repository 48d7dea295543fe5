/*
 * Builds the new file beside the target under the name plus ".tmp" and puts it in place with a
 * rename, turning a CException raised on the way into a box and a false result.
 */
#include "saves/settings_file.h"

#include <cerrno>

#include "app/error_box.h"
#include "platform/classlib/file.h"
#include "platform/system/file_ops.h"

CString CauseText(const CException& e) {
  return CString("\nCause: ") + e.GetErrorMessage().Left(255);
}

bool WriteThroughTemporary(const char* gamePath, const char* failText,
                           const std::function<void(CArchive&)>& write) {
  const CString target(gamePath);
  const CString temporary = target + ".tmp";
  CFile file;
  if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
    ErrorBox("UnableToOpenFile '" + target + "'");
    return false;
  }
  try {
    {
      CArchive ar(&file, CArchive::store, 4096);
      write(ar);
      ar.Close();
    }
    // Closing comes before the rename so that a failure to finish writing is caught while the old
    // file is still untouched.
    file.Close();
    if (!platform::RenameFile(temporary, target))
      throw CFileException(CFileException::CauseFromErrno(errno), target);
  } catch (const CException& e) {
    file.Abort();
    platform::RemoveFile(temporary);
    ErrorBox(CString(failText) + CauseText(e));
    return false;
  }
  return true;
}
