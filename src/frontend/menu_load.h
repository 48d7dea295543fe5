// The load and save screen: states 12 and 17 load (from the escape menu and the main menu), 13
// and 18 save. It lists slots 0 to 9 from their index files, shows the preview of the selected
// slot, takes a typed name when saving and calls SaveGame or LoadGame. Its preview buffer is
// also the thumbnail of every save: GrabPreview fills it before the escape menu opens and
// before a quick save.
#pragma once

#include <cstdint>

#include "frontend/menu_common.h"
#include "ingame/panel_button.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"
#include "saves/savegame.h"

class CMenuLoad : public CObject {
 public:
  static constexpr int kSlots = 10;

  CMenuLoad() : m_Sprites(50) {}

  // Mode true loads, false saves. False when the sprite file cannot be loaded, or (after
  // QuitGame) the picture.
  bool Enter(bool load);
  // One frame, drawing included; always true. Leaving the screen releases its resources.
  bool Run();
  void Draw();
  // The slot's name, time and date texts from its index file; true when the index file was
  // read and its byte sum matches the data file. A missing index file gives "Empty
  // Savegame...", "No Time" and "No Date"; a damaged one the name "savegame is damaged!!!".
  bool ReadSlotInfo(int slot, CString* name, CString* time, CString* date);
  // The slot's thumbnail into the preview, converted to the display's pixel format and, for an
  // index file of version 1, from columns into rows; false (preview unchanged) when the index
  // file cannot be read.
  bool ReadSlotPreview(int slot);
  // Every fourth pixel of every fourth row of the back buffer's top-left 640 x 480.
  void GrabPreview();
  // The picture, the sprite file and the missiles; text entry off.
  void Release();

  // Fields, in their order.
  int32_t m_Hovered = -1;
  int32_t m_PrevHovered = -1;
  int32_t m_Selected = -1;
  uint8_t m_LoadMode = 1;
  uint8_t m_SlotValid[kSlots] = {};
  CString m_SlotLabels[kSlots];
  CString m_SlotNames[kSlots];
  CString m_SlotTimes[kSlots];
  CString m_SlotDates[kSlots];
  CPanel2Button m_Action;
  CPanel2Button m_Back;
  uint16_t m_Preview[kThumbnailPixels] = {};

  platform::Surface* m_Picture = nullptr;
  MenuSprites m_Sprites;

 private:
  void SelectSlot(int slot);
  void ApplyTypedText();
  void StartMissile();
  void UpdateMissiles();
};

extern CMenuLoad g_MenuLoad;
// The screen's layout, set on entry: the x of the four columns (also the missiles' grid) and
// the top of the slot list.
extern int g_LoadColumnX[4];
extern int g_LoadListTop;

// A preview pixel of the other pixel format in the format given (kPixelFormat565 or 555).
uint16_t ConvertPreviewPixel(uint16_t pixel, int toFormat);
// A version-1 thumbnail, stored column by column (pixel (x, y) at x * 120 + y), into rows.
void ThumbnailColumnsToRows(const uint16_t* columns, uint16_t* rows);
