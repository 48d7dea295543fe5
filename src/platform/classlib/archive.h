// A buffered binary stream over a CFile, storing or loading. Numbers are little-endian.
// Strings: one length byte, or 0xFF and a 16-bit length for 255 characters or more; on reading,
// 0xFF 0xFFFF followed by a 32-bit length is accepted too. Every read is strict: a short read
// throws CArchiveException::endOfFile, and a string length past the bytes left in the file is
// refused the same way before anything is allocated.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"

namespace platform {

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  CArchive(CFile* file, Mode mode, unsigned bufferSize = 4096);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  ~CArchive();  // flushes a storing archive that was not closed (errors ignored)

  bool IsLoading() const { return mode_ == load; }
  bool IsStoring() const { return mode_ == store; }
  CFile* GetFile() const { return file_; }

  // Reads exactly count bytes or throws endOfFile.
  void Read(void* buffer, unsigned count);
  void Write(const void* buffer, unsigned count);
  void Flush();
  // Flushes a storing archive; the file stays open.
  void Close();
  // Loading: the bytes not yet read, buffered and left in the file, against which a reader
  // checks a count before it loops over it.
  uint64_t BytesLeft() const;

  // The head of a class's block: a 16-bit schema word and the class's 16-bit magic word.
  // Storing writes both; loading reads the schema without testing it and throws
  // CArchiveException::badIndex when the magic word is not the class's own. Returns the schema
  // read (or written).
  uint16_t ClassHeader(uint16_t magic, uint16_t schema = 1);
  // One field of a Serialize that serves both directions: written when storing, read when
  // loading.
  template <class T>
  CArchive& Exchange(T& value) {
    if (IsStoring())
      *this << value;
    else
      *this >> value;
    return *this;
  }

  CArchive& operator<<(uint8_t v);
  CArchive& operator<<(int8_t v);
  CArchive& operator<<(uint16_t v);
  CArchive& operator<<(int16_t v);
  CArchive& operator<<(uint32_t v);
  CArchive& operator<<(int32_t v);
  CArchive& operator<<(uint64_t v);
  CArchive& operator<<(int64_t v);
  CArchive& operator<<(float v);
  CArchive& operator<<(double v);
  CArchive& operator<<(const CString& s);

  CArchive& operator>>(uint8_t& v);
  CArchive& operator>>(int8_t& v);
  CArchive& operator>>(uint16_t& v);
  CArchive& operator>>(int16_t& v);
  CArchive& operator>>(uint32_t& v);
  CArchive& operator>>(int32_t& v);
  CArchive& operator>>(uint64_t& v);
  CArchive& operator>>(int64_t& v);
  CArchive& operator>>(float& v);
  CArchive& operator>>(double& v);
  CArchive& operator>>(CString& s);

 private:
  void FillBuffer(unsigned needed);
  void CheckUsable(bool forWriting) const;
  [[noreturn]] void ThrowEndOfFile() const;

  CFile* file_;
  Mode mode_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;  // next byte in buf_
  size_t len_ = 0;  // valid bytes in buf_ (loading)
  bool closed_ = false;
};

}  // namespace platform

using platform::CArchive;
