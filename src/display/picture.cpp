/*
 * Turns a stored picture file into a 16-bit surface in the display's pixel format. The file is
 * read whole, its first bytes are replaced in memory, and the decoder then delivers bands that are
 * converted and copied one at a time. File errors show a box; a decoder failure only returns
 * false. WritePictureHeader works on the disk instead and swaps the same leading block in place.
 */
#include "display/picture.h"

#include <memory>
#include <string>
#include <vector>

#include "app/error_box.h"
#include "display/display.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"
#include "platform/picture/picture.h"

// LoadPicture lays this over the data without looking at what was there, so every picture must
// have been encoded with exactly these leading bytes.
const std::array<uint8_t, kPictureHeaderSize> kPictureGenuineBlock = {
    0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03,
    0x03, 0x03, 0x03, 0x04, 0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0A, 0x07};

// Six letters, then byte i is the low 8 bits of 0xA5 ^ (i * 7): byte 6 is 0xA5 ^ 0x2A = 0x8F.
const std::array<uint8_t, kPictureHeaderSize> kPictureReplacementBlock = [] {
  std::array<uint8_t, kPictureHeaderSize> block{};
  const char* text = "KVPIC1";
  for (int i = 0; i < kPictureHeaderSize; ++i)
    block[i] = i < 6 ? static_cast<uint8_t>(text[i]) : static_cast<uint8_t>(0xA5 ^ (i * 7));
  return block;
}();

namespace {

CString ExceptionText(const CFileException& e) {
  return e.GetErrorMessage().Left(255);
}

// The whole file, or false after a box.
bool ReadPictureFile(const char* path, std::vector<uint8_t>* bytes) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error))
    return ErrorBox("The data file could not be opened because of this error: " +
                    ExceptionText(error));
  try {
    const uint64_t length = file.GetLength();
    // The lower limit lets LoadPicture overwrite the first 48 bytes without a check; the upper one
    // keeps the length within the unsigned that Read takes.
    if (length < static_cast<uint64_t>(kPictureHeaderSize) || length > (1u << 30))
      return ErrorBox(CString("The picture file is damaged: '") + path + "'");
    bytes->resize(static_cast<size_t>(length));
    if (file.Read(bytes->data(), static_cast<unsigned>(length)) != length)
      return ErrorBox(CString("The picture file is damaged: '") + path + "'");
  } catch (const CFileException& e) {
    return ErrorBox("The data file could not be read because of this error: " + ExceptionText(e));
  }
  return true;
}

}  // namespace

bool LoadPicture(platform::Surface** surface, const char* path, int* width, int* height,
                 uint8_t videoMemory) {
  // The stored file keeps the replacement block; the decoder gets the genuine one in memory.
  std::vector<uint8_t> bytes;
  if (!ReadPictureFile(path, &bytes)) return false;
  // Done unconditionally, so a file that already holds the genuine block loads just the same.
  for (int i = 0; i < kPictureHeaderSize; ++i) bytes[i] = kPictureGenuineBlock[i];
  platform::IPicture* decoder = platform::Picture();
  if (!decoder) return false;
  std::string why;
  std::unique_ptr<platform::JpegBands> bands = decoder->OpenJpeg(bytes.data(), bytes.size(), &why);
  if (!bands) return false;
  const int w = bands->Width(), h = bands->Height();
  *width = w;
  *height = h;
  *surface = CreateOffscreenSurface(w, h, g_DirectDraw, path, videoMemory != 0);
  // From here on a false return leaves a surface in *surface, and the caller has to release it.
  if (!*surface) return false;
  // Eight rows of 3 bytes a pixel: 15360 bytes for a width of 640.
  std::vector<uint8_t> band(static_cast<size_t>(w) * 24);
  const bool is565 = g_PixelFormat == kPixelFormat565;
  // A height of 100 gives 12 bands, rows 0 to 95.
  for (int b = 0; b < h / 8; ++b) {
    if (!bands->ReadBand(band.data())) return false;
    int pitch = 0;
    uint16_t* pixels = nullptr;
    // The pitch counts pixels, not bytes, as it is added to a uint16_t pointer.
    if (!LockSurface(*surface, &pitch, &pixels)) return false;
    for (int row = 0; row < 8; ++row) {
      const uint8_t* src = band.data() + static_cast<size_t>(row) * w * 3;
      uint16_t* dst = pixels + static_cast<size_t>(8 * b + row) * pitch;
      for (int x = 0; x < w; ++x, src += 3) {
        // The decoder's byte order is blue, green, red. Blue 255, green 128, red 64 packs to
        // 0x441F in 565 and to 0x221F in 555.
        const uint32_t blue = src[0], green = src[1], red = src[2];
        dst[x] = static_cast<uint16_t>(is565 ? (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3
                                             : (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
      }
    }
    if (!UnlockSurface(*surface)) return false;
  }
  return true;
}

bool WritePictureHeader(uint8_t genuine, CString path) {
  CFile file;
  CFileException error;
  // Opened without modeCreate and without truncating: only the leading block may change, the image
  // data behind it must survive.
  if (!file.Open(path, CFile::modeWrite | CFile::modeNoTruncate | CFile::typeBinary, &error))
    return ErrorBox("The data file could not be opened because of this error: " +
                    ExceptionText(error));
  try {
    file.SeekToBegin();
  } catch (const CFileException& e) {
    return ErrorBox("The data file could not be seeked because of this error: " + ExceptionText(e));
  }
  try {
    const auto& block = genuine ? kPictureGenuineBlock : kPictureReplacementBlock;
    file.Write(block.data(), kPictureHeaderSize);
    // Closed inside the try, so an error on closing is reported as well.
    file.Close();
  } catch (const CFileException& e) {
    return ErrorBox("The data file could not be wrote because of this error: " + ExceptionText(e));
  }
  return true;
}
