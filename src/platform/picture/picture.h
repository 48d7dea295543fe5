// The picture service: JPEG images decoded from memory in bands of eight rows of blue, green,
// red bytes. The real decoder is libjpeg (platform/picture/picture_jpeg.h); without an
// installed service no picture can be decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Images wider or taller than this are refused.
constexpr int kMaxPictureSide = 8192;

class JpegBands {
 public:
  virtual ~JpegBands() = default;
  int Width() const { return width; }
  int Height() const { return height; }
  int Channels() const { return channels; }
  // Decodes the next 8 rows into `bgr` (Width() x 8 x 3 bytes); false on a decoding error,
  // with the reason in Error(). Only whole bands of 8 rows can be read.
  virtual bool ReadBand(uint8_t* bgr) = 0;
  const std::string& Error() const { return error; }

 protected:
  int width = 0, height = 0, channels = 0;
  std::string error;
};

class IPicture {
 public:
  virtual ~IPicture() = default;
  // Reads the image's parameters; null with the reason in *error when the data is no JPEG
  // this game can show (1 or 3 channels, each side 1 .. kMaxPictureSide). The data must stay
  // valid while the result lives.
  virtual std::unique_ptr<JpegBands> OpenJpeg(const uint8_t* data, size_t size,
                                              std::string* error) = 0;
};

// The installed service, or null.
IPicture* Picture();
void SetPicture(IPicture* picture);

}  // namespace platform
