// The side panel: layout, production rows, ticking and the hit test.
#include "ingame/panel.h"

#include <algorithm>
#include <iterator>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "display/sprite_sets.h"
#include "ingame/control.h"
#include "net/net_exchange.h"
#include "net/order_records.h"
#include "saves/options.h"

KORVANTH_IMPLEMENT_SERIAL(CPanel2, 1)

namespace {

constexpr int kButtonHoverSound = 50;
// Parking place of icons that no row or button uses yet, far outside the screen.
constexpr int kOffScreen = -500;
// The info frame hangs above the top edge while the box is closed and slides down to show it.
constexpr int kInfoFrameX = -65, kInfoFrameClosedY = -91, kInfoFrameOpenY = 99;
constexpr int kInfoFrameSpeed = 13;
// The rally marker waits here, far above the top edge, whenever no factory is selected.
constexpr int kRallyParkedX = 0, kRallyParkedY = -1000;
constexpr int kRowSpacing = 60;
// A row the info box has never been told: the next ShowKind describes again.
constexpr int kRowDescribeAnew = -2;

// The index is the object kind itself, so the order of the frames in the icon set must follow the
// kind numbers.
const SpriteFrame* Icon(int index) {
  return SpriteSetFrame("extras\\ikony", index);
}
const SpriteFrame* IconAura(int index) {
  return SpriteSetFrame("extras\\ikonyaura", index);
}
// Frames 0 and 2 dress the upgrade icons, frames 1 and 3 the rally marker.
const SpriteFrame* RallyPoints(int index) {
  return SpriteSetFrame("extras\\ikonyrpoints", index);
}

bool IsFactory(int kind) {
  return kind == kKindLightFactory || kind == kKindMediumFactory || kind == kKindHeavyFactory ||
         kind == kKindWalkerFactory;
}

// Compares for exact equality on both axes; Tick holds the info box in its sliding state until
// this is true.
bool Arrived(const CPanel2Button& b) {
  return b.m_X == b.m_TargetX && b.m_Y == b.m_TargetY;
}

}  // namespace

// Selects the radar frame in LayoutMinimap: frame 0 for the levels listed, frame 1 for the rest.
bool IsMinimapGroupLevel(int level) {
  switch (level) {
    case 1:
    case 2:
    case 6:
    case 9:
    case 11:
    case 12:
    case 14:
    case 16:
    case 20:
      return true;
    default:
      return false;
  }
}

// Turns a visible row back into a slot index by counting only slots that hold a kind from 1 to
// 999. With slot kinds 0, 5, 0, 7, row 0 gives slot 1, row 1 gives slot 3 and row 2 gives -1. The
// filter must stay the same as in UpdateProduction, or a click would upgrade another slot than the
// one drawn.
int ProductionRowSlot(const CBuilding& building, int row) {
  for (int i = 0, r = 0; i < kProductionSlots; ++i) {
    const int kind = building.m_Slots[i].m_Kind;
    if (kind < 1 || kind > 999) continue;
    if (r++ == row) return i;
  }
  return -1;
}

// Prepares the panel for a new game. m_SupportEnabled is read here and not set, so it has to be
// filled in beforehand.
void CPanel2::Reset(int player) {
  m_Player = player;
  std::fill(std::begin(m_StrikeStock), std::end(m_StrikeStock), 0);
  m_AiTactic = m_AiTacticTime = 0;
  m_StrikeCooldown = 0;
  m_ShownBuilding = nullptr;
  for (CPanel2Button& b : m_UpgradeIcons) {
    b.SetPos(kOffScreen, kOffScreen);
    b.SetHitRect(-16, -17, 15, 21);
    b.m_HoverSound = kButtonHoverSound;
  }
  for (CPanel2Button& b : m_UnitIcons) {
    b.SetPos(kOffScreen, kOffScreen);
    b.SetHitRect(-27, -30, 28, 27);
    b.m_HoverSound = kButtonHoverSound;
  }
  for (CPanel2Button& b : m_StrikeButtons) {
    b.SetPos(kOffScreen, kOffScreen);
    b.SetHitRect(-1, -1, 1, 1);
    b.m_HoverSound = kButtonHoverSound;
  }
  m_TutorialArrowShown = 0;
  m_RowCount = m_StrikeButtonCount = m_SupportButtonCount = 0;
  // Enabled kinds are packed without gaps: if only the first and third are enabled, they take
  // buttons 0 and 1.
  for (int kind = kKindGuardCannon; kind <= kKindDefragmentator; ++kind) {
    if (!m_SupportEnabled[kind - kKindGuardCannon]) continue;
    CPanel2Button& b = m_SupportButtons[m_SupportButtonCount++];
    b.m_Value = kind;
    b.SetSprites(Icon(kind));
    b.m_Overlay = IconAura(1);
  }
  // The support buttons enter from beyond the right edge into a row along the bottom edge.
  for (int n = 0; n < kSupportItems; ++n) {
    // This sets up every button, also those past m_SupportButtonCount; Tick and HitTest stop at
    // that count and never reach the spare ones.
    CPanel2Button& b = m_SupportButtons[n];
    b.m_HoverSound = kButtonHoverSound;
    b.m_AnchorRight = b.m_AnchorBottom = 1;
    // Positions count from the right and bottom edges, so negative values lie on the screen. At x
    // 49 the hit area begins 49 - 44 = 5 pixels beyond the right edge.
    b.SetPos(49, -21);
    // Targets run -11, -68, -125 and so on. The step of 57 is the width of the hit area (-44 to
    // 13), so neighbours touch without overlapping.
    b.m_TargetX = -11 - 57 * n;
    b.m_TargetY = -21;
    b.m_SlideSpeed = 6;
    b.SetHitRect(-44, -21, 13, 21);
    b.m_DrawMode = CPanel2Button::kDrawPlain;
  }
  m_InfoFrame.m_AnchorRight = 1;
  // Closed, the hit area ends at -91 + 70 = -21, above the top edge, so the hidden frame does not
  // cover the minimap in HitTest.
  m_InfoFrame.SetPos(kInfoFrameX, kInfoFrameClosedY);
  m_InfoFrame.SetHitRect(-65, -98, 65, 70);
  m_InfoFrame.SetSprites(SpriteSetFrame("extras\\infobox", 0));
  m_InfoFrame.m_DrawMode = CPanel2Button::kDrawPlain;
  m_RallyMarker.SetPos(kRallyParkedX, kRallyParkedY);
  m_RallyMarker.SetHitRect(-25, -11, 25, 12);
  m_RallyMarker.SetSprites(RallyPoints(1), RallyPoints(3));
  m_RallyMarker.m_DrawMode = CPanel2Button::kDrawPlain;
  // The frame is back above the edge, so the box closes with it: no box is left open from
  // the game before.
  m_InfoBox.SetMode(kInfoClosed);
  m_InfoBox.m_ShownObject = 0;
  m_InfoBox.m_HoveredRow = -1;
}

// Needs the map size and the level number of the new game, so it must run after both are set.
void CPanel2::LayoutMinimap() {
  m_MinimapButton.m_AnchorRight = 1;
  m_MinimapButton.SetPos(-g_MapWidth - 11, -1);
  m_MinimapButton.SetHitRect(0, 0, g_MapWidth + 12, g_MapHeight + 12);
  m_MinimapButton.m_DrawMode = CPanel2Button::kDrawAdditive;
  m_MinimapButton.SetSprites(
      SpriteSetFrame("extras\\radar", IsMinimapGroupLevel(g_LevelNumber) ? 0 : 1));
}

// Rows are laid out first, so Tick works on this frame's row count. A new slide target is also in
// place before Tick asks whether the info frame has arrived.
void CPanel2::Update() {
  UpdateProduction();
  Tick();
}

// Takes the first match in slot order and skips empty slots and destroyed buildings; null when
// nothing of the player's is selected.
CBuilding* CPanel2::SelectedOwnBuilding() const {
  for (int slot = 0; slot < g_BuildingCount[m_Player]; ++slot) {
    CBuilding* b = g_Buildings[m_Player][slot];
    if (b && b->m_Selected[m_Player] && !b->m_Destroyed) return b;
  }
  return nullptr;
}

// Only sets the target; the movement itself happens in Tick. Callers pair it with SetMode, because
// Tick uses the mode to decide what arrival means.
void CPanel2::SlideInfoFrame(int y) {
  m_InfoFrame.m_TargetX = kInfoFrameX;
  m_InfoFrame.m_TargetY = y;
  m_InfoFrame.m_SlideSpeed = kInfoFrameSpeed;
}

// Rebuilds the rows from scratch on each call. A selected building opens the info box and fills
// the rows; without one, the building under the cursor fills the rows but does not open the box.
void CPanel2::UpdateProduction() {
  m_RallyMarker.SetPos(kRallyParkedX, kRallyParkedY);
  CBuilding* building = SelectedOwnBuilding();
  const bool selected = building != nullptr;
  const int state = m_InfoBox.m_State;
  // A box sliding out counts as closed, so selecting a building during the slide turns the frame
  // round.
  const bool open = state != kInfoClosed && state != kInfoSlidingOut;
  if (building) {
    // The id comparison keeps the opening from restarting while the same building stays selected,
    // yet lets a change of selection describe the new one.
    if (!open || m_InfoBox.m_ShownObject != building->m_Id) {
      m_InfoBox.ShowObject(building->m_Id);
      m_InfoBox.SetMode(kInfoSlidingIn);
      m_InfoBox.Describe(kInfoSourceObject, building->m_Kind);
      SlideInfoFrame(kInfoFrameOpenY);
    }
  } else {
    if (open) {
      m_InfoBox.ShowObject(0);
      SlideInfoFrame(kInfoFrameClosedY);
      m_InfoBox.SetMode(kInfoSlidingOut);
    }
    building = g_Controls[m_Player].BuildingUnderCursor();
  }

  int n = 0;
  if (building) {
    for (int i = 0; i < kProductionSlots; ++i) {
      const CBuildSlot& slot = building->m_Slots[i];
      if (slot.m_Kind < 1 || slot.m_Kind > 999) continue;
      CPanel2Button& upgrade = m_UpgradeIcons[n];
      CPanel2Button& unit = m_UnitIcons[n];
      ++n;
      if (slot.m_UpgradesDone < slot.m_UpgradesAllowed) {
        upgrade.m_Inactive = upgrade.m_Hidden = 0;
        upgrade.m_Value = slot.m_Kind;
        // UpgradeRow finds the building again through this id, so a click concerns the building
        // the icon was drawn for.
        upgrade.m_Number = static_cast<int32_t>(building->m_Id);
        upgrade.SetSprites(RallyPoints(0), RallyPoints(2));
      } else {
        upgrade.m_Inactive = upgrade.m_Hidden = 1;
      }
      unit.m_Value = slot.m_Kind;
      // The slot's kind comes from the level script or a savegame: a kind past the icon set
      // shows no icon.
      unit.SetSprites(Icon(slot.m_Kind));
      unit.m_Overlay = IconAura(0);
      // Compares the slot index, not the row: a building of level 2 has slots 0 and 1 unlocked,
      // even if slot 0 is empty and shows no row.
      const bool locked = i >= building->m_Level;
      const bool affordable = g_Research[m_Player] >= slot.m_UpgradePrice;
      unit.m_DrawMode = locked ? CPanel2Button::kDrawDimmed : CPanel2Button::kDrawPlain;
      // Missing research dims the upgrade icon alone; the unit icon is dimmed only by a locked
      // slot, which HitTest relies on for rowDimmed.
      upgrade.m_DrawMode =
          !locked && affordable ? CPanel2Button::kDrawPlain : CPanel2Button::kDrawDimmed;
    }
  }

  // Rows stand at the right edge, centred a little below the middle of the screen.
  int y = (kRowSpacing - kRowSpacing * n) / 2 + g_ScreenHeight / 2 + 50;
  // With three rows on a 640x480 screen, y starts at (60 - 180) / 2 + 240 + 50 = 230 and becomes
  // 245, giving rows at 245, 305 and 365.
  if (g_ScreenWidth == 640) {
    y += 15;
    if (n == 4 || n == 5) y += 10;
  }
  for (int r = 0; r < n; ++r, y += kRowSpacing) {
    m_UnitIcons[r].SetPos(g_ScreenWidth - 28, y);
    m_UpgradeIcons[r].SetPos(g_ScreenWidth - 68, y - 3);
  }
  m_RowCount = n;
  // Comes after the loop because it reads the new position of row 0. A building merely under the
  // cursor gets no marker.
  if (n > 0 && selected && IsFactory(building->m_Kind))
    m_RallyMarker.SetPos(m_UnitIcons[0].m_X + 4, m_UnitIcons[0].m_Y - 41);
  m_ShownBuilding = building;
}

void CPanel2::Tick() {
  // Clamped at 0, so a frame of several steps cannot take it negative: 2 left minus 3 steps gives
  // 0.
  m_StrikeCooldown = std::max(0, m_StrikeCooldown - g_StepsThisFrame);
  m_InfoFrame.Tick();
  m_RallyMarker.Tick();
  m_MinimapButton.Tick();
  for (int i = 0; i < m_SupportButtonCount; ++i) m_SupportButtons[i].Tick();
  for (int r = 0; r < m_RowCount; ++r) {
    m_UpgradeIcons[r].Tick();
    m_UnitIcons[r].Tick();
  }
  for (int i = 0; i < m_StrikeButtonCount; ++i) {
    m_StrikeButtons[i].Tick();
    // Dimming also blocks the button, since HitTest passes over dimmed strike buttons.
    m_StrikeButtons[i].m_DrawMode =
        m_StrikeCooldown > 0 ? CPanel2Button::kDrawDimmed : CPanel2Button::kDrawPlain;
  }
  const int credits = g_Credits[m_Player];
  for (int i = 0; i < m_SupportButtonCount; ++i) {
    CPanel2Button& b = m_SupportButtons[i];
    const int kind = b.m_Value;
    // The range test must precede the array access, as the kind serves as index after subtracting
    // kKindGuardCannon.
    const bool enabled = kind >= kKindGuardCannon && kind <= kKindDefragmentator &&
                         m_SupportEnabled[kind - kKindGuardCannon];
    b.m_DrawMode = enabled && credits >= SupportItemPrice(kind) ? CPanel2Button::kDrawPlain
                                                                : CPanel2Button::kDrawDimmed;
  }
  // Runs after the frame has moved, so arrival counts in the same tick: the box opens only once
  // the frame is down and closes only once it is back up.
  if (m_InfoBox.m_State == kInfoSlidingIn && Arrived(m_InfoFrame))
    m_InfoBox.SetMode(kInfoOpening);
  else if (m_InfoBox.m_State == kInfoSlidingOut && Arrived(m_InfoFrame))
    m_InfoBox.SetMode(kInfoClosed);
  m_InfoBox.Tick();
}

// Returns the slot's kind after the upgrade, or -1 with nothing changed when a check fails.
int CPanel2::UpgradeRow(int row) {
  CBuilding* b = FindBuildingById(static_cast<ObjectId>(m_UpgradeIcons[row].m_Number));
  if (!b || b->m_Side != m_Player) return -1;
  const int index = ProductionRowSlot(*b, row);
  if (index < 0 || index >= b->m_Level) return -1;
  CBuildSlot& slot = b->m_Slots[index];
  // Copied before Upgrade, so the amount deducted is the amount checked even if the slot's price
  // changes.
  const int price = slot.m_UpgradePrice;
  // The icon of the previous frame may be stale: an exhausted slot takes no research.
  if (slot.m_UpgradesDone >= slot.m_UpgradesAllowed || g_Research[m_Player] < price) return -1;
  // Paid only for a step that happens: a kind without a successor keeps its research.
  if (!slot.Upgrade()) return -1;
  g_Research[m_Player] -= price;
  m_InfoBox.m_HoveredRow = kRowDescribeAnew;
  // The order carries the slot index, not the row, and is queued only after the upgrade has
  // succeeded here.
  if (IsNetClient(g_LocalPlayer)) QueueProductionOrder(b->m_Id, index);
  return slot.m_Kind;
}

// Later tests overwrite earlier ones, so their order is the priority among overlapping buttons. A
// click acts here only on upgrade icons; for the rest the result just names the button.
int CPanel2::HitTest(int x, int y, uint8_t click) {
  int hovered = kPanelButtonNone;
  // The info frame first, for its sounds; the minimap lies partly beneath it.
  const bool overInfoFrame = m_InfoFrame.HitTest(x, y);
  if (m_MinimapButton.HitTest(x, y) && g_Options[m_Player].m_minimap && !overInfoFrame)
    hovered = kPanelButtonMinimap;
  if (m_RallyMarker.HitTest(x, y)) hovered = kPanelButtonRallyMarker;
  for (int i = 0; i < m_SupportButtonCount; ++i)
    if (m_SupportButtons[i].HitTest(x, y)) hovered = m_SupportButtons[i].m_Value;
  int hoveredRow = -1;
  uint8_t rowDimmed = 0;
  for (int r = 0; r < m_RowCount; ++r) {
    bool hit = false;
    if (m_UpgradeIcons[r].HitTest(x, y)) {
      hit = true;
      hovered = kPanelButtonUpgradeBase + m_UpgradeIcons[r].m_Value;
      if (click) {
        const int upgraded = UpgradeRow(r);
        if (upgraded >= 0) hovered = upgraded;
      }
    }
    // The two hit areas share a narrow strip, from 55 to 53 pixels off the right edge. There the
    // unit icon, tested second, names the result, though a click has already gone to the upgrade.
    if (m_UnitIcons[r].HitTest(x, y)) {
      hit = true;
      hovered = m_UnitIcons[r].m_Value;
    }
    if (hit) {
      hoveredRow = r;
      rowDimmed = m_UnitIcons[r].m_DrawMode == CPanel2Button::kDrawDimmed;
    }
  }
  for (int i = 0; i < m_StrikeButtonCount; ++i)
    if (m_StrikeButtons[i].HitTest(x, y) &&
        m_StrikeButtons[i].m_DrawMode != CPanel2Button::kDrawDimmed)
      hovered = m_StrikeButtons[i].m_Value;
  // Called before the tutorial arrow is tested, so the arrow changes the returned button but not
  // what the info box describes.
  m_InfoBox.ShowKind(hoveredRow, hovered, rowDimmed);
  if (g_TutorialStep != -1 && m_TutorialArrowShown && m_TutorialArrow.HitTest(x, y))
    hovered = kPanelButtonTutorialArrow;
  m_HoveredButton = hovered;
  return hovered;
}

// The button is anchored to the right edge, hence the added screen width; 6 steps inside its
// border. On a 640 wide screen with map width 100, x is -111 + 640 + 6 = 535 and y is 5.
void CPanel2::GetMinimapOrigin(int* x, int* y) const {
  *x = m_MinimapButton.m_X + g_ScreenWidth + 6;
  *y = m_MinimapButton.m_Y + 6;
}
