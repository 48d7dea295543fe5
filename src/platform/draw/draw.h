// The display service: a display device with display modes, a primary surface with an optional
// flip chain, offscreen system-memory surfaces of 16-bit pixels, whole-surface locks that give
// the pixels and the pitch, fast and stretching blits, colour fills, flips and the vertical
// blank. Results are the display result codes of platform/system/result.h.
//
// Every surface is plain memory, the same in each implementation; an implementation decides
// what a present shows (a window, or a copy kept for a test) and may log or fail any call.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/result.h"
#include "platform/system/winapi.h"

namespace platform {

// A rectangle; right and bottom are exclusive.
struct RECT {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Cooperative levels.
constexpr uint32_t DDSCL_FULLSCREEN = 0x01;
constexpr uint32_t DDSCL_ALLOWREBOOT = 0x02;
constexpr uint32_t DDSCL_NORMAL = 0x08;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;

// Surface description flags.
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;

// Surface capabilities.
constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;

// Pixel format flags.
constexpr uint32_t DDPF_RGB = 0x40;

// Blit, lock, flip and vertical-blank flags. Every call of this service waits when the target
// is busy, so the wait flags are accepted and change nothing.
constexpr uint32_t DDBLT_COLORFILL = 0x400;
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0x0;
constexpr uint32_t DDBLTFAST_WAIT = 0x10;
constexpr uint32_t DDLOCK_WAIT = 0x1;
constexpr uint32_t DDFLIP_WAIT = 0x1;
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;

struct PixelFormatDesc {
  uint32_t flags = DDPF_RGB;
  uint32_t bitCount = 16;
  uint32_t redMask = 0xF800, greenMask = 0x07E0, blueMask = 0x001F, alphaMask = 0;
};

// The 16-bit formats with their masks.
PixelFormatDesc Rgb565Format();
PixelFormatDesc Rgb555Format();

struct SurfaceDesc {
  uint32_t flags = 0;
  int width = 0, height = 0;
  uint32_t backBufferCount = 0;
  uint32_t caps = 0;
  PixelFormatDesc pixelFormat;
  // Shown in the call log of the headless device; not otherwise used.
  const char* label = "";
};

struct DrawCaps {
  uint32_t videoMemoryTotal = 0;  // bytes
};

struct DisplayMode {
  int width, height;
};

class DrawDevice;

class Surface {
 public:
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const char* Label() const { return label_.c_str(); }
  bool IsPrimary() const { return primary_; }

  // The whole surface: its first pixel and the byte pitch.
  HRESULT Lock(uint16_t** pixels, int* pitchBytes, uint32_t flags = DDLOCK_WAIT);
  HRESULT Unlock();
  // Copies the source rectangle (null: the whole source) to (x, y) without scaling.
  HRESULT BltFast(int x, int y, Surface* source, const RECT* sourceRect,
                  uint32_t flags = DDBLTFAST_WAIT);
  // Copies the source rectangle onto the destination rectangle (null: whole surfaces),
  // scaling with the nearest source pixel.
  HRESULT Blt(const RECT* destRect, Surface* source, const RECT* sourceRect,
              uint32_t flags = DDBLT_WAIT);
  // Fills the rectangle (null: the whole surface) with one pixel value.
  HRESULT ColorFill(const RECT* destRect, uint16_t colour);
  // Exchanges the primary's pixels with those of its attached back buffer and shows them.
  HRESULT Flip(Surface* target = nullptr, uint32_t flags = DDFLIP_WAIT);
  // The attached back buffer of a flip chain (the caller does not release it).
  HRESULT GetAttachedSurface(uint32_t caps, Surface** out);
  HRESULT GetPixelFormat(PixelFormatDesc* out) const;
  // DD_OK while the contents are valid, DDERR_SURFACELOST after the display was lost.
  HRESULT IsLost();
  HRESULT Restore();
  void AddRef() { ++refs_; }
  // Frees the surface with its last reference (an attached back buffer goes with its primary).
  void Release();

  // The pixels without any call (for tests and the implementation's present).
  const uint16_t* Pixels() const { return pixels_.data(); }
  int PitchPixels() const { return pitch_; }
  void SetLost(bool lost) { lost_ = lost; }
  bool Lost() const { return lost_; }

 private:
  friend class DrawDevice;
  Surface(DrawDevice* device, int width, int height, int pitch, const PixelFormatDesc& format,
          bool primary, const char* label);
  ~Surface();
  bool Inside(const RECT& r) const {
    return r.left >= 0 && r.top >= 0 && r.right <= width_ && r.bottom <= height_ &&
           r.left <= r.right && r.top <= r.bottom;
  }
  // The common entry of every call: the device's check, then the lost and lock state.
  HRESULT Enter(const char* call, bool needsUnlocked);
  // Enter for a copy from source: the source must exist, be present and not be locked.
  HRESULT EnterCopy(const char* call, const Surface* source);

  DrawDevice* device_;
  int width_, height_, pitch_;
  PixelFormatDesc format_;
  bool primary_;
  std::string label_;
  std::vector<uint16_t> pixels_;
  Surface* attached_ = nullptr;  // back buffer of a flip chain
  bool lost_ = false;
  int locks_ = 0;
  int refs_ = 1;
};

// The display device. The base class holds everything that is the same in every
// implementation; an implementation overrides the hooks at the bottom.
class DrawDevice {
 public:
  DrawDevice();
  virtual ~DrawDevice();
  DrawDevice(const DrawDevice&) = delete;
  DrawDevice& operator=(const DrawDevice&) = delete;

  // The newer interface of the same device (this object).
  HRESULT QueryInterface(DrawDevice** out);
  HRESULT SetCooperativeLevel(WindowHandle window, uint32_t flags);
  // 16 bits per pixel at one of the listed modes; refresh rate and flags are ignored.
  HRESULT SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate = 0,
                         uint32_t flags = 0);
  HRESULT RestoreDisplayMode();
  HRESULT GetCaps(DrawCaps* driverCaps, DrawCaps* helCaps);
  HRESULT CreateSurface(const SurfaceDesc& desc, Surface** out);
  HRESULT WaitForVerticalBlank(uint32_t flags);
  HRESULT FlipToGDISurface();
  void Release() {}

  const std::vector<DisplayMode>& Modes() const { return modes_; }
  int ModeWidth() const { return modeWidth_; }
  int ModeHeight() const { return modeHeight_; }
  uint32_t CooperativeLevel() const { return coopFlags_; }
  Surface* Primary() const { return primary_; }
  // Marks every surface lost, as when the program is switched away from.
  void LoseAllSurfaces();
  // Shows the primary when the display held back a write onto it (see Present), so that a
  // screen drawn straight onto the primary, like the loading bar, ends on screen as drawn.
  void ShowHeldPresent();

  // The pixel format of the display's primary surface.
  PixelFormatDesc displayFormat = Rgb565Format();
  // Total video memory reported by GetCaps.
  uint32_t videoMemory = 64u << 20;
  // Pixels added to every surface row beyond its width.
  int pitchPadding = 0;

 protected:
  // Every call passes here first; a result other than DD_OK ends the call with that result.
  // `label` names the surface a CreateSurface call is about to make.
  virtual HRESULT Check(const char* call, const Surface* surface, const char* label = nullptr);
  // The primary's pixels changed: a flip, or a blit, fill or unlock on the primary; `major`
  // for a flip, an unlock and a blit or fill over the whole primary, else a small write (a
  // cursor copy, the loading bar), which a display may hold back.
  virtual void Present(const Surface& primary, bool flipped, bool major);
  // ShowHeldPresent's work, under the surfaces' lock; nothing is held back by default.
  virtual void ShowHeld(const Surface&) {}
  // The vertical-blank wait of the display.
  virtual void WaitVerticalBlank() {}
  // A new display mode was set.
  virtual void ModeChanged(int, int) {}

 private:
  friend class Surface;
  void Forget(Surface* surface);

  std::vector<DisplayMode> modes_;
  std::vector<Surface*> surfaces_;
  Surface* primary_ = nullptr;
  int modeWidth_ = 0, modeHeight_ = 0;
  uint32_t coopFlags_ = 0;
  // Surface calls may come from the main thread and the mouse thread at once.
  std::recursive_mutex mutex_;
};

// The installed device: DrawCreate hands it out; DDERR_NODIRECTDRAWHW when there is none.
HRESULT DrawCreate(DrawDevice** out);
void SetDrawDevice(DrawDevice* device);

}  // namespace platform
