// The display device over SDL: the main window turned full screen on the desktop (or laid over
// it by hand where no window manager does that), the 16-bit primary uploaded to a streaming
// texture at every present and scaled to the window's real size with nearest-neighbour
// filtering and black bars. The primary stays a readable memory surface.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "platform/draw/draw.h"
#include "platform/draw/present_throttle.h"
#include "platform/input/pointer_map.h"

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
  // Makes SDL's idea of the window's size the real one; a window that did not become full
  // screen is laid over the display first.
  void FitWindow();
  void Show(const Surface& primary, bool vsync);
  // Places the picture in the window's present size and tells the input where it lies.
  void LayOut(const Surface& primary);
  bool SameAsShown(const Surface& primary);

  SdlSystem& system_;
  std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture_;
  int textureWidth_ = 0, textureHeight_ = 0;
  uint32_t textureGreen_ = 0;
  bool vblankRequested_ = false;
  PresentThrottle throttle_;
  uint32_t lastFitMs_ = 0;
  uint32_t lastUploadMs_ = 0;
  // The picture last shown, row after row without padding.
  std::vector<uint16_t> shown_;
  size_t shownWidth_ = 0, shownHeight_ = 0;
  bool rendererFailed_ = false;
  PictureArea area_;
  std::thread::id mainThread_;
};

}  // namespace platform
