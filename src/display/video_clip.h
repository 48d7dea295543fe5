// The video clip: a clip file decoded frame by frame into a rectangle of the back buffer, each
// frame shown when its time comes, and optionally stretched onto the visible screen. The clip's
// sound plays from Open to Close.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"
#include "platform/draw/draw.h"
#include "platform/media/video.h"

class CVideoClip : public CObject {
 public:
  CVideoClip() = default;
  ~CVideoClip() override;

  // Opens the clip with its top-left at (x, y) in the back buffer and starts its sound; a name
  // missing in the current folder is looked for under the media root. A clip that cannot be
  // decoded opens and ends at the first Update.
  bool Open(CString name, int x, int y);
  // Waits until the next frame is due, decodes it into the back buffer and, with the present
  // flag, stretches it onto (0, 20) - (640, 460) of the primary. False at the end of the clip.
  bool Update(uint8_t present);
  // Stops the sound and closes the clip.
  void Close();

  CString m_File;

 private:
  std::unique_ptr<platform::VideoStream> stream_;
  platform::RECT rect_;
  bool started_ = false;
  uint32_t startMs_ = 0;
};

extern CVideoClip g_VideoClip;
