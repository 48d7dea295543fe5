#include "display/video_clip.h"

#include <optional>
#include <string>

#include "app/error_box.h"
#include "datafiles/file_helpers.h"
#include "display/display.h"
#include "platform/system/paths.h"
#include "platform/system/system.h"
#include "sound/music_player.h"

CVideoClip::~CVideoClip() {
  Close();
}

bool CVideoClip::Open(CString name, int x, int y) {
  Close();
  if (!FileExists(name)) name = g_MediaRoot + name;
  m_File = name;
  if (!g_DirectDraw)
    return DDErrorBox("Can't query DirectDraw Object!", platform::DDERR_INVALIDOBJECT);
  if (!g_BackBuffer)
    return DDErrorBox("Cannot query FrontBuffer for animations", platform::DDERR_INVALIDOBJECT);
  platform::IVideo* video = platform::Video();
  const std::optional<std::string> host = platform::ResolvePath(name.c_str());
  std::string why;
  if (video && host) stream_ = video->Open(*host, &why);
  started_ = false;
  if (!stream_) return true;
  rect_ = platform::RECT{x, y, x + stream_->Width(), y + stream_->Height()};
  // A frame outside the back buffer would be written past its pixels.
  if (x < 0 || y < 0 || rect_.right > g_BackBuffer->Width() ||
      rect_.bottom > g_BackBuffer->Height()) {
    stream_.reset();
    return false;
  }
  // The clip's sound runs from here at full volume; silent without a sound device.
  stream_->StartSound(0);
  return true;
}

bool CVideoClip::Update(uint8_t present) {
  if (!stream_ || !g_BackBuffer) return false;
  // The frame could only land outside after a display change made the back buffer smaller.
  if (rect_.right > g_BackBuffer->Width() || rect_.bottom > g_BackBuffer->Height()) return false;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockSurface(g_BackBuffer, &pitch, &pixels)) return false;
  int64_t dueMs = 0;
  const bool decoded =
      stream_->NextFrame(pixels + static_cast<size_t>(rect_.top) * pitch + rect_.left, pitch,
                         g_PixelFormat == kPixelFormat565, &dueMs);
  UnlockSurface(g_BackBuffer);
  if (!decoded) return false;
  // The frame loop does not wait for anything, so the clip keeps its own pace here.
  platform::ISystem& sys = platform::System();
  if (!started_) {
    started_ = true;
    startMs_ = sys.TimeGetTime() - static_cast<uint32_t>(dueMs);
  }
  for (;;) {
    const int64_t elapsed = static_cast<int64_t>(sys.TimeGetTime() - startMs_);
    if (elapsed >= dueMs) break;
    sys.Sleep(static_cast<uint32_t>(dueMs - elapsed));
  }
  if (present && g_PrimarySurface) {
    const platform::RECT screen{0, 20, 640, 460};
    g_PrimarySurface->Blt(&screen, g_BackBuffer, &rect_, platform::DDBLT_WAIT);
  }
  return true;
}

void CVideoClip::Close() {
  if (stream_) stream_->StopSound();
  stream_.reset();
  started_ = false;
}
