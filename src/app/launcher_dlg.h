// The launcher shown before the game starts: a small dialog drawn from bitmaps with four hot
// areas (Play, Readme, the high-detail toggle and Exit) that light up under the mouse.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/dialog.h"

// The high-detail setting; every start begins with it on. Not stored in any file.
extern uint8_t g_HighDetail;

class CLauncherDlg : public platform::IDialog {
 public:
  static constexpr int kSlotCount = 20;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 230;
  // Image slots.
  enum Slot {
    kBackground = 0,
    kDetailOn = 1,
    kDetailOnHovered = 2,
    kDetailOff = 3,
    kDetailOffHovered = 4,
    kPlay = 5,
    kReadme = 6,
    kToggle = 7,
    kExit = 8,
  };
  struct Size {
    int cx = 0, cy = 0;
  };
  struct Point {
    int x = 0, y = 0;
  };
  // An image: cx x cy pixels in XRGB8888, row after row.
  struct Bitmap {
    int cx = 0, cy = 0;
    std::vector<uint32_t> pixels;
  };

  const char* Title() const override { return "Korvanth"; }
  int ClientWidth() const override { return kWidth; }
  int ClientHeight() const override { return kHeight; }
  bool OnInitDialog() override;
  void OnPaint(uint32_t* pixels, int pitch) override;
  void OnMouseMove(int x, int y) override;
  void OnLButtonDown(int x, int y) override;

  // The slot under the mouse (5 to 8), 0 for none, -1 before the first mouse move.
  int Hovered() const { return m_Hovered; }
  Size SlotSize(int slot) const { return m_Sizes[slot]; }
  Point SlotPosition(int slot) const { return m_Positions[slot]; }

 private:
  // Both edges belong to the area.
  bool AreaContains(int slot, int x, int y) const;
  // Copies a slot's image at its position and size, clipped to the client area.
  void CopySlot(uint32_t* pixels, int pitch, int slot) const;

  Bitmap m_Bitmaps[kSlotCount];
  Size m_Sizes[kSlotCount];
  Point m_Positions[kSlotCount];
  int m_MouseX = 0;
  int m_MouseY = 0;
  int m_Hovered = -1;
};

// Runs the launcher modally; IDOK for Play, IDCANCEL for Exit.
int RunLauncher();
