// Writer of "data\generic.file": the table of the shared random stream, little-endian 16-bit
// values without a header, the same on every run.
#pragma once

#include <cstddef>

#include "mkdata/bytes.h"

namespace mkdata {

// The game reads positions up to 49,990 of both random tables; the local one needs 50,001.
constexpr size_t kGenericValueCount = 50001;

Bytes GenericFileBytes(size_t valueCount = kGenericValueCount);

}  // namespace mkdata
