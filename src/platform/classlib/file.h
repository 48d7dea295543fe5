// Binary files. Paths are the game's own ("data\levels\L01.map"): they are resolved through the
// path layer (platform/system/paths.h), so backslashes separate folders and every part is looked
// up without regard to case.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"

namespace platform {

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens or throws CFileException.
  CFile(const char* path, unsigned flags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();

  // Opens the file; on failure fills *error (when given) and returns false.
  virtual bool Open(const char* path, unsigned flags, CFileException* error = nullptr);
  // Reads up to count bytes and returns how many were read (0 at the end); throws on I/O errors.
  virtual unsigned Read(void* buffer, unsigned count);
  // Writes all bytes or throws (diskFull, hardIO, accessDenied).
  virtual void Write(const void* buffer, unsigned count);
  virtual uint64_t Seek(int64_t offset, SeekPosition from);
  void SeekToBegin() { Seek(0, begin); }
  uint64_t SeekToEnd() { return Seek(0, end); }
  virtual uint64_t GetPosition() const;
  virtual uint64_t GetLength() const;
  virtual void Flush();
  // Closes; throws when the final write-back fails.
  virtual void Close();
  // Closes and ignores every error.
  virtual void Abort();
  bool IsOpen() const { return file_ != nullptr; }
  const CString& GetFilePath() const { return path_; }

 private:
  // Called before each transfer: a stream must be repositioned between reading and writing.
  void Switch(bool writing);
  [[noreturn]] void Throw(int cause) const;

  std::FILE* file_ = nullptr;
  CString path_;
  enum class LastOp { none, reading, writing } last_ = LastOp::none;
};

}  // namespace platform

using platform::CFile;
