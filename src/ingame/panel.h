// The side panel of each player: the minimap with the view rectangle, the production rows of the
// shown building, the support items (the five sentries) along the bottom, the column of air-strike
// buttons with their stock counts, the info box in its sliding frame, the rally marker, the
// tutorial's arrow and the credits and research counters. It keeps the player's stock of air
// strikes and the computer player's tactic. The panel reports what lies under the cursor; the
// control acts on it (the upgrade icons excepted, which the hit test carries out itself).
#pragma once

#include <cstdint>

#include "ingame/info_box.h"
#include "ingame/ingame_types.h"
#include "ingame/panel_button.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

class CBuilding;

constexpr int kStrikeCounters = 10;  // five used, see CPanel2::AddStrike
constexpr int kPanelRows = 5;        // production rows, one per production slot
constexpr int kPanelStrikeButtons = 5;
constexpr int kSupportItems = 5;  // sentry kinds 25..29
// Magic word of the panel's savegame record; the record has schema 2.
constexpr uint16_t kPanelMagic = 0x41C2;
constexpr uint16_t kPanelSchema = 2;
// Ticks the strike buttons stay dimmed after the local player's launch (m_StrikeCooldown).
constexpr int kStrikeCooldownTicks = 180;
// Most strikes a stock counter shows (three digits); a savegame's counters are clamped to it.
constexpr int kMaxStrikeStock = 999;

// Credits a sentry of the support kinds 25..29 costs: 200, 400, 600, 800, 1000.
constexpr int SupportItemPrice(int kind) {
  return 200 * (kind - 24);
}
// The levels whose minimap shows frame 0 of "extras\radar" as its frame and frame 4 as its
// group picture (the others show frames 1 and 5).
bool IsMinimapGroupLevel(int level);
// The production slot shown in row `row` of a building's rows (the slots whose kind lies in
// 1..999, in slot order), or -1.
int ProductionRowSlot(const CBuilding& building, int row);

class CPanel2 : public CObject {
  KORVANTH_DECLARE_SERIAL(CPanel2)

 public:
  // The buttons and the info box constructed; every support item disabled.
  CPanel2() = default;
  ~CPanel2() override = default;

  // Lays everything out for the player: stock, tactic and cooldown 0, no building shown, the
  // support buttons of the enabled kinds sliding in, the info frame and the rally marker.
  // Called by NewGame and after the level header has set m_SupportEnabled.
  void Reset(int player);
  // Places the minimap button for the loaded map's size and level.
  void LayoutMinimap();
  // Once per frame from the world tick: UpdateProduction, then Tick.
  void Update();
  // The production rows of the selected (or hovered) building, the info box's object and the
  // rally marker.
  void UpdateProduction();
  // Strike cooldown, button slides, dimming of strike and support buttons, the info box's
  // frame transitions, then CInfoBox::Tick.
  void Tick();

  // The strike stock, kinds 30..34 (other kinds do nothing, or give 0). AddStrike announces
  // the strike, adds one and shows its button; RemoveStrike takes one away, removing the button
  // at 0 and closing up the column. ClearStrikes empties stock and buttons.
  void AddStrike(int kind);
  void RemoveStrike(int kind);
  int GetStrikeCount(int kind) const;
  void ClearStrikes();

  // The PanelButtonId under the screen point (kPanelButtonNone for nothing); with click set an
  // upgrade icon under it upgrades its slot. Keeps the result in m_HoveredButton.
  int HitTest(int x, int y, uint8_t click);
  // The screen position of the minimap's first pixel.
  void GetMinimapOrigin(int* x, int* y) const;

  // The local player's panel in the scene: registers its rectangles, then draws it into the
  // back buffer (locking it itself; the info box's texts go through the device context).
  void AddDirtyRects();
  void Draw();
  // The minimap picture, the view rectangle, units and blinking buildings.
  void DrawMinimap(int pitch, uint16_t* pixels);
  // A stock count below 1000 in the digits of "__extras\panel2nu" at a strike button.
  void DrawNumber(int x, int y, int n, int pitch, uint16_t* pixels);

  // The savegame record: tactic, tactic time, strike cooldown (schema 2 on), the ten stock
  // counters; loading rebuilds the strike buttons with the sound gate closed. A magic word
  // other than kPanelMagic raises CArchiveException::badIndex.
  void Serialize(CArchive& ar) override;

  // Fields, in their order.
  int32_t m_HoveredButton = kPanelButtonNone;  // the last result of HitTest
  int32_t m_Player = 0;
  // Index 0 bomber (30), 1 meteor storm (34), 2 carrier (31), 3 tripler (33), 4 fighter (32).
  int32_t m_StrikeStock[kStrikeCounters] = {};
  int32_t m_AiTactic = 0, m_AiTacticTime = 0;  // the computer player's, saved with the panel
  int32_t m_StrikeCooldown = 0;                // ticks after the local player's launch
  CPanel2Button m_TutorialArrow;
  uint8_t m_TutorialArrowShown = 0;
  uint8_t m_SupportEnabled[kSupportItems] = {};  // kinds 25..29, from the level header
  int32_t m_RowCount = 0, m_StrikeButtonCount = 0, m_SupportButtonCount = 0;
  CPanel2Button m_UpgradeIcons[kPanelRows];
  CPanel2Button m_UnitIcons[kPanelRows];
  CPanel2Button m_StrikeButtons[kPanelStrikeButtons];
  CPanel2Button m_SupportButtons[kSupportItems];
  CBuilding* m_ShownBuilding = nullptr;
  CPanel2Button m_RallyMarker;
  CPanel2Button m_InfoFrame;
  CPanel2Button m_MinimapButton;
  CInfoBox m_InfoBox;

 private:
  // The first own building in slot order that this player has selected and that is not
  // destroyed, or null.
  CBuilding* SelectedOwnBuilding() const;
  void SlideInfoFrame(int y);
  // An upgrade icon of row r clicked: pays and upgrades the slot when the building is this
  // player's, the slot unlocked and the research enough; returns the slot's new kind, or -1.
  int UpgradeRow(int row);
};

extern CPanel2 g_Panels[3];
// Minimap background: 0 the level's picture, 1 the group picture; flipped by a right click on
// the minimap, 0 after NewGame.
extern int32_t g_MinimapStyle;
// Ticks of the buildings' blinking on the minimap, 0..600.
extern int32_t g_MinimapBlink;

// The local player's credits (five digits) and research (four digits) with their backgrounds,
// by their top-left corner, clipped to the screen.
void DrawCreditsCounter(int x, int y, int pitch, uint16_t* pixels);
void DrawResearchCounter(int x, int y, int pitch, uint16_t* pixels);
