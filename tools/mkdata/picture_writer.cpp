#include "mkdata/picture_writer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "mkdata/data_folder.h"

namespace mkdata {

// Any 48 bytes that differ from a JPEG start serve; these spell a note and run a count.
const std::array<uint8_t, kPictureHeaderBytes> kPictureReplacementBlock = [] {
  std::array<uint8_t, kPictureHeaderBytes> block{};
  const char* text = "KVPIC1";
  for (int i = 0; i < kPictureHeaderBytes; ++i)
    block[i] = i < 6 ? static_cast<uint8_t>(text[i]) : static_cast<uint8_t>(0xA5 ^ (i * 7));
  return block;
}();

namespace {

// The encoder is only given well-formed input, so an error is a fault of this writer: it is
// reported and the program stops rather than unwinding through the library.
void EncodeErrorExit(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  std::fprintf(stderr, "korvanth-mkdata: JPEG encoder: %s\n", message);
  std::abort();
}

}  // namespace

Bytes EncodeJpeg(int width, int height, int channels,
                 const std::function<uint32_t(int, int)>& pixel, std::string* error) {
  return EncodeJpegRows(
      width, height, channels,
      [&](int y, uint8_t* row) {
        for (int x = 0; x < width; ++x) {
          const uint32_t p = pixel(x, y);
          if (channels == 1) {
            row[x] = static_cast<uint8_t>(p);
          } else {
            row[3 * x] = static_cast<uint8_t>(p >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p);
          }
        }
      },
      error);
}

Bytes EncodeJpegRows(int width, int height, int channels,
                     const std::function<void(int, uint8_t*)>& fillRow, std::string* error) {
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 3)) {
    if (error) *error = "bad picture size or channel count";
    return {};
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  err.error_exit = EncodeErrorExit;
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = channels;
  cinfo.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
  while (cinfo.next_scanline < cinfo.image_height) {
    fillRow(static_cast<int>(cinfo.next_scanline), row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

Bytes PictureFileBytes(const Bytes& jpeg) {
  if (jpeg.size() < static_cast<size_t>(kPictureHeaderBytes)) return {};
  Bytes file = jpeg;
  for (int i = 0; i < kPictureHeaderBytes; ++i) file[i] = kPictureReplacementBlock[i];
  return file;
}

bool WritePicturesStage(DataFolder& folder, std::string* error) {
  // The loading screen: a dark blue ground with a lighter frame and a band across the middle.
  const Bytes jpeg = EncodeJpeg(
      640, 480, 3,
      [](int x, int y) -> uint32_t {
        if (x < 8 || y < 8 || x >= 632 || y >= 472) return 0x6080C0;
        if (y >= 200 && y < 280) return 0xC0A040;
        return 0x102040 + static_cast<uint32_t>(y / 30);
      },
      error);
  if (jpeg.empty()) return false;
  return folder.WriteFile("data\\pictures\\adapting.srf", PictureFileBytes(jpeg), error);
}

}  // namespace mkdata
