/*
 * Turns error causes into one English sentence, and errno values into file causes. Each
 * GetErrorMessage picks a pattern by m_cause, and Sentence fills in the file's name. The two
 * classes number their causes separately (endOfFile is 14 for files but 3 for archives), so a code
 * means something only together with its class.
 */
#include "platform/classlib/exceptions.h"

#include <cerrno>

namespace platform {
namespace {

// "the file 'x'", or "an unnamed file" when the exception carries no name.
CString FileNoun(const CString& name) {
  if (name.IsEmpty()) return CString("an unnamed file");
  return CString("the file '") + name + "'";
}

// Puts the noun into the sentence's %s and starts the sentence with a capital letter.
CString Sentence(const char* pattern, const CString& name) {
  CString s;
  // The pattern serves as the format string, so it must hold exactly one %s. The name is passed as
  // an argument, so a percent sign in it is printed as it stands.
  s.Format(pattern, FileNoun(name).c_str());
  // Matters for patterns that begin with %s: "the file 'a.map' was not found." becomes "The file
  // 'a.map' was not found."
  if (!s.IsEmpty() && s[0] >= 'a' && s[0] <= 'z') s.SetAt(0, static_cast<char>(s[0] - 'a' + 'A'));
  return s;
}

}  // namespace

// Zero is not special here: it falls to the default and gives genericException, not none.
int CFileException::CauseFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return fileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return accessDenied;
    case ENOSPC:
      return diskFull;
    case EMFILE:
      return tooManyOpenFiles;
    case ENOTDIR:
    case ENAMETOOLONG:
      return badPath;
    case EIO:
      return hardIO;
    default:
      return genericException;
  }
}

CString CFileException::GetErrorMessage() const {
  // Has no initial value, so each case, the default included, must set it before Sentence reads
  // it.
  const char* pattern;
  switch (m_cause) {
    case none:
      pattern = "No error occurred with %s.";
      break;
    case genericException:
      pattern = "An unspecified error occurred while accessing %s.";
      break;
    case fileNotFound:
      pattern = "%s was not found.";
      break;
    case badPath:
      pattern = "The path of %s is invalid.";
      break;
    case tooManyOpenFiles:
      pattern = "Too many files are open to open %s.";
      break;
    case accessDenied:
      pattern = "Access to %s was denied.";
      break;
    case invalidFile:
      pattern = "An invalid file handle was used for %s.";
      break;
    case removeCurrentDir:
      pattern = "The current folder cannot be removed for %s.";
      break;
    case directoryFull:
      pattern = "The folder is full and cannot take %s.";
      break;
    case badSeek:
      pattern = "The position in %s could not be set.";
      break;
    case hardIO:
      pattern = "A hardware error occurred while accessing %s.";
      break;
    case sharingViolation:
      pattern = "A sharing violation occurred while accessing %s.";
      break;
    case lockViolation:
      pattern = "A locking violation occurred while accessing %s.";
      break;
    case diskFull:
      pattern = "The disk is full while writing %s.";
      break;
    case endOfFile:
      pattern = "The end of %s was reached unexpectedly.";
      break;
    // m_cause is a plain int, so it can hold values outside the enum; a new cause without its own
    // case also ends here.
    default:
      pattern = "An unknown error occurred while accessing %s.";
      break;
  }
  return Sentence(pattern, m_strFileName);
}

CString CArchiveException::GetErrorMessage() const {
  const char* pattern;
  switch (m_cause) {
    case none:
      pattern = "No error occurred while reading or writing %s.";
      break;
    case genericException:
      pattern = "An unexpected error occurred while reading or writing %s.";
      break;
    case readOnly:
      // The cause names how the archive was opened, not what was tried: readOnly reports a refused
      // write, writeOnly a refused read.
      pattern = "%s was opened for reading and cannot be written.";
      break;
    case endOfFile:
      pattern = "The end of %s was reached unexpectedly.";
      break;
    case writeOnly:
      pattern = "%s was opened for writing and cannot be read.";
      break;
    // ClassHeader reports a wrong magic word with this cause, hence a text about the format rather
    // than an index.
    case badIndex:
      pattern = "%s has an invalid format.";
      break;
    case badClass:
      pattern = "%s holds an object of an unexpected class.";
      break;
    case badSchema:
      pattern = "%s holds an object of an unexpected version.";
      break;
    default:
      pattern = "An unknown error occurred while reading or writing %s.";
      break;
  }
  return Sentence(pattern, m_strFileName);
}

}  // namespace platform
