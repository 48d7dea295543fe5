// The display device over SDL: the main window turned full screen on the desktop, the 16-bit
// primary uploaded to a streaming texture at every present and scaled to the screen with
// nearest-neighbour filtering and black bars. The primary stays a readable memory surface.
#pragma once

#include <memory>
#include <thread>

#include "platform/draw/draw.h"
#include "platform/draw/present_throttle.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform {

class SdlSystem;

struct SdlRendererDeleter {
  void operator()(SDL_Renderer* renderer) const;
};
struct SdlTextureDeleter {
  void operator()(SDL_Texture* texture) const;
};

class SdlDraw : public DrawDevice {
 public:
  // Installs this object as the display device; uninstalls in the destructor.
  explicit SdlDraw(SdlSystem& system);
  ~SdlDraw() override;

  // The presents shown so far, and the shortest time between two of them.
  int ShownCount() const { return throttle_.ShownCount(); }
  uint32_t ClosestShownMs() const { return throttle_.ClosestMs(); }

 protected:
  void Present(const Surface& primary, bool flipped, bool major) override;
  void ShowHeld(const Surface& primary) override;
  void WaitVerticalBlank() override { vblankRequested_ = true; }
  void ModeChanged(int width, int height) override;

 private:
  bool EnsureRenderer();
  void Show(const Surface& primary, bool vsync);

  SdlSystem& system_;
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture_;
  int textureWidth_ = 0, textureHeight_ = 0;
  uint32_t textureGreen_ = 0;
  bool vblankRequested_ = false;
  PresentThrottle throttle_;
  bool rendererFailed_ = false;
  std::thread::id mainThread_;
};

}  // namespace platform
