// The game settings of one player and their block of the options file "Korvanth.cfg"; the
// sound manager adds its own block behind it.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class COptions : public CObject {
  KORVANTH_DECLARE_SERIAL(COptions)

 public:
  static constexpr uint16_t kMagic = 0x1D6C;
  static constexpr uint16_t kSchema = 1;
  static constexpr const char* kFileName = "Korvanth.cfg";

  // Installs the map's link to the screen-shake option.
  COptions();

  // Reads the file into this entry and the sound manager. Without a file: the defaults of
  // both, silently, and nothing is written. A damaged file: a box, then the defaults.
  void Load();
  // Writes this entry and the sound settings to the file.
  void Save();
  // The options block, both directions; ends with ApplyClouds.
  void Serialize(CArchive& ar) override;
  // The defaults, and the cursor-thread event to match.
  void SetDefaults();
  // Brings the cloud list to the cloud level.
  void ApplyClouds();
  // The number of clouds a cloud level asks for: 0, 13, 32, 45 or 70 (0 for other values).
  static int CloudTarget(int cloudLevel);

  // Steppers of the options screen: each moves by one and stops at its bound.
  void DecClouds();
  void IncClouds();
  void DecMouseScroll();
  void IncMouseScroll();
  void DecKeyScroll();
  void IncKeyScroll();
  // 640 x 480, 800 x 600, 1024 x 768; unchanged at either end.
  void IncResolution();
  void DecResolution();

  uint8_t m_minimap = 1;
  uint8_t m_screenShake = 1;
  int32_t m_cloudLevel = 0;
  uint8_t m_cursorThread = 1;
  uint8_t m_vsyncWait = 1;
  int32_t m_mouseScrollSpeed = 3;
  int32_t m_keyScrollSpeed = 5;
  int32_t m_screenWidth = 640;
  int32_t m_screenHeight = 480;
};

// One entry per player index; only the local player's entry is loaded and saved.
extern COptions g_Options[3];
