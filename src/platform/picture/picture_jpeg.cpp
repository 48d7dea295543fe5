/*
 * Decodes JPEG data from memory through libjpeg, one band per call. Start reads the header, checks
 * it and begins decompression, and ReadBand then continues from the scanline libjpeg has reached.
 * Errors inside libjpeg leave by longjmp and come back as a false result with a message.
 */
#include "platform/picture/picture_jpeg.h"

#include <csetjmp>
#include <cstdio>

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace platform {
namespace {

// pub has to stay the first member: ErrorExit casts libjpeg's pointer to it back to the whole
// struct.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler ends the process, and this one must not return either, so it jumps to
// the latest setjmp.
void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void NoOutput(j_common_ptr) {}

class LibJpegBands : public JpegBands {
 public:
  LibJpegBands() {
    cinfo_.err = jpeg_std_error(&err_.pub);
    err_.pub.error_exit = ErrorExit;
    err_.pub.output_message = NoOutput;
    err_.message[0] = 0;
    jpeg_create_decompress(&cinfo_);
  }
  ~LibJpegBands() override { jpeg_destroy_decompress(&cinfo_); }

  // The libjpeg calls that can fail sit in functions without objects that need destroying,
  // because a failure jumps back out of them.
  bool Start(const uint8_t* data, size_t size) {
    if (setjmp(err_.jump)) return Fail();
    jpeg_mem_src(&cinfo_, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo_, TRUE);
    if (cinfo_.num_components != 1 && cinfo_.num_components != 3) return Refuse("channels");
    if (cinfo_.image_width == 0 || cinfo_.image_height == 0 ||
        cinfo_.image_width > kMaxPictureSide || cinfo_.image_height > kMaxPictureSide)
      return Refuse("size");
    cinfo_.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo_);
    if (cinfo_.output_components != 3) return Refuse("channels");
    width = static_cast<int>(cinfo_.output_width);
    height = static_cast<int>(cinfo_.output_height);
    // The file's own count: a grey image reports 1 although its rows come out as three bytes per
    // pixel.
    channels = cinfo_.num_components;
    return true;
  }

  bool ReadBand(uint8_t* bgr) override {
    // At a height of 20 the bands start at 0 and 8; at 16 the sum is 24, so the last 4 rows are
    // not delivered.
    if (cinfo_.output_scanline + 8 > cinfo_.output_height) {
      error = "no whole band left";
      return false;
    }
    // The jump target set by Start ended with that call, so every band sets its own.
    if (setjmp(err_.jump)) return Fail();
    const size_t stride = static_cast<size_t>(width) * 3;
    while (cinfo_.output_scanline < rowsDone_ + 8) {
      // Scanline 10 in the second band goes to row 10 - 8 = 2 of the buffer.
      JSAMPROW row = bgr + stride * (cinfo_.output_scanline - rowsDone_);
      if (jpeg_read_scanlines(&cinfo_, &row, 1) != 1) {
        error = "the image data ends early";
        return false;
      }
    }
    rowsDone_ += 8;
    return true;
  }

 private:
  bool Fail() {
    error = err_.message;
    return false;
  }
  bool Refuse(const char* what) {
    error = std::string("unsupported JPEG ") + what;
    return false;
  }

  jpeg_decompress_struct cinfo_{};
  ErrorManager err_{};
  unsigned rowsDone_ = 0;
};

}  // namespace

JpegPicture::JpegPicture() {
  SetPicture(this);
}
JpegPicture::~JpegPicture() {
  // A service installed later stays in place.
  if (Picture() == this) SetPicture(nullptr);
}

std::unique_ptr<JpegBands> JpegPicture::OpenJpeg(const uint8_t* data, size_t size,
                                                 std::string* error) {
  auto bands = std::make_unique<LibJpegBands>();
  if (!bands->Start(data, size)) {
    if (error) *error = bands->Error();
    return nullptr;
  }
  return bands;
}

}  // namespace platform
