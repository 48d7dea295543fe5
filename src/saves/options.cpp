/*
 * Holds a player's settings, reads and writes them as one block of the options file, and passes
 * some on to the running game through the cursor thread's event and the cloud list. Load and Save
 * run Serialize first and the audio block second on the same archive, so the two orders must stay
 * equal. Reading replaces out-of-range speeds and screen sizes instead of refusing the file, and
 * ends by fitting the cloud list. The steppers change fields only; a new cloud level takes effect
 * once ApplyClouds runs.
 */
#include "saves/options.h"

#include <algorithm>

#include "app/error_box.h"
#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/play_map.h"
#include "display/input/mouse_thread.h"
#include "platform/classlib/file.h"
#include "saves/settings_file.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(COptions, 1)

namespace {

constexpr int kMaxCloudLevel = 4;
constexpr int kMaxScrollSpeed = 10;

struct ScreenSize {
  int32_t width, height;
};
constexpr ScreenSize kScreenSizes[] = {{640, 480}, {800, 600}, {1024, 768}};

void SetCursorThreadEvent(bool on) {
  if (!g_HwCursorEvent) return;  // before start-up there is no mouse thread to tell
  if (on)
    g_HwCursorEvent->Set();
  else
    g_HwCursorEvent->Reset();
}

// The pair must match: 800 x 480 is refused although both numbers occur in the table.
bool IsScreenSize(int32_t width, int32_t height) {
  for (const ScreenSize& s : kScreenSizes)
    if (s.width == width && s.height == height) return true;
  return false;
}

}  // namespace

COptions::COptions() {
  // The link looks the option up at call time and captures no object, so it makes no difference
  // which entry installs it; a player outside 0..2 gets 1.
  g_MapLinks.screenShakeOption = [](int player) -> uint8_t {
    return player >= 0 && player < 3 ? g_Options[player].m_screenShake : 1;
  };
}

void COptions::SetDefaults() {
  m_minimap = 1;
  m_screenShake = 1;
  m_cloudLevel = 0;
  m_cursorThread = 1;
  m_vsyncWait = 1;
  m_mouseScrollSpeed = 3;
  m_keyScrollSpeed = 5;
  m_screenWidth = 640;
  m_screenHeight = 480;
  SetCursorThreadEvent(true);
}

void COptions::Serialize(CArchive& ar) {
  ar.ClassHeader(kMagic, kSchema);
  if (ar.IsStoring()) {
    ar << m_cloudLevel << m_mouseScrollSpeed << m_keyScrollSpeed << m_screenWidth << m_screenHeight;
    // Only an exact 1 is stored as set, while reading takes any non-zero byte as set.
    ar << static_cast<uint8_t>(m_minimap == 1) << static_cast<uint8_t>(m_screenShake == 1)
       << static_cast<uint8_t>(m_cursorThread == 1) << static_cast<uint8_t>(m_vsyncWait == 1);
  } else {
    // Read into locals first, so a read that throws leaves the fields as they were.
    int32_t clouds = 0, mouseScroll = 0, keyScroll = 0, width = 0, height = 0;
    uint8_t minimap = 0, shake = 0, cursorThread = 0, vsyncWait = 0;
    ar >> clouds >> mouseScroll >> keyScroll >> width >> height;
    ar >> minimap >> shake >> cursorThread >> vsyncWait;
    // Kept as read: CloudTarget gives 0 for a level outside 1..4, so ApplyClouds then empties the
    // list.
    m_cloudLevel = clouds;
    // Out-of-range speeds would scroll the view wildly or backwards.
    m_mouseScrollSpeed = std::clamp(mouseScroll, 0, kMaxScrollSpeed);
    m_keyScrollSpeed = std::clamp(keyScroll, 0, kMaxScrollSpeed);
    // The display can only be set to one of the three sizes.
    if (IsScreenSize(width, height)) {
      m_screenWidth = width;
      m_screenHeight = height;
    } else {
      m_screenWidth = 640;
      m_screenHeight = 480;
    }
    m_minimap = minimap != 0;
    m_screenShake = shake != 0;
    m_cursorThread = cursorThread != 0;
    m_vsyncWait = vsyncWait != 0;
    SetCursorThreadEvent(m_cursorThread != 0);
  }
  ApplyClouds();
}

void COptions::Load() {
  CFile file;
  if (!file.Open(kFileName, CFile::modeRead | CFile::typeBinary)) {
    SetDefaults();
    g_Audio.SetDefaults();
    return;
  }
  try {
    CArchive ar(&file, CArchive::load, 4096);
    Serialize(ar);
    g_Audio.SerializeSettings(ar);
    ar.Close();
    file.Close();
  } catch (const CException& e) {
    file.Abort();
    ErrorBox("Cannot load game config." + CauseText(e));
    // The options may already be filled in when the audio block throws, so both parts go back to
    // their defaults together.
    SetDefaults();
    g_Audio.SetDefaults();
  }
}

void COptions::Save() {
  WriteThroughTemporary(kFileName, "Cannot save game config.", [this](CArchive& ar) {
    Serialize(ar);
    g_Audio.SerializeSettings(ar);
  });
}

int COptions::CloudTarget(int cloudLevel) {
  switch (cloudLevel) {
    case 1:
      return 13;
    case 2:
      return 32;
    case 3:
      return 45;
    case 4:
      return 70;
    default:
      return 0;
  }
}

void COptions::ApplyClouds() {
  if (m_cloudLevel == 0) {
    for (CCloud* cloud : g_Clouds) delete cloud;
    g_Clouds.RemoveAll();
    return;
  }
  const int target = CloudTarget(m_cloudLevel);
  // Clouds already there stay: going from level 1 to 3 adds 45 - 13 = 32.
  while (g_Clouds.GetSize() < target) {
    auto* cloud = new CCloud;
    cloud->Scatter();
    g_Clouds.Add(cloud);
  }
  while (g_Clouds.GetSize() > target) {
    // Drops clouds picked at random rather than the newest. Each is deleted first, since RemoveAt
    // takes away the list's pointer to it.
    const int i = LocalRandom(static_cast<uint16_t>(g_Clouds.GetSize()));
    delete g_Clouds[i];
    g_Clouds.RemoveAt(i);
  }
}

void COptions::DecClouds() {
  if (m_cloudLevel > 0) --m_cloudLevel;
}
void COptions::IncClouds() {
  if (m_cloudLevel < kMaxCloudLevel) ++m_cloudLevel;
}
void COptions::DecMouseScroll() {
  if (m_mouseScrollSpeed > 0) --m_mouseScrollSpeed;
}
void COptions::IncMouseScroll() {
  if (m_mouseScrollSpeed < kMaxScrollSpeed) ++m_mouseScrollSpeed;
}
void COptions::DecKeyScroll() {
  if (m_keyScrollSpeed > 0) --m_keyScrollSpeed;
}
void COptions::IncKeyScroll() {
  if (m_keyScrollSpeed < kMaxScrollSpeed) ++m_keyScrollSpeed;
}

void COptions::IncResolution() {
  // Only the width is compared, so width and height must change together; any other width stays as
  // it is.
  if (m_screenWidth == 640) {
    m_screenWidth = 800;
    m_screenHeight = 600;
  } else if (m_screenWidth == 800) {
    m_screenWidth = 1024;
    m_screenHeight = 768;
  }
}

void COptions::DecResolution() {
  if (m_screenWidth == 1024) {
    m_screenWidth = 800;
    m_screenHeight = 600;
  } else if (m_screenWidth == 800) {
    m_screenWidth = 640;
    m_screenHeight = 480;
  }
}
