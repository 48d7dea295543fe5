/*
 * Runs binary files on a stdio stream laid over a POSIX descriptor and reports failures as
 * CFileException. Open resolves the path, checks the descriptor and stores the stream only once
 * all steps have worked. Read and Write first pass through Switch, which repositions the stream
 * when the direction changes; Seek clears the remembered direction. Close reports a failed final
 * write, while Abort, which Open and the destructor use, ignores it.
 */
#include "platform/classlib/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/system/paths.h"

namespace platform {

CFile::CFile(const char* path, unsigned flags) {
  CFileException error;
  // The destructor does not run after this throw; nothing leaks because a failed Open leaves no
  // descriptor open.
  if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() {
  Abort();
}

bool CFile::Open(const char* path, unsigned flags, CFileException* error) {
  // The previous file is closed first, so a failed Open leaves the object closed.
  Abort();
  const CString name(path);
  auto fail = [&](int cause) {
    if (error) {
      error->m_cause = cause;
      error->m_strFileName = name;
    }
    return false;
  };

  const std::optional<std::string> host = ResolvePath(name.str());
  if (!host) return fail(CFileException::badPath);

  int oflags = O_CLOEXEC;
  const char* mode;
  // The low two bits choose the access; the value 3 matches no case and is refused.
  switch (flags & 3u) {
    case modeWrite:
      oflags |= O_WRONLY;
      mode = "wb";  // fdopen does not truncate; O_TRUNC below decides that
      break;
    case modeReadWrite:
      oflags |= O_RDWR;
      mode = "r+b";
      break;
    case modeRead:
      oflags |= O_RDONLY;
      mode = "rb";
      break;
    default:
      return fail(CFileException::genericException);
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    // 0x1001 (modeCreate with modeWrite) empties an existing file; 0x3001 adds modeNoTruncate and
    // keeps its contents.
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }

  const int fd = ::open(host->c_str(), oflags, 0666);
  if (fd < 0) return fail(CFileException::CauseFromErrno(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // A folder opens on this system but is no file for the game.
    ::close(fd);
    return fail(CFileException::accessDenied);
  }
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    // Saved first because close may overwrite errno. Until fdopen succeeds the descriptor must be
    // closed by hand; afterwards fclose does it.
    const int err = errno;
    ::close(fd);
    return fail(CFileException::CauseFromErrno(err));
  }
  file_ = f;
  path_ = name;
  last_ = LastOp::none;
  if (error) {
    error->m_cause = CFileException::none;
    error->m_strFileName = name;
  }
  return true;
}

void CFile::Throw(int cause) const {
  // path_ outlives closing, so an invalidFile error still names the last file opened.
  throw CFileException(cause, path_);
}

void CFile::Switch(bool writing) {
  if (!file_) Throw(CFileException::invalidFile);
  const LastOp want = writing ? LastOp::writing : LastOp::reading;
  // Seeking by 0 keeps the position but meets C's rule for changing direction. The first transfer
  // after Open or Seek needs none.
  if (last_ != LastOp::none && last_ != want && ::fseeko(file_, 0, SEEK_CUR) != 0)
    Throw(CFileException::CauseFromErrno(errno));
  last_ = want;
}

unsigned CFile::Read(void* buffer, unsigned count) {
  Switch(false);
  if (count == 0) return 0;
  const size_t n = std::fread(buffer, 1, count, file_);
  // A short count alone means the end of the file; only the stream's error flag makes it a
  // failure.
  if (n < count && std::ferror(file_)) {
    const int err = errno;
    std::clearerr(file_);
    // EBADF means the file was not opened for reading; CauseFromErrno would give only
    // genericException.
    Throw(err == EBADF ? CFileException::accessDenied : CFileException::CauseFromErrno(err));
  }
  std::clearerr(file_);  // the end of the file is no lasting state: the file may grow
  return static_cast<unsigned>(n);
}

void CFile::Write(const void* buffer, unsigned count) {
  Switch(true);
  if (count == 0) return;
  // Success may only mean the bytes reached the buffer; a full disk can show up at a later Write,
  // Seek, Flush or Close.
  if (std::fwrite(buffer, 1, count, file_) != count) {
    const int err = errno;
    std::clearerr(file_);
    Throw(err == EBADF ? CFileException::accessDenied : CFileException::CauseFromErrno(err));
  }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
  if (!file_) Throw(CFileException::invalidFile);
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  if (::fseeko(file_, static_cast<off_t>(offset), whence) != 0) {
    const int err = errno;
    Throw(err == EINVAL ? CFileException::badSeek : CFileException::CauseFromErrno(err));
  }
  last_ = LastOp::none;
  return GetPosition();
}

uint64_t CFile::GetPosition() const {
  if (!file_) Throw(CFileException::invalidFile);
  const off_t pos = ::ftello(file_);
  if (pos < 0) Throw(CFileException::badSeek);
  return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetLength() const {
  if (!file_) Throw(CFileException::invalidFile);
  struct stat st;
  if (::fstat(::fileno(file_), &st) != 0) Throw(CFileException::CauseFromErrno(errno));
  // Bytes still in the write buffer end at the current position.
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // With 100 bytes on disk and 20 more appended in the buffer, the position is 120 and so is the
  // result.
  const uint64_t pos = GetPosition();
  return pos > size ? pos : size;
}

void CFile::Flush() {
  if (!file_) return;
  if (std::fflush(file_) != 0) Throw(CFileException::CauseFromErrno(errno));
}

void CFile::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  // fclose releases the stream even when it fails, so the pointer is dropped first and the
  // destructor cannot close it again.
  file_ = nullptr;
  last_ = LastOp::none;
  if (std::fclose(f) != 0) Throw(CFileException::CauseFromErrno(errno));
}

void CFile::Abort() {
  if (!file_) return;
  // Buffered bytes are still written out here; only the result is ignored.
  std::fclose(file_);
  file_ = nullptr;
  last_ = LastOp::none;
}

}  // namespace platform
