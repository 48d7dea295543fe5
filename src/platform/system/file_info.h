// Facts about a file named by its game path, read without opening it.
#pragma once

#include <cstdint>

namespace platform {

// The size in bytes of the regular file at the game path (resolved like every file name).
// False when there is no such file, it is not a regular file, or its status cannot be read.
bool GetFileSize(const char* gamePath, uint64_t* size);

}  // namespace platform
