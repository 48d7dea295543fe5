// A small modal dialog window drawn entirely by its owner (the launcher): the platform shows a
// window of the client size, calls OnPaint to fill its XRGB8888 pixels whenever it must be
// painted or Repaint was asked for, and feeds mouse moves, left clicks and Enter and Escape.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/winapi.h"

namespace platform {

class IDialog {
 public:
  virtual ~IDialog() = default;
  // The window's title.
  virtual const char* Title() const { return ""; }
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual bool OnInitDialog() = 0;
  // Paints the whole client area; pitch in pixels.
  virtual void OnPaint(uint32_t* pixels, int pitch) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnLButtonDown(int x, int y) = 0;
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  void EndDialog(int result) {
    result_ = result;
    ended_ = true;
  }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  // Asks the platform to paint the dialog now.
  void Repaint() { ++repaints_; }
  // Paint requests not yet served; the platform takes them.
  int TakeRepaints() {
    int n = repaints_;
    repaints_ = 0;
    return n;
  }

 private:
  bool ended_ = false;
  int result_ = 0;
  int repaints_ = 0;
};

}  // namespace platform
