// The tutorial's script: initialisation, animation, the arrow, presentation and step rules.
#include "ingame/tutorial.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "battlefield/world.h"
#include "display/sprite_sets.h"
#include "ingame/control.h"
#include "ingame/panel.h"
#include "ingame/tutorial_texts.h"
#include "platform/input/dik.h"
#include "sound/audio.h"

namespace {

constexpr const char* kTutorialSprites = "extras\\tutorialgfx";
constexpr int kArrowFrame = 16;       // the arrow; 16..31 its hover animation
constexpr int kAnimationFrames = 16;  // of the icons and of the arrow's hover
constexpr int kIconDelay = 5;         // a new icon frame every 6 ticks
constexpr int kArrowDelay = 3;        // a new arrow frame every 4 ticks
constexpr int kArrowPressTicks = 5;
constexpr int kArrowSlideSpeed = 6;
constexpr int kSfxArrowClick = 33;
constexpr int kSfxArrowShown = 29;
constexpr int kLastStep = 27;

// Indexed by step number. Step 0 has no text, and InitTutorial leaves its null entry unread.
const char* const kStepTexts[] = {
    nullptr,           kGbTutorialStep1,  kGbTutorialStep2,  kGbTutorialStep3,  kGbTutorialStep4,
    kGbTutorialStep5,  kGbTutorialStep6,  kGbTutorialStep7,  kGbTutorialStep8,  kGbTutorialStep9,
    kGbTutorialStep10, kGbTutorialStep11, kGbTutorialStep12, kGbTutorialStep13, kGbTutorialStep14,
    kGbTutorialStep15, kGbTutorialStep16, kGbTutorialStep17, kGbTutorialStep18, kGbTutorialStep19,
    kGbTutorialStep20, kGbTutorialStep21, kGbTutorialStep22, kGbTutorialStep23, kGbTutorialStep24,
    kGbTutorialStep25, kGbTutorialStep26, kGbTutorialStep27,
};
// Steps 0..27 need 28 entries, so a step added without its text, or the reverse, stops the build.
static_assert(std::size(kStepTexts) == kLastStep + 1);

int Player() {
  return g_LocalPlayer;
}
CControl& Control() {
  return g_Controls[g_LocalPlayer];
}
CPanel2& Panel() {
  return g_Panels[g_LocalPlayer];
}

// Visits every building of the side's table in slot order until `visit` returns true; true
// when it did.
template <typename Visit>
bool AnyBuilding(int side, Visit&& visit) {
  // The count is capped by the table's size, and empty slots are skipped, so a visitor never sees
  // a null pointer.
  for (int i = 0; i < g_BuildingCount[side] && i < kMaxBuildings; ++i)
    if (const CBuilding* b = g_Buildings[side][i]; b && visit(*b)) return true;
  return false;
}
template <typename Visit>
bool AnyUnit(int side, Visit&& visit) {
  for (int i = 0; i < g_UnitCount[side] && i < kMaxUnits; ++i)
    if (const CUnit* u = g_Units[side][i]; u && visit(*u)) return true;
  return false;
}

bool SideHasKind(int side, int kind) {
  return AnyBuilding(side, [&](const CBuilding& b) { return b.m_Kind == kind; });
}

// No unit of another side than the player's is left that is not dying.
bool EnemiesBeaten() {
  // The unit's own m_Side decides, not the table it is found in. A field without units counts as
  // beaten.
  for (int side = 0; side < kMaxSides; ++side)
    if (AnyUnit(side, [](const CUnit& u) { return u.m_Side != Player() && !u.m_Dying; }))
      return false;
  return true;
}

void RemoveAllUnits(int side) {
  for (int i = 0; i < g_UnitCount[side] && i < kMaxUnits; ++i) RemoveUnit(side, i);
}

// Every building of each side, silenced so that nothing bursts aloud, then every unit.
void ClearField() {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < g_BuildingCount[side] && i < kMaxBuildings; ++i) {
      if (!g_Buildings[side][i]) continue;
      // The flag has to be on the building before RemoveBuilding runs.
      g_Buildings[side][i]->m_Silent = 1;
      RemoveBuilding(side, i);
    }
    RemoveAllUnits(side);
  }
}

CUnit* Advancer(int cellX, int cellY) {
  return CreateUnit(cellX, cellY, Player(), kKindAdvancer, 0);
}

// A finished building with up to three production slots (kind, upgrades allowed); null when
// it could not be created.
CBuilding* Building(int tileX, int tileY, int side, int kind, int kind1 = 0, int allowed1 = 0,
                    int kind2 = 0, int allowed2 = 0, int kind3 = 0, int allowed3 = 0) {
  CBuilding* b = CreateBuilding(tileX, tileY, side, kind, true, 0);
  // Unused parameters pass on as zeros, and the last two of the five pairs are zero for every
  // building made here.
  if (b) b->SetProductionSlots(kind1, allowed1, kind2, allowed2, kind3, allowed3, 0, 0, 0, 0);
  return b;
}

// An enemy Light Panzer; a heading of 0..31 turns its body that way, -1 leaves it.
void EnemyPanzer(int cellX, int cellY, int heading = -1) {
  CUnit* unit = CreateUnit(cellX, cellY, 1, kKindLightPanzer, 0);
  // Current and desired heading are set together, so the body has no turn left to make.
  if (unit && unit->m_Chassis && heading >= 0)
    unit->m_Chassis->m_Heading = unit->m_Chassis->m_DesiredHeading = heading;
}

// Takes map coordinates at 32 to a cell: step 5 puts the Advancer on cell (9, 46) and centres on
// (288, 1472), which is 9 * 32 and 46 * 32.
void View(int x, int y) {
  g_Map.CentreOn(x, y, Player());
}

// The set-up of a step presented by the arrow's click; false for a step without one.
bool SetUpStep(int step) {
  switch (step) {
    case 5:
      Advancer(9, 46);
      View(288, 1472);
      return true;
    case 7:
      // Only units go here. The buildings stay, unlike in the later set-ups that use ClearField.
      for (int side = 0; side < kMaxSides; ++side) RemoveAllUnits(side);
      // The factory starts with side 2, while the rule of step 7 waits for a building other than a
      // Headquarters in the table of side 0.
      Building(8, 8, 2, kKindLightFactory, kKindLightPanzer, 0, kKindLightArtillery, 0);
      Advancer(5, 9);
      View(256, 256);
      return true;
    case 10:
      ClearField();
      Advancer(44, 39);
      // The factory starts damaged, at 400 of 1000 hit points for example, because step 10 waits
      // until a Light Factory of side 0 is back at its maximum.
      if (CBuilding* factory = Building(46, 39, Player(), kKindLightFactory, kKindLightPanzer, 0,
                                        kKindLightArtillery, 0))
        factory->m_HitPoints = factory->m_MaxHitPoints / 2 - 100;
      View(1472, 1280);
      return true;
    case 12:
      ClearField();
      Advancer(40, 6);
      EnemyPanzer(39, 8, 6);
      EnemyPanzer(40, 9, 8);
      Building(44, 5, Player(), kKindGoldMine, kKindGoldInflux1, 0, kKindGoldInflux2, 0,
               kKindGoldInflux3, 0);
      View(1472, 160);
      // Step 12 passes at 200 credits, so 80 more have to come in.
      g_Credits[Player()] = 120;
      return true;
    case 15:
      ClearField();
      g_Credits[0] = g_Credits[1] = 0;
      // The field made here serves steps 15 to 17: first a strike has to be ready, then strike
      // mode switched on, then the four Panzers beaten.
      Building(22, 51, Player(), kKindAirNavigator, kKindFighterAssault, 0);
      Advancer(27, 53);
      EnemyPanzer(31, 55);
      EnemyPanzer(32, 55);
      EnemyPanzer(31, 57);
      EnemyPanzer(32, 57);
      View(832, 1696);
      return true;
    case 19:
      ClearField();
      // Step 21 passes at 500, so 100 more are needed after this start.
      g_Research[Player()] = 400;
      Building(12, 13, 2, kKindResearchLab, kKindResearchInflux1, 0, kKindResearchInflux2, 0);
      // The one upgrade allowed in the first slot is what step 22 waits for in m_Slots[0].
      Building(6, 6, Player(), kKindMediumFactory, kKindLightPanzer, 1);
      Advancer(5, 9);
      View(256, 256);
      return true;
    case 24: {
      ClearField();
      g_Research[0] = g_Research[1] = g_Research[2] = 0;
      CUnit* advancer = Advancer(41, 17);
      CBuilding* hq = Building(41, 17, Player(), kKindHeadquarters);
      // The Headquarters knows its Advancer by id, so the link is made only when both could be
      // created.
      if (hq && advancer) hq->m_AdvancerId = advancer->m_Id;
      // The enemy Headquarters starts just above half strength, at 510 of 1000 hit points for
      // example. Its disappearance from the table of side 1 ends steps 24 and 25.
      if (CBuilding* enemy = Building(56, 18, 1, kKindHeadquarters))
        enemy->m_HitPoints = enemy->m_MaxHitPoints / 2 + 10;
      Building(49, 20, 2, kKindLightFactory, kKindLightPanzer, 0, kKindLightArtillery, 0);
      Building(56, 12, 2, kKindLightFactory, kKindLightPanzer, 0, kKindLightArtillery, 0);
      View(1600, 576);
      // Cleared last, so that a replacement noted before this step cannot move step 24 on to 25.
      g_AdvancerReplaced = 0;
      return true;
    }
    default:
      return false;
  }
}

// The advance test of the step: the step that follows, or the step itself while it waits.
int AdvanceStep(int step) {
  const CControl& control = Control();
  switch (step) {
    case 2:
      return control.m_RightDown ? 3 : step;
    case 3: {
      constexpr int kKeys[] = {platform::DIK_UP, platform::DIK_DOWN, platform::DIK_LEFT,
                               platform::DIK_RIGHT};
      // Each key leaves its flag set over later frames, so the four can be pressed in any order
      // and need not be held together. UpdateTutorial clears the flags when the step changes.
      for (int i = 0; i < 4; ++i)
        if (control.m_Keys[kKeys[i]] == kKeyPressed) SetTutorialFlag(i);
      return AllTutorialFlagsSet(4) ? 4 : step;
    }
    case 5: {
      const bool selected = AnyUnit(Player(), [](const CUnit& u) {
        return u.m_Type == kKindAdvancer && u.m_Selected[Player()];
      });
      // All four must hold in the same frame: the release counts only with the Advancer selected
      // and the move cursor showing, and not when it ends a selection box.
      return selected && control.m_CursorType == kCursorMove && control.m_LeftReleased &&
                     !control.m_SelectionBoxActive
                 ? 6
                 : step;
    }
    case 7:
      return AnyBuilding(0, [](const CBuilding& b) { return b.m_Kind != kKindHeadquarters; })
                 ? 8
                 : step;
    case 8:
      // One unit of another kind than the Advancer is enough, whatever that kind is.
      return AnyUnit(Player(), [](const CUnit& u) { return u.m_Type != kKindAdvancer; }) ? 9 : step;
    case 9:
      return AnyBuilding(
                 0,
                 [](const CBuilding& b) { return b.m_Kind != kKindHeadquarters && b.m_Level >= 2; })
                 ? 10
                 : step;
    case 10:
      return AnyBuilding(0,
                         [](const CBuilding& b) {
                           return b.m_Kind == kKindLightFactory &&
                                  b.m_HitPoints >= b.m_MaxHitPoints;
                         })
                 ? 11
                 : step;
    case 12:
      return g_Credits[Player()] >= 200 ? 13 : step;
    case 13:
      return EnemiesBeaten() ? 14 : step;
    case 15:
      return SideHasKind(0, kKindAirNavigator) && Panel().GetStrikeCount(kKindFighterAssault) >= 1
                 ? 16
                 : step;
    case 16:
      return control.m_StrikeMode ? 17 : step;
    case 17:
      if (!EnemiesBeaten()) return step;
      // Done only on the way out of the step, so strikes stay available while enemies are left.
      Panel().ClearStrikes();
      return 18;
    case 20:
      return AnyBuilding(0,
                         [](const CBuilding& b) {
                           return b.m_Kind == kKindResearchLab && b.m_Side == Player();
                         })
                 ? 21
                 : step;
    case 21:
      return g_Research[Player()] >= 500 ? 22 : step;
    case 22:
      return AnyBuilding(0,
                         [](const CBuilding& b) {
                           return b.m_Kind == kKindMediumFactory && b.m_Side == Player() &&
                                  b.m_Slots[0].m_UpgradesDone == 1;
                         })
                 ? 23
                 : step;
    case 24:
      // Losing the Advancer and the enemy Headquarters in one frame skips step 25.
      if (g_AdvancerReplaced == 1) step = 25;
      // Step 24 stays while the enemy Headquarters stands, becomes 25 once the Advancer was
      // replaced, and goes to 26 when that Headquarters is gone.
      return SideHasKind(1, kKindHeadquarters) ? step : 26;
    case 25:
      return SideHasKind(1, kKindHeadquarters) ? step : 26;
    case kLastStep:
      // The main menu ends the tutorial: the step becomes -1.
      SetGameState(kStateMainMenu);
      // Read again after SetGameState, so that the caller stores the new value and does not put 27
      // back.
      return g_TutorialStep;
    default:
      // Steps 0, 1, 4, 6, 11, 14, 18, 19 (after its set-up), 23 and 26 pass at once.
      return step + 1;
  }
}

void InitTutorial(CPanel2& panel) {
  // A path that does not exist silences any speech still playing.
  g_Audio.PlaySpeech("data\\nonexisting.wav");
  // A countdown of 0 falls below zero on the first tick, so the first frame change comes at once.
  g_TutorialIconFrame = g_TutorialIconCountdown = 0;
  g_TutorialArrowFrame = g_TutorialArrowCountdown = 0;
  // The table has 40 entries but only 1..27 have a text. The others become empty strings, which
  // also keeps the null of step 0 out of CString.
  for (int step = 0; step < kTutorialTextCount; ++step)
    g_TutorialTexts[step] = step >= 1 && step <= kLastStep ? kStepTexts[step] : "";
  g_TutorialStepEntered = 0;
  CPanel2Button& arrow = panel.m_TutorialArrow;
  arrow.SetHitRect(-21, -19, 21, 19);
  arrow.SetPos(301, -45);
  arrow.m_AnchorBottom = 1;
  const SpriteFrame* frame = SpriteSetFrame(kTutorialSprites, kArrowFrame);
  // All three looks start as the same frame. Animate replaces the hover sprite on every call.
  arrow.SetSprites(frame, frame, frame);
  arrow.m_ClickSound = kSfxArrowClick;
  panel.m_TutorialArrowShown = 0;
  for (CString& line : g_TutorialBoxLines) line.Empty();
}

// One frame step each tick: the icon every 6 ticks, the arrow's hover every 4.
void Animate(CPanel2Button& arrow) {
  // Runs once for each game tick of this frame: a frame with three ticks counts down three times,
  // one without ticks leaves the animation still. A delay of 5 gives 6 ticks, since the countdown
  // has to pass 0 and reach -1.
  for (int i = 0; i < g_StepsThisFrame; ++i) {
    if (--g_TutorialIconCountdown < 0) {
      g_TutorialIconCountdown = kIconDelay;
      g_TutorialIconFrame = (g_TutorialIconFrame + 1) % kAnimationFrames;
    }
    if (--g_TutorialArrowCountdown < 0) {
      g_TutorialArrowCountdown = kArrowDelay;
      g_TutorialArrowFrame = (g_TutorialArrowFrame + 1) % kAnimationFrames;
    }
  }
  // Away from the arrow its animation is held at the first frame, so each new hover starts from
  // there.
  if (Control().m_HoveredButton != kPanelButtonTutorialArrow) g_TutorialArrowFrame = 0;
  arrow.m_Hover = SpriteSetFrame(kTutorialSprites, kArrowFrame + g_TutorialArrowFrame);
}

// Speech, text and the arrow's slide along the top of the box.
void PresentStep(int step, CPanel2Button& arrow) {
  char path[40];
  // The file number has two digits: step 7 plays 07.wav, step 12 plays 12.wav. The longest path
  // takes 28 bytes with its terminator.
  std::snprintf(path, sizeof path,
                step < 10 ? "data\\sounds\\Tutorial\\0%d.wav" : "data\\sounds\\Tutorial\\%d.wav",
                step);
  g_Audio.PlaySpeech(path);
  // Must come before the lines below, which use the line count and box width it sets.
  WrapTutorialText(step);
  // Four wrapped lines give a count of 3 and y = -50, about the middle of the box, which reaches
  // from 97 to 5 pixels above the screen's bottom.
  const int y = -20 - 10 * g_TutorialLineCount;
  // Starts left of the screen. With a widest line of 300 the box width is 350 and the target 380,
  // just right of the box's edge at 358. The slide waits until the arrow is shown, as
  // UpdateTutorial ticks it only then.
  arrow.SetPos(-80, y);
  arrow.m_TargetX = g_TutorialBoxWidth + 30;
  arrow.m_TargetY = y;
  arrow.m_SlideSpeed = kArrowSlideSpeed;
}

}  // namespace

// Each step goes through the same cycle. When a rule passes, the number changes at once and the
// arrow appears, but the new step is presented and set up only after the click. From then on its
// rule is tested on each call until it passes.
void CGameFrame::UpdateTutorial() {
  CPanel2& panel = Panel();
  CPanel2Button& arrow = panel.m_TutorialArrow;
  if (g_TutorialStep == 0) InitTutorial(panel);
  // Comes before the early return below, so the icon keeps moving while the arrow waits for its
  // click.
  Animate(arrow);

  // While the arrow is shown nothing else happens until it is clicked.
  if (panel.m_TutorialArrowShown) {
    arrow.Tick();
    const CControl& control = Control();
    if (control.m_HoveredButton != kPanelButtonTutorialArrow || !control.m_LeftReleased) return;
    arrow.Press(kArrowPressTicks);
    panel.m_TutorialArrowShown = 0;
  }

  // Kept because AdvanceStep may change the global. Comparing the two below tells whether the step
  // has passed.
  const int step = g_TutorialStep;
  if (g_TutorialStepEntered) PresentStep(step, arrow);
  // A step without a set-up is tested in the very call that presents it. Step 4, for example,
  // shows its text and brings up the arrow for step 5 at once.
  if (!g_TutorialStepEntered || !SetUpStep(step)) g_TutorialStep = AdvanceStep(step);

  if (g_TutorialStep != step) {
    // The next step must not inherit flags collected by this one.
    ClearTutorialFlags();
    g_TutorialStepEntered = 1;
    // Steps 1 and 17 need no click: with the arrow hidden, the next call presents them directly.
    if (g_TutorialStep != 1 && g_TutorialStep != 17) {
      panel.m_TutorialArrowShown = 1;
      g_Audio.PlaySfx(kSfxArrowShown, -1, -1, false, false);
    }
  } else {
    // Without this the speech would restart and the set-up run again on every call while the step
    // waits.
    g_TutorialStepEntered = 0;
  }
  // Leaving play hides the arrow again, also the one raised a few lines above when the last step
  // goes to the main menu.
  if (GetGameState() != kStatePlay) panel.m_TutorialArrowShown = 0;
}

bool AllTutorialFlagsSet(int n) {
  // A count above 12 is cut to the table's size, and a count of 0 gives true.
  for (int i = 0; i < n && i < kTutorialFlagCount; ++i)
    if (!g_TutorialFlags[i]) return false;
  return true;
}

void ClearTutorialFlags() {
  std::memset(g_TutorialFlags, 0, sizeof g_TutorialFlags);
}

void SetTutorialFlag(int i) {
  // An index outside the table is ignored.
  if (i >= 0 && i < kTutorialFlagCount) g_TutorialFlags[i] = 1;
}
