// Codes shared by the in-game interface and the battlefield that calls it: key states, cursor
// types, the ids the side panel's hit test reports and the announcement events.
#pragma once

#include <cstdint>

// Key states per DirectInput key code.
enum KeyState : uint8_t {
  kKeyUp = 0,
  kKeyPressed = 1,   // pressed this frame
  kKeyHeld = 2,      // down since an earlier frame
  kKeyReleased = 3,  // released this frame
};

// Cursor types: the cursor sprite is type x 8 + animation frame.
enum CursorType : int {
  kCursorArrow = 0,
  kCursorForbidden = 1,
  kCursorSelect = 2,
  kCursorMove = 3,
  kCursorAttack = 4,
  kCursorForcedAttack = 5,
  kCursorRepair = 6,
  kCursorCapture = 7,
  kCursorUpgrade = 8,
  kCursorRallyPoint = 9,
  kCursorStrikeTarget = 10,
  kCursorScrollLeftUp = 11,
  kCursorScrollRightUp = 12,
  kCursorScrollRightDown = 13,
  kCursorScrollLeftDown = 14,
  kCursorScrollDown = 15,
  kCursorScrollLeft = 16,
  kCursorScrollRight = 17,
  kCursorScrollUp = 18,
  kCursorTypeCount = 19,
};

// What the side panel's hit test reports. Besides these: 25..29 a support item (its sentry
// kind), a kind 1..999 the unit icon of a production row, 1000 + kind its upgrade icon.
enum PanelButtonId : int {
  kPanelButtonNone = -1,
  kPanelButtonSupportFirst = 25,  // .. 29, the sentry kinds
  kPanelButtonSupportLast = 29,
  kPanelButtonBomber = 35,  // the air strikes: button id = strike kind + 5
  kPanelButtonCarrier = 36,
  kPanelButtonFighter = 37,
  kPanelButtonTripler = 38,
  kPanelButtonMeteorStorm = 39,
  kPanelButtonMinimap = 115,
  kPanelButtonTutorialArrow = 122,
  kPanelButtonRallyMarker = 123,
  kPanelButtonUpgradeBase = 1000,  // + the row's kind
};

// Events posted to a player's announcements; any other number adds no row.
enum AnnouncementEvent : int {
  kEventBuildingCaptured = 1,
  kEventTurretDestroyed = 2,
  kEventBuildingLost = 3,
  kEventBuildingUpgraded = 4,
  kEventNoSpaceForUnits = 5,
  kEventNewAirstrikeReady = 6,
  kEventNewTurretAvailable = 7,
  kEventNewTechLevel = 8,
  kEventAdvancerDestroyed = 9,
  kEventAdvancerDisengaged = 10,
  kEventCreditsArrived = 11,
  kEventResearchArrived = 12,
  kEventReinforcementsArrived = 13,
  kEvent20MinutesToReinforcement = 14,
  kEvent10MinutesToReinforcement = 15,
  kEvent5MinutesToReinforcement = 16,
  kEvent2MinutesToReinforcement = 17,
  kEventBomberReady = 18,
  kEventCarryAllReady = 19,
  kEventAsteroidReady = 20,
  kEventFighterReady = 21,
  kEventTriplerReady = 22,
  kEventTurretRepaired = 23,
  kEventBuildingRepaired = 24,
  kEventCount = 25,  // one past the last event
};
