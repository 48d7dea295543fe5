/*
 * Moves numbers, strings and raw blocks between memory and a CFile through one buffer, with
 * multi-byte values low byte first whatever the host's order. The typed operators come down to
 * Write or Read, which check the mode and then work on the buffer. When storing, pos_ counts the
 * pending bytes; when loading, the bytes from pos_ up to len_ were read ahead and are still
 * unread. The file's own position can therefore differ from the archive's until Flush or Close
 * brings them together.
 */
#include "platform/classlib/archive.h"

#include <cstring>
#include <string>

namespace platform {
namespace {

template <typename U>
void PutLE(uint8_t* out, U v) {
  for (size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <typename U>
U GetLE(const uint8_t* in) {
  U v = 0;
  for (size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>(v | static_cast<U>(in[i]) << (8 * i));
  return v;
}

template <typename U>
void StoreLE(CArchive& ar, U v) {
  uint8_t b[sizeof(U)];
  PutLE(b, v);
  ar.Write(b, sizeof(U));
}

template <typename U>
U LoadLE(CArchive& ar) {
  uint8_t b[sizeof(U)];
  ar.Read(b, sizeof(U));
  return GetLE<U>(b);
}

}  // namespace

// The file must outlive an archive that is not closed, because the destructor still flushes into
// it. A buffer size of 0 becomes 1, since Write needs room to advance.
CArchive::CArchive(CFile* file, Mode mode, unsigned bufferSize)
    : file_(file), mode_(mode), buf_(bufferSize > 0 ? bufferSize : 1) {}

CArchive::~CArchive() {
  if (closed_) return;
  try {
    Flush();
  } catch (...) {
    // a destructor cannot report: Close is the way to learn of a failed write
  }
}

void CArchive::CheckUsable(bool forWriting) const {
  // Comes first because the throws below ask file_ for its path.
  if (closed_ || !file_) throw CArchiveException(CArchiveException::genericException);
  if (forWriting && IsLoading())
    throw CArchiveException(CArchiveException::readOnly, file_->GetFilePath());
  if (!forWriting && IsStoring())
    throw CArchiveException(CArchiveException::writeOnly, file_->GetFilePath());
}

void CArchive::ThrowEndOfFile() const {
  throw CArchiveException(CArchiveException::endOfFile, file_ ? file_->GetFilePath() : CString());
}

uint64_t CArchive::BytesLeft() const {
  // Bytes read ahead lie before the file's position, so they are added back: length 100, position
  // 64 and 10 unread give 46. A position past the length counts as nothing left instead of
  // wrapping around.
  const uint64_t buffered = len_ - pos_;
  const uint64_t length = file_->GetLength();
  const uint64_t position = file_->GetPosition();
  return buffered + (length > position ? length - position : 0);
}

// needed must not exceed the buffer's size; Read calls this only for less. Each pass asks for all
// the free room, so later small reads are served from memory.
void CArchive::FillBuffer(unsigned needed) {
  // Keep what is still unread at the front, then read until needed bytes are there.
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  while (len_ < needed) {
    const unsigned got = file_->Read(buf_.data() + len_, static_cast<unsigned>(buf_.size() - len_));
    if (got == 0) ThrowEndOfFile();
    len_ += got;
  }
}

void CArchive::Read(void* buffer, unsigned count) {
  CheckUsable(false);
  uint8_t* out = static_cast<uint8_t*>(buffer);
  // With a 16-byte buffer holding 4 unread bytes, a request for 10 takes those 4, refills and
  // copies 6 more; a request for 30 takes the 4 and reads the other 26 directly. If the file ends
  // first, the caller's memory may be partly filled when the exception leaves.
  size_t have = len_ - pos_;
  if (have >= count) {
    if (count > 0) std::memcpy(out, buf_.data() + pos_, count);
    pos_ += count;
    return;
  }
  if (have > 0) std::memcpy(out, buf_.data() + pos_, have);
  out += have;
  count -= static_cast<unsigned>(have);
  pos_ = len_ = 0;
  if (count >= buf_.size()) {
    // A block as large as the buffer goes straight into the caller's memory.
    while (count > 0) {
      const unsigned got = file_->Read(out, count);
      if (got == 0) ThrowEndOfFile();
      out += got;
      count -= got;
    }
    return;
  }
  FillBuffer(count);
  std::memcpy(out, buf_.data(), count);
  pos_ = count;
}

void CArchive::Write(const void* buffer, unsigned count) {
  CheckUsable(true);
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    // Only an empty buffer may be bypassed, or the block would overtake pending bytes. With 10
    // pending in a 16-byte buffer, 40 new bytes first complete and write those 16, then the
    // remaining 34 go out directly.
    if (pos_ == 0 && count >= buf_.size()) {
      file_->Write(in, count);
      return;
    }
    const size_t room = buf_.size() - pos_;
    const unsigned n = count < room ? count : static_cast<unsigned>(room);
    std::memcpy(buf_.data() + pos_, in, n);
    pos_ += n;
    in += n;
    count -= n;
    if (pos_ == buf_.size()) {
      file_->Write(buf_.data(), static_cast<unsigned>(pos_));
      pos_ = 0;
    }
  }
}

void CArchive::Flush() {
  if (closed_ || !file_) return;
  if (IsStoring()) {
    if (pos_ > 0) {
      const unsigned n = static_cast<unsigned>(pos_);
      // Cleared before the write, so that if it throws, the destructor's Flush does not send the
      // same bytes again.
      pos_ = 0;
      file_->Write(buf_.data(), n);
    }
  } else if (len_ > pos_) {
    // Give the unread bytes back, so that the file stands where the archive's reading ended.
    const int64_t unread = static_cast<int64_t>(len_ - pos_);
    pos_ = len_ = 0;
    file_->Seek(-unread, CFile::current);
  } else {
    pos_ = len_ = 0;
  }
}

void CArchive::Close() {
  if (closed_) return;
  Flush();
  closed_ = true;
}

CArchive& CArchive::operator<<(uint8_t v) {
  return Write(&v, 1), *this;
}
CArchive& CArchive::operator<<(int8_t v) {
  return Write(&v, 1), *this;
}
CArchive& CArchive::operator<<(uint16_t v) {
  return StoreLE<uint16_t>(*this, v), *this;
}
CArchive& CArchive::operator<<(int16_t v) {
  return StoreLE<uint16_t>(*this, static_cast<uint16_t>(v)), *this;
}
CArchive& CArchive::operator<<(uint32_t v) {
  return StoreLE<uint32_t>(*this, v), *this;
}
CArchive& CArchive::operator<<(int32_t v) {
  return StoreLE<uint32_t>(*this, static_cast<uint32_t>(v)), *this;
}
CArchive& CArchive::operator<<(uint64_t v) {
  return StoreLE<uint64_t>(*this, v), *this;
}
CArchive& CArchive::operator<<(int64_t v) {
  return StoreLE<uint64_t>(*this, static_cast<uint64_t>(v)), *this;
}
CArchive& CArchive::operator<<(float v) {
  uint32_t bits;
  // The bit pattern is stored, not a converted number, so loading restores the same bits.
  std::memcpy(&bits, &v, sizeof bits);
  return StoreLE<uint32_t>(*this, bits), *this;
}
CArchive& CArchive::operator<<(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return StoreLE<uint64_t>(*this, bits), *this;
}

CArchive& CArchive::operator<<(const CString& s) {
  const size_t n = s.str().size();
  // 0xFF is a marker, so the one-byte form stops at 254: length 300 is stored as FF 2C 01, and
  // 65535 already needs the 32-bit form. The length counts bytes, and no terminator is written.
  if (n < 0xFF) {
    *this << static_cast<uint8_t>(n);
  } else if (n < 0xFFFF) {
    *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(n);
  } else {
    // Past the 16-bit form: 0xFFFF marks a 32-bit length.
    *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF)
          << static_cast<uint32_t>(n);
  }
  Write(s.c_str(), static_cast<unsigned>(n));
  return *this;
}

CArchive& CArchive::operator>>(uint8_t& v) {
  return Read(&v, 1), *this;
}
CArchive& CArchive::operator>>(int8_t& v) {
  return Read(&v, 1), *this;
}
CArchive& CArchive::operator>>(uint16_t& v) {
  return v = LoadLE<uint16_t>(*this), *this;
}
CArchive& CArchive::operator>>(int16_t& v) {
  return v = static_cast<int16_t>(LoadLE<uint16_t>(*this)), *this;
}
CArchive& CArchive::operator>>(uint32_t& v) {
  return v = LoadLE<uint32_t>(*this), *this;
}
CArchive& CArchive::operator>>(int32_t& v) {
  return v = static_cast<int32_t>(LoadLE<uint32_t>(*this)), *this;
}
CArchive& CArchive::operator>>(uint64_t& v) {
  return v = LoadLE<uint64_t>(*this), *this;
}
CArchive& CArchive::operator>>(int64_t& v) {
  return v = static_cast<int64_t>(LoadLE<uint64_t>(*this)), *this;
}
CArchive& CArchive::operator>>(float& v) {
  const uint32_t bits = LoadLE<uint32_t>(*this);
  std::memcpy(&v, &bits, sizeof v);
  return *this;
}
CArchive& CArchive::operator>>(double& v) {
  const uint64_t bits = LoadLE<uint64_t>(*this);
  std::memcpy(&v, &bits, sizeof v);
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  uint8_t b;
  *this >> b;
  uint32_t n = b;
  if (b == 0xFF) {
    uint16_t w;
    *this >> w;
    n = w;
    if (w == 0xFFFF) *this >> n;
  }
  // The length is outside input: a claim past the end of the file is refused before any
  // memory is taken for it.
  if (n > BytesLeft()) ThrowEndOfFile();
  std::string text(n, '\0');
  Read(text.data(), n);
  // Assigned last, so a throw on the way leaves the caller's string as it was.
  s = CString(std::move(text));
  return *this;
}

}  // namespace platform

// Storing writes the schema, then the magic: schema 2 and magic 0x4142 become 02 00 42 41. Loading
// returns the schema found in the file, which may differ from the argument, so the caller should
// go by the result. A different magic throws badIndex with the four bytes already consumed.
uint16_t CArchive::ClassHeader(uint16_t magic, uint16_t schema) {
  if (IsStoring()) {
    *this << schema << magic;
    return schema;
  }
  uint16_t storedSchema = 0;
  uint16_t storedMagic = 0;
  *this >> storedSchema >> storedMagic;
  if (storedMagic != magic)
    throw CArchiveException(CArchiveException::badIndex, file_ ? file_->GetFilePath() : CString());
  return storedSchema;
}
