#include "datafiles/mega_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/error_box.h"
#include "datafiles/file_helpers.h"
#include "platform/classlib/archive.h"

KORVANTH_IMPLEMENT_SERIAL(CMegaFile, 1)

namespace {

constexpr unsigned kBinaryRead = CFile::modeRead | CFile::typeBinary;
// The smallest entry: an empty name's end byte, the offset and the size.
constexpr uint64_t kMinEntryBytes = 1 + 4 + 4;
constexpr uint32_t kPoRowBytes = 128;

// Names are stored with every byte rotated left by one bit, which never turns a name byte
// into the 0 that ends it; reading rotates it back.
uint8_t UnstoreNameByte(uint8_t stored) {
  return static_cast<uint8_t>((stored >> 1) | (stored << 7));
}

struct Directory {
  CStringArray names;
  CDWordArray offsets;
  CDWordArray sizes;
};

// Reads the whole directory; false when it is damaged (a count past the bytes left, a name
// without its end byte within the longest name, a short entry).
bool ReadDirectory(CFile& file, Directory* dir) {
  try {
    const uint64_t length = file.GetLength();
    CArchive ar(&file, CArchive::load);
    uint32_t header = 0;
    int32_t count = 0;
    ar >> header >> count;
    if (count <= 0) return true;
    // a count past the bytes left would loop and allocate for entries that are not there
    if (static_cast<uint64_t>(count) > (length - 8) / kMinEntryBytes) return false;
    for (int32_t i = 0; i < count; ++i) {
      std::string name;
      for (;;) {
        uint8_t stored = 0;
        ar >> stored;
        if (stored == 0) break;
        if (name.size() >= static_cast<size_t>(CMegaFile::kMaxNameLength)) return false;
        name += static_cast<char>(UnstoreNameByte(stored));
      }
      uint32_t offset = 0, size = 0;
      ar >> offset >> size;
      dir->names.Add(CString(std::move(name)));
      dir->offsets.Add(offset);
      dir->sizes.Add(size);
    }
    return true;
  } catch (const CArchiveException&) {
    return false;
  } catch (const CFileException&) {
    return false;
  }
}

}  // namespace

CMegaFile::CMegaFile() = default;
CMegaFile::~CMegaFile() = default;

CObject* CMegaFile::CreateObject() {
  return new CMegaFile;
}

bool CMegaFile::Open(CString basePath) {
  Close();
  CString dirPath = basePath;
  ChangeExtension(dirPath, ".info");
  Directory dir;
  {
    CFile file;
    if (!file.Open(dirPath, kBinaryRead)) {
      ErrorBox("Can't find a file:" + dirPath);
      return false;
    }
    const bool ok = ReadDirectory(file, &dir);
    file.Abort();
    if (!ok) {
      ErrorBox("Package directory '" + dirPath + "' is damaged.");
      return false;
    }
  }
  m_names = std::move(dir.names);
  m_offsets = std::move(dir.offsets);
  m_sizes = std::move(dir.sizes);
  m_count = m_names.GetSize();

  CString dataPath = basePath;
  ChangeExtension(dataPath, ".data");
  auto data = std::make_unique<CFile>();
  if (!data->Open(dataPath, kBinaryRead)) {
    ErrorBox("Can't find a file:" + dataPath);
    return false;  // the directory stays loaded; reads then fail with their box
  }
  m_blobLength = data->GetLength();
  m_dataFile = std::move(data);
  return true;
}

uint8_t* CMegaFile::ReadEntry(CString name, uint32_t* size) {
  if (m_readObserver) m_readObserver(name);
  name.MakeLower();
  const int index = FindEntry(name);
  if (index >= m_count) {
    ErrorBox("Asked file '" + name + "' is not found in a package.");
    return nullptr;
  }
  const uint32_t length = m_sizes[index];
  // An entry that runs past the blob's end cannot be read whole; only this read is refused.
  if (!m_dataFile ||
      (length > 0 && static_cast<uint64_t>(m_offsets[index]) + length > m_blobLength)) {
    ErrorBox("Asked file '" + name + "' could not be read from a package.");
    return nullptr;
  }
  // malloc(0) may give null; an empty entry still gets a buffer of its own
  auto* buffer = static_cast<uint8_t*>(std::malloc(std::max<uint32_t>(length, 1)));
  if (!buffer) {
    ErrorBox("Not enought memory to run the game!");
    return nullptr;
  }
  uint32_t done = 0;
  try {
    m_dataFile->Seek(m_offsets[index], CFile::begin);
    while (done < length) {
      const unsigned got = m_dataFile->Read(buffer + done, length - done);
      if (got == 0) break;
      done += got;
    }
  } catch (const CFileException&) {
  }
  // the blob may have been cut since it was opened
  if (done < length) {
    std::free(buffer);
    ErrorBox("Asked file '" + name + "' could not be read from a package.");
    return nullptr;
  }
  if (size) *size = length;
  return buffer;
}

int CMegaFile::GetEntrySize(CString name) {
  name.MakeLower();
  const int index = FindEntry(name);
  if (index >= m_count) return 0;
  // a size above INT_MAX has no int to report; such an entry cannot be read anyway
  return static_cast<int>(std::min<uint32_t>(m_sizes[index], INT_MAX));
}

int CMegaFile::FindEntry(const CString& lowerName) const {
  // whole names only: a stored name that is a prefix of the query is another file
  for (int i = 0; i < m_count; ++i) {
    if (m_names[i] == lowerName) return i;
  }
  return m_count;
}

void CMegaFile::Close() {
  if (m_dataFile) m_dataFile->Abort();
  m_dataFile.reset();
  m_names.RemoveAll();
  m_offsets.RemoveAll();
  m_sizes.RemoveAll();
  m_count = 0;
  m_blobLength = 0;
}

bool PackageHasEntry(const CString& name) {
  return g_MegaFile.GetEntrySize(name) > 0;
}

bool LoadPoEntry(const CString& name, bool firstKind) {
  uint32_t size = 0;
  uint8_t* buffer = g_MegaFile.ReadEntry(name, &size);
  if (!buffer) return false;
  // the weapons read a whole row of 32 headings; a shorter entry would be read past its end
  if (size < kPoRowBytes) {
    std::free(buffer);
    CString lower = name;
    lower.MakeLower();
    ErrorBox("Asked file '" + lower + "' is too short for an offset table.");
    return false;
  }
  if (firstKind) {
    g_Po1Data.Add(buffer);
    g_Po1Counts.Add(size / kPoRowBytes);
  } else {
    g_Po2Data.Add(buffer);
  }
  return true;
}

void ReleaseMegaFileBuffers() {
  for (void* p : g_Po1Data) std::free(p);
  for (void* p : g_Po2Data) std::free(p);
  g_Po1Data.RemoveAll();
  g_Po2Data.RemoveAll();
  g_Po1Counts.RemoveAll();
}
