// Reading and writing one field of an effect's record in either direction of the archive.
#pragma once

#include "platform/classlib/archive.h"

namespace effects {

template <class T>
void Io(CArchive& ar, T& v) {
  if (ar.IsStoring())
    ar << v;
  else
    ar >> v;
}

}  // namespace effects
