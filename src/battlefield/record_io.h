// Helpers of the world objects' savegame records: one field in either direction of the
// archive, the refusal of a damaged record, and range tests of the values read.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/exceptions.h"

namespace record {

template <class T>
void Io(CArchive& ar, T& v) {
  if (ar.IsStoring())
    ar << v;
  else
    ar >> v;
}

// A damaged record fails the load as a record of another class would.
[[noreturn]] inline void Refuse() {
  throw CArchiveException(CArchiveException::badIndex);
}

inline bool InRange(int64_t v, int64_t low, int64_t high) {
  return v >= low && v <= high;
}

}  // namespace record
