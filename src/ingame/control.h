// The player's control: key states, mouse buttons with their edges, the cursor on screen with
// its type, hot spot and animation, and the cursor drawing on the back buffer and on the
// visible surface. One control per player in g_Controls; the local one is
// g_Controls[g_LocalPlayer].
#pragma once

#include <cstdint>

#include "platform/classlib/object.h"

class CInputPackage;
struct SpriteFrame;

// Key states per key code.
enum KeyState : uint8_t {
  kKeyUp = 0,
  kKeyPressed = 1,
  kKeyHeld = 2,
  kKeyReleased = 3,
};

class CControl : public CObject {
  KORVANTH_DECLARE_SERIAL(CControl)

 public:
  CControl();
  ~CControl() override = default;

  // Clears buttons, key states, cursor type (arrow) and animation and both cursor
  // rectangles; keeps the player index and the cursor position.
  void Reset();
  // Front-end input: key states, button edges and the cursor from the package.
  void ReadInput(CInputPackage* package);
  // In-play input of the local player from its entry in g_InputPackages.
  bool Update();
  bool HandleKeys();
  bool HandleMouse(int dx, int dy, uint8_t left, uint8_t right);
  // Sets the request and zeroes the key states now.
  void RequestKeyClear();
  // Stores the type and its hot-spot offset.
  void SetCursorType(int type);

  // Software cursor on the back buffer.
  void SaveCursorBackground();
  bool DrawCursor();
  void RestoreCursorBackground();
  void RestoreCursorToPrimary();
  // Thread-drawn cursor on the primary surface, at the cursor moved by the pending motion.
  void SavePrimaryBackground(int dx, int dy);
  bool DrawCursorOnPrimary(int dx, int dy);
  void RestorePrimaryBackground();
  void ClearPrimaryCursorRect();

  // Fields, in their order.
  int32_t m_Player = 0;
  uint8_t m_LeftDown = 0, m_LeftWasDown = 0, m_LeftPressed = 0, m_LeftReleased = 0;
  uint8_t m_RightDown = 0, m_RightWasDown = 0, m_RightPressed = 0, m_RightReleased = 0;
  int32_t m_CursorX = 100, m_CursorY = 100;
  int32_t m_CursorType = 0;
  int32_t m_CursorOffsetX = 0, m_CursorOffsetY = 0;
  int32_t m_CursorAnimCountdown = 2;
  int32_t m_CursorFrame = 0;
  uint8_t m_Keys[256] = {};
  int32_t m_BackRect[4] = {0, 0, 0, 0};     // left, top, right, bottom on the back buffer
  int32_t m_PrimaryRect[4] = {0, 0, 0, 0};  // left, top, right, bottom on the primary
  uint8_t m_KeyClearRequest = 0;

 private:
  // Ages the key states: released becomes up, then pressed becomes held.
  void AgeKeys();
  void ApplyKeyRecords(CInputPackage* package);
  void UpdateButtons(uint8_t left, uint8_t right);
  void MoveCursor(int dx, int dy);
  const SpriteFrame* CurrentCursorFrame() const;
};

extern CControl g_Controls[3];
