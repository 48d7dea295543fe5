/*
 * Implements the display in plain memory: a DrawDevice creates and lists Surface objects, and
 * these copy, fill and swap 16-bit pixels. Calls that return a result hold the device's one mutex
 * and pass through Check, where a derived device can end them early. After a change to the
 * primary's pixels the surface calls Present, so the derived device decides what is shown. A
 * display mode must be set before a primary can be created, and the primary owns its back buffer.
 */
#include "platform/draw/draw.h"

#include <algorithm>
#include <cstring>

namespace platform {

PixelFormatDesc Rgb565Format() {
  return PixelFormatDesc{DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
}
PixelFormatDesc Rgb555Format() {
  return PixelFormatDesc{DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0};
}

namespace {
DrawDevice* g_device = nullptr;

RECT Whole(const Surface& s) {
  return RECT{0, 0, s.Width(), s.Height()};
}
// Inside accepts a rectangle of no width or height, so the copies and fills use this to return
// DD_OK without touching pixels or presenting.
bool Empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
}  // namespace

HRESULT DrawCreate(DrawDevice** out) {
  *out = g_device;
  return g_device ? DD_OK : DDERR_NODIRECTDRAWHW;
}
void SetDrawDevice(DrawDevice* device) {
  g_device = device;
}

// Surface --------------------------------------------------------------------------------------

Surface::Surface(DrawDevice* device, int width, int height, int pitch,
                 const PixelFormatDesc& format, bool primary, const char* label)
    : device_(device),
      width_(width),
      height_(height),
      pitch_(pitch),
      format_(format),
      primary_(primary),
      label_(label ? label : ""),
      pixels_(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0) {}

Surface::~Surface() = default;

// The order decides which error a caller sees: the device's own result first, then a lost surface,
// then a locked one. A surface both lost and locked reports DDERR_SURFACELOST.
HRESULT Surface::Enter(const char* call, bool needsUnlocked) {
  HRESULT hr = device_->Check(call, this);
  if (hr != DD_OK) return hr;
  if (lost_) return DDERR_SURFACELOST;
  if (needsUnlocked && locks_ > 0) return DDERR_SURFACEBUSY;
  return DD_OK;
}

// The mutex is held only during the call; afterwards locks_ keeps blits, fills and flips away from
// the pixels. As Enter refuses a locked surface, locks_ is 0 or 1 and a second Lock gets
// DDERR_SURFACEBUSY. The pitch is given in bytes: 640 pixels with 3 of padding make 1286.
HRESULT Surface::Lock(uint16_t** pixels, int* pitchBytes, uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = Enter("Lock", true);
  if (hr != DD_OK) return hr;
  ++locks_;
  *pixels = pixels_.data();
  *pitchBytes = pitch_ * 2;
  return DD_OK;
}

HRESULT Surface::Unlock() {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  // Check is used in place of Enter, so a surface that was lost while locked can still be
  // unlocked.
  HRESULT hr = device_->Check("Unlock", this);
  if (hr != DD_OK) return hr;
  if (locks_ == 0) return DDERR_NOTLOCKED;
  --locks_;
  // Writes through the locked pointer go unnoticed by the device, so the whole primary is
  // presented here.
  if (primary_) device_->Present(*this, false, true);
  return DD_OK;
}

HRESULT Surface::EnterCopy(const char* call, const Surface* source) {
  HRESULT hr = Enter(call, true);
  if (hr != DD_OK) return hr;
  if (!source) return DDERR_INVALIDPARAMS;
  // When a surface copies from itself, Enter has already tested its lost and lock state.
  if (source != this) {
    if (source->lost_) return DDERR_SURFACELOST;
    if (source->locks_ > 0) return DDERR_SURFACEBUSY;
  }
  return DD_OK;
}

HRESULT Surface::BltFast(int x, int y, Surface* source, const RECT* sourceRect, uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = EnterCopy("BltFast", source);
  if (hr != DD_OK) return hr;
  RECT src = sourceRect ? *sourceRect : Whole(*source);
  if (!source->Inside(src)) return DDERR_INVALIDRECT;
  const int w = src.right - src.left, h = src.bottom - src.top;
  RECT dst{x, y, x + w, y + h};
  // Nothing is clipped: a copy 64 wide at x = 600 on a surface 640 wide would end at 664, so it
  // fails and no pixel is written.
  if (!Inside(dst)) return DDERR_INVALIDRECT;
  if (Empty(src)) return DD_OK;
  for (int row = 0; row < h; ++row) {
    const uint16_t* from =
        source->pixels_.data() +
        static_cast<size_t>(src.top + row) * static_cast<size_t>(source->pitch_) + src.left;
    uint16_t* to = pixels_.data() + static_cast<size_t>(y + row) * static_cast<size_t>(pitch_) + x;
    std::memmove(to, from, static_cast<size_t>(w) * 2);
  }
  // Only a copy as large as the primary counts as a major present; since it lies inside, it must
  // then start at (0, 0).
  if (primary_) device_->Present(*this, false, w == width_ && h == height_);
  return DD_OK;
}

HRESULT Surface::Blt(const RECT* destRect, Surface* source, const RECT* sourceRect, uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = EnterCopy("Blt", source);
  if (hr != DD_OK) return hr;
  RECT src = sourceRect ? *sourceRect : Whole(*source);
  RECT dst = destRect ? *destRect : Whole(*this);
  if (!source->Inside(src) || !Inside(dst)) return DDERR_INVALIDRECT;
  // An empty destination must leave here, because dw and dh are divisors below.
  if (Empty(src) || Empty(dst)) return DD_OK;
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  const int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  // Reading a copy keeps an overlapping blit within one surface correct.
  std::vector<uint16_t> copy(static_cast<size_t>(sw) * static_cast<size_t>(sh));
  for (int row = 0; row < sh; ++row)
    std::memcpy(copy.data() + static_cast<size_t>(row) * static_cast<size_t>(sw),
                source->pixels_.data() +
                    static_cast<size_t>(src.top + row) * static_cast<size_t>(source->pitch_) +
                    src.left,
                static_cast<size_t>(sw) * 2);
  for (int row = 0; row < dh; ++row) {
    // Maps each destination row to a source row, rounding down. With sh = 2 and dh = 4, rows 0 to
    // 3 read 0, 0, 1, 1; with sh = 4 and dh = 2 they read 0 and 2. Since row is below dh, sy stays
    // below sh. The 64-bit product cannot overflow, and columns work the same way.
    const int sy = static_cast<int>(static_cast<int64_t>(row) * sh / dh);
    uint16_t* to = pixels_.data() +
                   static_cast<size_t>(dst.top + row) * static_cast<size_t>(pitch_) + dst.left;
    const uint16_t* from = copy.data() + static_cast<size_t>(sy) * static_cast<size_t>(sw);
    for (int col = 0; col < dw; ++col) to[col] = from[static_cast<int64_t>(col) * sw / dw];
  }
  if (primary_) device_->Present(*this, false, dw == width_ && dh == height_);
  return DD_OK;
}

HRESULT Surface::ColorFill(const RECT* destRect, uint16_t colour) {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = Enter("ColorFill", true);
  if (hr != DD_OK) return hr;
  RECT dst = destRect ? *destRect : Whole(*this);
  if (!Inside(dst)) return DDERR_INVALIDRECT;
  if (Empty(dst)) return DD_OK;
  for (int row = dst.top; row < dst.bottom; ++row) {
    uint16_t* to = pixels_.data() + static_cast<size_t>(row) * static_cast<size_t>(pitch_);
    std::fill(to + dst.left, to + dst.right, colour);
  }
  // A small fill (the loading bar grows by them) is no whole frame.
  const bool whole = dst.left == 0 && dst.top == 0 && dst.right == width_ && dst.bottom == height_;
  if (primary_) device_->Present(*this, false, whole);
  return DD_OK;
}

// Both surfaces must be present and unlocked before anything is exchanged. The arguments are
// ignored, as a chain has a single back buffer.
HRESULT Surface::Flip(Surface*, uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = Enter("Flip", true);
  if (hr != DD_OK) return hr;
  if (!attached_) return DDERR_NOTFLIPPABLE;
  if (attached_->lost_) return DDERR_SURFACELOST;
  if (attached_->locks_ > 0) return DDERR_SURFACEBUSY;
  // Only the pixel storage changes hands, so pointers to both surfaces keep their meaning. A pixel
  // pointer from an earlier Lock now belongs to the other surface and must be fetched again. The
  // buffers match in size and pitch because CreateSurface makes both from the same mode.
  pixels_.swap(attached_->pixels_);
  device_->Present(*this, true, true);
  return DD_OK;
}

HRESULT Surface::GetAttachedSurface(uint32_t caps, Surface** out) {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  *out = nullptr;
  HRESULT hr = device_->Check("GetAttachedSurface", this);
  if (hr != DD_OK) return hr;
  if (!(caps & DDSCAPS_BACKBUFFER) || !attached_) return DDERR_NOTFOUND;
  *out = attached_;
  return DD_OK;
}

HRESULT Surface::GetPixelFormat(PixelFormatDesc* out) const {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = device_->Check("GetPixelFormat", this);
  if (hr != DD_OK) return hr;
  *out = format_;
  return DD_OK;
}

HRESULT Surface::IsLost() {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = device_->Check("IsLost", this);
  if (hr != DD_OK) return hr;
  return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::Restore() {
  std::lock_guard<std::recursive_mutex> guard(device_->mutex_);
  HRESULT hr = device_->Check("Restore", this);
  if (hr != DD_OK) return hr;
  // Only the flags are cleared; the pixels stay as they were. The back buffer is restored along
  // with its primary, so Flip works again after one call.
  lost_ = false;
  if (attached_) attached_->lost_ = false;
  return DD_OK;
}

void Surface::Release() {
  DrawDevice* device = device_;
  // The mutex belongs to the device, so the guard can still unlock it after this surface has been
  // deleted.
  std::lock_guard<std::recursive_mutex> guard(device->mutex_);
  // The result is ignored: a failure reported by the device does not keep the reference alive.
  device->Check("Release", this);
  if (--refs_ > 0) return;
  // An attached back buffer lives as long as its primary.
  if (attached_) {
    // A surface leaves the device's list before it is deleted, or the device's destructor would
    // delete it again.
    device->Forget(attached_);
    delete attached_;
  }
  device->Forget(this);
  delete this;
}

// DrawDevice -----------------------------------------------------------------------------------

DrawDevice::DrawDevice() : modes_{{640, 480}, {800, 600}, {1024, 768}} {}

DrawDevice::~DrawDevice() {
  // Surfaces still listed are deleted whatever their reference count, so no surface pointer may be
  // used after its device is gone.
  for (Surface* s : surfaces_) delete s;
  if (g_device == this) g_device = nullptr;
}

HRESULT DrawDevice::Check(const char*, const Surface*, const char*) {
  return DD_OK;
}
void DrawDevice::Present(const Surface&, bool, bool) {}

void DrawDevice::Forget(Surface* surface) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
  // Clearing primary_ lets CreateSurface make a new primary, for instance at another display mode.
  if (primary_ == surface) primary_ = nullptr;
}

HRESULT DrawDevice::QueryInterface(DrawDevice** out) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  *out = nullptr;
  HRESULT hr = Check("QueryInterface", nullptr);
  if (hr != DD_OK) return hr;
  *out = this;
  return DD_OK;
}

HRESULT DrawDevice::SetCooperativeLevel(WindowHandle, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  HRESULT hr = Check("SetCooperativeLevel", nullptr);
  if (hr != DD_OK) return hr;
  coopFlags_ = flags;
  return DD_OK;
}

HRESULT DrawDevice::SetDisplayMode(int width, int height, int bitsPerPixel, int, uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  HRESULT hr = Check("SetDisplayMode", nullptr);
  if (hr != DD_OK) return hr;
  if (bitsPerPixel != 16) return DDERR_UNSUPPORTEDMODE;
  const bool known = std::any_of(modes_.begin(), modes_.end(), [&](const DisplayMode& m) {
    return m.width == width && m.height == height;
  });
  if (!known) return DDERR_INVALIDMODE;
  // The size is used for the next primary; one that already exists keeps its own size.
  modeWidth_ = width;
  modeHeight_ = height;
  // Called with the mutex held and the new size already stored, so an override can read ModeWidth
  // and ModeHeight.
  ModeChanged(width, height);
  return DD_OK;
}

HRESULT DrawDevice::RestoreDisplayMode() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return Check("RestoreDisplayMode", nullptr);
}

HRESULT DrawDevice::GetCaps(DrawCaps* driverCaps, DrawCaps* helCaps) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  HRESULT hr = Check("GetCaps", nullptr);
  if (hr != DD_OK) return hr;
  // Either pointer may be null when the caller wants only the other value.
  if (driverCaps) driverCaps->videoMemoryTotal = videoMemory;
  if (helCaps) helCaps->videoMemoryTotal = 0;
  return DD_OK;
}

HRESULT DrawDevice::CreateSurface(const SurfaceDesc& desc, Surface** out) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  *out = nullptr;
  HRESULT hr = Check("CreateSurface", nullptr,
                     (desc.caps & DDSCAPS_PRIMARYSURFACE) ? "primary" : desc.label);
  if (hr != DD_OK) return hr;
  if (!(desc.flags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
  if (desc.caps & DDSCAPS_PRIMARYSURFACE) {
    if (primary_) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    // modeWidth_ is 0 until SetDisplayMode succeeds, and the primary takes its size from the mode.
    if (modeWidth_ <= 0) return DDERR_NOEXCLUSIVEMODE;
    const bool chain = (desc.caps & DDSCAPS_FLIP) != 0;
    // A flip chain must ask for exactly one back buffer, with its count flag and DDSCAPS_COMPLEX
    // set; otherwise nothing is created.
    if (chain && (!(desc.flags & DDSD_BACKBUFFERCOUNT) || desc.backBufferCount != 1 ||
                  !(desc.caps & DDSCAPS_COMPLEX)))
      return DDERR_INVALIDCAPS;
    const int pitch = modeWidth_ + pitchPadding;
    auto* primary =
        new Surface(this, modeWidth_, modeHeight_, pitch, displayFormat, true, "primary");
    if (chain)
      primary->attached_ =
          new Surface(this, modeWidth_, modeHeight_, pitch, displayFormat, false, "flip");
    surfaces_.push_back(primary);
    // The back buffer is listed too, so LoseAllSurfaces marks it along with the others.
    if (primary->attached_) surfaces_.push_back(primary->attached_);
    primary_ = primary;
    *out = primary;
    return DD_OK;
  }
  if (!(desc.flags & DDSD_WIDTH) || !(desc.flags & DDSD_HEIGHT) || desc.width <= 0 ||
      desc.height <= 0)
    return DDERR_INVALIDPARAMS;
  if (desc.width > 16384 || desc.height > 16384) return DDERR_TOOBIGSIZE;
  // Without DDSD_PIXELFORMAT a surface takes the display's format. The masks are only stored and
  // reported: blits copy raw 16-bit values and convert nothing between formats.
  PixelFormatDesc format = displayFormat;
  if (desc.flags & DDSD_PIXELFORMAT) {
    if (desc.pixelFormat.bitCount != 16 || !(desc.pixelFormat.flags & DDPF_RGB))
      return DDERR_INVALIDPIXELFORMAT;
    format = desc.pixelFormat;
  }
  auto* surface = new Surface(this, desc.width, desc.height, desc.width + pitchPadding, format,
                              false, desc.label);
  surfaces_.push_back(surface);
  *out = surface;
  return DD_OK;
}

HRESULT DrawDevice::WaitForVerticalBlank(uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  HRESULT hr = Check("WaitForVerticalBlank", nullptr);
  if (hr != DD_OK) return hr;
  // The mutex stays held during the wait, so surface calls from another thread are held up until
  // it ends.
  WaitVerticalBlank();
  return DD_OK;
}

HRESULT DrawDevice::FlipToGDISurface() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  return Check("FlipToGDISurface", nullptr);
}

void DrawDevice::LoseAllSurfaces() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // The pixels are kept, but Enter turns away locks, copies, fills and flips until Restore is
  // called on the surface.
  for (Surface* s : surfaces_) s->lost_ = true;
}

void DrawDevice::ShowHeldPresent() {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // Without a primary there is nothing to show, and the hook is not called.
  if (primary_) ShowHeld(*primary_);
}

}  // namespace platform
