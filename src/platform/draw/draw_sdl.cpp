#include "platform/draw/draw_sdl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "platform/input/input_sdl.h"
#include "platform/system/system_sdl.h"

namespace platform {

void SdlRendererDeleter::operator()(SDL_Renderer* renderer) const {
  SDL_DestroyRenderer(renderer);
}
void SdlTextureDeleter::operator()(SDL_Texture* texture) const {
  SDL_DestroyTexture(texture);
}

namespace {

// The size the window really has on the screen. SDL answers with the size it asked for, and on
// an X display without a window manager a full-screen request changes nothing: there the
// display server is asked.
void RealWindowSize(SDL_Window* window, int* w, int* h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes a;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
      *w = a.width;
      *h = a.height;
      return;
    }
  }
  SDL_GetWindowSize(window, w, h);
}

}  // namespace

SdlDraw::SdlDraw(SdlSystem& system) : system_(system), mainThread_(std::this_thread::get_id()) {
  SetDrawDevice(this);
}

SdlDraw::~SdlDraw() {
  SetDrawDevice(nullptr);
  texture_.reset();
  renderer_.reset();
}

bool SdlDraw::EnsureRenderer() {
  if (renderer_) return true;
  if (rendererFailed_) return false;
  SDL_Window* window = system_.MainSdlWindow();
  if (!window) return false;
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer_.reset(SDL_CreateRenderer(window, -1, 0));
  if (!renderer_) {
    std::fprintf(stderr, "korvanth: no renderer: %s\n", SDL_GetError());
    rendererFailed_ = true;
    return false;
  }
  // A window manager answers the full-screen request a moment later: the window's size is
  // first looked at a quarter of a second from now.
  lastFitMs_ = SDL_GetTicks() - 250;
  return true;
}

void SdlDraw::FitWindow() {
  SDL_Window* window = system_.MainSdlWindow();
  if (!window) return;
  int realW = 0, realH = 0, w = 0, h = 0;
  RealWindowSize(window, &realW, &realH);
  SDL_GetWindowSize(window, &w, &h);
  if (realW == w && realH == h) return;
  shownWidth_ = 0;  // the picture is laid out anew at the next present
  // Nothing made the window full screen (no window manager): it is laid over the display by
  // hand instead.
  if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    RealWindowSize(window, &realW, &realH);
    SDL_GetWindowSize(window, &w, &h);
  }
  // Whatever size the window has, SDL is told: the picture is scaled to it and the mouse
  // motion follows the same scale.
  if (realW > 0 && realH > 0 && (realW != w || realH != h)) SDL_SetWindowSize(window, realW, realH);
}

void SdlDraw::ModeChanged(int, int) {
  if (!EnsureRenderer()) return;
  texture_.reset();
}

void SdlDraw::LayOut(const Surface& primary) {
  // The picture keeps its shape on any desktop: scaled as a whole, black bars at the sides.
  // The input maps the pointer through the same area.
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) return;
  const PictureArea area = LetterboxArea(w, h, primary.Width(), primary.Height());
  if (area == area_) return;
  area_ = area;
  shownWidth_ = 0;  // drawn again in its new place
  SDL_Window* window = system_.MainSdlWindow();
  if (window) SdlInputSetPictureArea(area_, SDL_GetWindowID(window));
}

void SdlDraw::Present(const Surface& primary, bool flipped, bool major) {
  // Only the main thread renders; the mouse thread's cursor shows with the next present.
  if (std::this_thread::get_id() != mainThread_) return;
  // Small writes onto the primary (cursor copies) are shown with the next whole-frame present,
  // so that a frame is not presented twice. Screens that draw straight onto the primary
  // without frames (the loading bar) are shown at most every 16 ms (see PresentThrottle), and
  // their last state by ShowHeldPresent.
  const uint32_t now = SDL_GetTicks();
  if (!throttle_.Admit(now, major)) return;
  const bool vsync = major && (flipped || vblankRequested_);
  if (major) vblankRequested_ = false;
  // A window manager may change the window at any time; its size is looked at twice a second.
  if (renderer_ && now - lastFitMs_ >= 500) {
    lastFitMs_ = now;
    FitWindow();
  }
  Show(primary, vsync);
  throttle_.Shown(SDL_GetTicks());
}

void SdlDraw::ShowHeld(const Surface& primary) {
  if (std::this_thread::get_id() != mainThread_) return;
  uint32_t wait = 0;
  if (!throttle_.TakeHeld(SDL_GetTicks(), &wait)) return;
  if (wait) SDL_Delay(wait);
  Show(primary, false);
  throttle_.Shown(SDL_GetTicks());
}

// True when the primary shows what the last present showed; the copy is kept up to date.
bool SdlDraw::SameAsShown(const Surface& primary) {
  const size_t width = static_cast<size_t>(primary.Width());
  const size_t height = static_cast<size_t>(primary.Height());
  const size_t pitch = static_cast<size_t>(primary.PitchPixels());
  bool same = shownWidth_ == width && shownHeight_ == height;
  shown_.resize(width * height);
  for (size_t y = 0; y < height; ++y) {
    const uint16_t* row = primary.Pixels() + y * pitch;
    uint16_t* kept = shown_.data() + y * width;
    if (same && std::memcmp(row, kept, width * 2) == 0) continue;
    same = false;
    std::memcpy(kept, row, width * 2);
  }
  shownWidth_ = width;
  shownHeight_ = height;
  return same;
}

void SdlDraw::Show(const Surface& primary, bool vsync) {
  if (!EnsureRenderer()) return;
  LayOut(primary);
  // A screen that stands still costs nothing: an unchanged picture is shown again only once a
  // second (a window that was covered gets its picture back).
  const uint32_t now = SDL_GetTicks();
  if (SameAsShown(primary) && now - lastUploadMs_ < 1000) return;
  lastUploadMs_ = now;
  const uint32_t green = displayFormat.greenMask;
  if (!texture_ || textureWidth_ != primary.Width() || textureHeight_ != primary.Height() ||
      textureGreen_ != green) {
    const uint32_t format = green == 0x03E0 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    texture_.reset(SDL_CreateTexture(renderer_.get(), format, SDL_TEXTUREACCESS_STREAMING,
                                     primary.Width(), primary.Height()));
    if (!texture_) return;
    textureWidth_ = primary.Width();
    textureHeight_ = primary.Height();
    textureGreen_ = green;
  }
  SDL_UpdateTexture(texture_.get(), nullptr, primary.Pixels(), primary.PitchPixels() * 2);
  SDL_RenderSetVSync(renderer_.get(), vsync ? 1 : 0);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  const SDL_Rect to{area_.x, area_.y, area_.width, area_.height};
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, area_.Valid() ? &to : nullptr);
  SDL_RenderPresent(renderer_.get());
}

}  // namespace platform
