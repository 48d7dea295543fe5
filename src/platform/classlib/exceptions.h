// File and archive exceptions. They are thrown by value and caught by reference around whole
// load and save operations, whose box shows "\nCause: " followed by GetErrorMessage().
#pragma once

#include "platform/classlib/cstring.h"

namespace platform {

class CException {
 public:
  virtual ~CException() = default;
  // One sentence that names the cause (and the file, where there is one).
  virtual CString GetErrorMessage() const = 0;
};

class CFileException : public CException {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };
  CFileException(int cause = none, const CString& fileName = CString())
      : m_cause(cause), m_strFileName(fileName) {}
  // The cause for a POSIX errno value.
  static int CauseFromErrno(int err);
  CString GetErrorMessage() const override;

  int m_cause;
  CString m_strFileName;
};

class CArchiveException : public CException {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    readOnly = 2,
    endOfFile = 3,
    writeOnly = 4,
    badIndex = 5,
    badClass = 6,
    badSchema = 7,
  };
  CArchiveException(int cause = none, const CString& fileName = CString())
      : m_cause(cause), m_strFileName(fileName) {}
  CString GetErrorMessage() const override;

  int m_cause;
  CString m_strFileName;
};

}  // namespace platform

using platform::CArchiveException;
using platform::CException;
using platform::CFileException;
