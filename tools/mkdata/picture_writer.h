// Writer of picture files (".srf"): a JPEG image whose first 48 bytes are stored replaced by a
// fixed block of 48 bytes. Every picture is encoded with the same settings (baseline, quality
// 90, no optional markers), so all share the same genuine first 48 bytes, which the game puts
// back before decoding.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "mkdata/bytes.h"

namespace mkdata {

constexpr int kPictureHeaderBytes = 48;
extern const std::array<uint8_t, kPictureHeaderBytes> kPictureReplacementBlock;

// A JPEG image of 1 (grey) or 3 (red, green, blue) channels; pixel(x, y) gives 0xRRGGBB (grey:
// the low byte). Empty with *error on failure.
Bytes EncodeJpeg(int width, int height, int channels,
                 const std::function<uint32_t(int, int)>& pixel, std::string* error = nullptr);
// The same from whole rows: fillRow(y, row) writes the row's width x channels bytes (red, green,
// blue, or grey). For large pictures, where a call per pixel would be slow.
Bytes EncodeJpegRows(int width, int height, int channels,
                     const std::function<void(int, uint8_t*)>& fillRow,
                     std::string* error = nullptr);
// The stored form: the first 48 bytes swapped for the replacement block. Empty when the image
// is shorter than 48 bytes.
Bytes PictureFileBytes(const Bytes& jpeg);

struct DataFolder;
// Writes "data\pictures\adapting.srf", the loading screen's picture.
bool WritePicturesStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
