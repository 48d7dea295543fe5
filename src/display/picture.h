// Pictures: JPEG images stored with their first 48 bytes swapped for a fixed block, decoded in
// bands of 8 rows into an offscreen surface of the picture's size.
#pragma once

#include <array>
#include <cstdint>

#include "platform/classlib/cstring.h"
#include "platform/draw/draw.h"

constexpr int kPictureHeaderSize = 48;
// The first 48 bytes of every picture as its encoder wrote them, and the block stored there.
extern const std::array<uint8_t, kPictureHeaderSize> kPictureGenuineBlock;
extern const std::array<uint8_t, kPictureHeaderSize> kPictureReplacementBlock;

// Decodes the picture file into a new surface (named by the path) and gives its size. Rows
// below the last whole band of 8 stay as the new surface was made. The file is only read.
bool LoadPicture(platform::Surface** surface, const char* path, int* width, int* height,
                 uint8_t videoMemory);
// Writes the genuine (flag 1) or the replacement (flag 0) block over the file's first 48 bytes.
bool WritePictureHeader(uint8_t genuine, CString path);
