// The data package: a directory file (".info") and a blob file (".data") side by side. Entries
// are found by their lower-case relative path and read whole into a buffer the caller owns.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/file.h"
#include "platform/classlib/object.h"

class CMegaFile : public CObject {
  KORVANTH_DECLARE_SERIAL(CMegaFile)

 public:
  // Longest entry name the directory may hold, in bytes.
  static constexpr int kMaxNameLength = 260;

  CMegaFile();
  ~CMegaFile() override;
  static CObject* CreateObject();

  // Reads the directory next to the base path (extension ".info") and opens the blob
  // (extension ".data"). A package that was open is closed first. A damaged directory leaves
  // the package empty; a missing blob leaves the directory loaded with nothing readable. An
  // entry that lies outside the blob stays listed; only its read is refused.
  bool Open(CString basePath);
  // A new buffer (malloc; the caller frees it) with the whole entry, and its size in *size
  // when given; null after a box when the entry is absent ("... is not found in a package.")
  // or cannot be read whole ("... could not be read from a package.").
  uint8_t* ReadEntry(CString name, uint32_t* size = nullptr);
  // The entry's size, 0 when it is absent (no box).
  int GetEntrySize(CString name);
  // Index of the entry with exactly this (lower-case) name, or the entry count.
  int FindEntry(const CString& lowerName) const;
  void Close();

  int GetEntryCount() const { return m_count; }
  const CString& GetEntryName(int index) const { return m_names[index]; }

  // When set, called with every name ReadEntry is asked for, as asked, before the lookup; the
  // tests record the order of the reads with it.
  void (*m_readObserver)(const CString& name) = nullptr;

 private:
  CStringArray m_names;
  CDWordArray m_offsets;
  CDWordArray m_sizes;
  std::unique_ptr<CFile> m_dataFile;
  uint64_t m_blobLength = 0;  // when it was opened
  int32_t m_count = 0;
};

// True when the package holds the entry with a size above 0.
bool PackageHasEntry(const CString& name);
// Reads a muzzle-offset table (rows of 128 bytes) from the package: a ".po1" entry (first kind)
// goes to g_Po1Data with its row count in g_Po1Counts, a ".po2" entry to g_Po2Data. An entry
// shorter than one row is refused with a box.
bool LoadPoEntry(const CString& name, bool firstKind);

// Frees every buffer of g_Po1Data and g_Po2Data and empties them and g_Po1Counts.
void ReleaseMegaFileBuffers();

extern CMegaFile g_MegaFile;
extern CPtrArray g_Po1Data;
extern CDWordArray g_Po1Counts;
extern CPtrArray g_Po2Data;
