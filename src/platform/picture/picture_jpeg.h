// The picture service over libjpeg.
#pragma once

#include "platform/picture/picture.h"

namespace platform {

class JpegPicture : public IPicture {
 public:
  // Installs this object as the picture service; uninstalls in the destructor.
  JpegPicture();
  ~JpegPicture() override;
  std::unique_ptr<JpegBands> OpenJpeg(const uint8_t* data, size_t size,
                                      std::string* error) override;
};

}  // namespace platform
