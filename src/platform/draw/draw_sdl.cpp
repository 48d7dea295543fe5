#include "platform/draw/draw_sdl.h"

#include <SDL.h>

#include <cstdio>

#include "platform/system/system_sdl.h"

namespace platform {

void SdlRendererDeleter::operator()(SDL_Renderer* renderer) const {
  SDL_DestroyRenderer(renderer);
}
void SdlTextureDeleter::operator()(SDL_Texture* texture) const {
  SDL_DestroyTexture(texture);
}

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
  return true;
}

void SdlDraw::ModeChanged(int width, int height) {
  if (!EnsureRenderer()) return;
  // The picture keeps its shape on any desktop: scaled as a whole, black bars at the sides.
  SDL_RenderSetLogicalSize(renderer_.get(), width, height);
  texture_.reset();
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

void SdlDraw::Show(const Surface& primary, bool vsync) {
  if (!EnsureRenderer()) return;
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
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(renderer_.get());
}

}  // namespace platform
