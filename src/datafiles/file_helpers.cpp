#include "datafiles/file_helpers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "app/error_box.h"
#include "platform/system/file_info.h"

namespace {

constexpr unsigned kBinaryRead = CFile::modeRead | CFile::typeBinary;

// Reads up to count bytes in as many reads as the file needs; returns the bytes read. An I/O
// error ends the reading like the end of the file does.
uint64_t ReadUpTo(CFile& file, uint8_t* out, uint64_t count) {
  uint64_t done = 0;
  try {
    while (done < count) {
      const unsigned piece = static_cast<unsigned>(std::min<uint64_t>(count - done, 1u << 30));
      const unsigned got = file.Read(out + done, piece);
      if (got == 0) break;
      done += got;
    }
  } catch (const CFileException&) {
  }
  return done;
}

// The CFile flags for an fopen-style mode text, false for a text it does not know.
bool FlagsForMode(const char* mode, unsigned* flags, bool* append) {
  if (!mode) return false;
  const bool update = std::string_view(mode).find('+') != std::string_view::npos;
  *append = false;
  switch (mode[0]) {
    case 'r':
      *flags = update ? CFile::modeReadWrite : CFile::modeRead;
      break;
    case 'w':
      *flags = CFile::modeCreate | (update ? CFile::modeReadWrite : CFile::modeWrite);
      break;
    case 'a':
      *flags = CFile::modeCreate | CFile::modeNoTruncate |
               (update ? CFile::modeReadWrite : CFile::modeWrite);
      *append = true;
      break;
    default:
      return false;
  }
  *flags |= CFile::typeBinary;
  return true;
}

}  // namespace

bool FileExists(const CString& path) {
  CFile file;
  if (!file.Open(path, kBinaryRead)) return false;
  file.Abort();
  return true;
}

bool ReadWholeFile(const CString& path, void* buffer, size_t capacity) {
  CFile file;
  if (!file.Open(path, kBinaryRead)) {
    ErrorBox("Unable to open file '" + path + "'");
    return false;
  }
  // A file that grew since its buffer was sized must not run past the buffer, and one that
  // gives fewer bytes than it claims must not pass for read.
  const uint64_t wanted = std::min<uint64_t>(file.GetLength(), capacity);
  const uint64_t got = ReadUpTo(file, static_cast<uint8_t*>(buffer), wanted);
  file.Abort();
  if (got < wanted) {
    ErrorBox("Unable to read file '" + path + "'");
    return false;
  }
  return true;
}

std::unique_ptr<CFile> OpenFileOrBox(const CString& path, const char* mode) {
  unsigned flags = 0;
  bool append = false;
  auto file = std::make_unique<CFile>();
  if (!FlagsForMode(mode, &flags, &append) || !file->Open(path, flags)) {
    ErrorBox("Cannot open file '" + path + "'");
    return nullptr;
  }
  if (append) file->SeekToEnd();
  return file;
}

void* AllocFileBuffer(const CString& path, uint32_t* size) {
  uint64_t length = 0;
  if (!platform::GetFileSize(path, &length)) {
    ErrorBox("Can't open '" + path + "' file!");
    return nullptr;
  }
  if (length < 1) {
    ErrorBox("Wrong file size '" + path + "' which contains '" + "' ?!?");
    return nullptr;
  }
  void* buffer = length <= UINT32_MAX ? std::malloc(static_cast<size_t>(length)) : nullptr;
  if (!buffer) {
    ErrorBox("Unable to allocate memory for file: " + path + " !!!!");
    return nullptr;
  }
  if (size) *size = static_cast<uint32_t>(length);
  return buffer;
}

int FileSizeByName(const CString& path) {
  uint64_t length = 0;
  if (!platform::GetFileSize(path, &length)) return 0;
  return static_cast<int>(std::min<uint64_t>(length, INT_MAX));
}

void ChangeExtension(CString& path, const CString& extension) {
  int dot = path.ReverseFind('.');
  if (dot < 0) {
    dot = path.GetLength();
    path += '.';
  }
  path = path.Left(dot) + extension;
}

uint32_t FileByteSum(const CString& path) {
  uint64_t length = 0;
  if (!platform::GetFileSize(path, &length)) return 0;
  CFile file;
  if (!file.Open(path, kBinaryRead)) return 0;
  uint8_t piece[4096];
  uint32_t sum = 0;
  while (length > 0) {
    const uint64_t want = std::min<uint64_t>(length, sizeof piece);
    const uint64_t got = ReadUpTo(file, piece, want);
    for (uint64_t i = 0; i < got; ++i) sum += piece[i];
    if (got < want) break;
    length -= got;
  }
  file.Abort();
  return sum;
}
