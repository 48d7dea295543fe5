/*
 * Converts 16-bit screen pixels to an 8-bit RGB PNG row by row with libpng's write calls, and
 * reads a PNG back through its simplified png_image interface. In the writer libpng reports errors
 * by jumping back to the setjmp point, so whatever needs cleaning up is created before it.
 */
#include "support/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace harness {

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

bool WritePng(const std::string& path, const uint16_t* pixels, int width, int height, int pitch,
              bool is565) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Either creation may have failed; libpng accepts a null struct here.
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // `pitch` counts pixels, not bytes.
      const uint16_t v = pixels[static_cast<size_t>(y) * pitch + x];
      const int r = is565 ? v >> 11 : (v >> 10) & 31;
      const int g = is565 ? (v >> 5) & 63 : (v >> 5) & 31;
      const int b = v & 31;
      // Scales the full range to 0..255, rounding down: 31 gives 255 and 16 gives 131.
      row[x * 3] = static_cast<uint8_t>(r * 255 / 31);
      row[x * 3 + 1] = static_cast<uint8_t>(g * 255 / (is565 ? 63 : 31));
      row[x * 3 + 2] = static_cast<uint8_t>(b * 255 / 31);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on the format, so that is set first.
  rgb->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) return false;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return true;
}

}  // namespace harness
