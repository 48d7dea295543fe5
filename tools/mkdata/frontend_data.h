// The data of the front-end screens: their pictures, the loose sprite files of the menus with
// the geometry of every button and territory, the escape menu's package set, the video clips,
// and a manifest of the points a script clicks ("frontend-clicks.txt" in the folder root).
//
// Menu frames are drawn with their hot spot at the screen centre (320, 240 on the 640 x 480
// front end), so a frame's hot spot is the centre minus the top-left corner where it shows.
// The escape menu is drawn at the centre of the play screen: its points are given for
// 640 x 480 and move by half the size difference on larger screens.
#pragma once

#include <string>
#include <vector>

namespace mkdata {

struct DataFolder;

struct ScreenRect {
  int left, top, width, height;
  int CentreX() const { return left + width / 2; }
  int CentreY() const { return top + height / 2; }
};

// Main menu items 0..5 (campaign, load, tutorial, network, options, quit) and the credits area.
ScreenRect MainMenuItemRect(int item);
ScreenRect MainMenuCreditsRect();
// Escape menu items 0..5 (resume, load, save, options, restart, main menu), yes and cancel,
// for a 640 x 480 screen.
ScreenRect EscapeItemRect(int item);
ScreenRect EscapeYesRect();
ScreenRect EscapeCancelRect();
// Options screen: toggles 0..10, steppers 0..13, OK and cancel.
ScreenRect OptionsToggleRect(int toggle);
ScreenRect OptionsStepperRect(int stepper);
ScreenRect OptionsOkRect();
ScreenRect OptionsCancelRect();
// Load and save screen: slot rows 0..9 (within a row's hover bounds), back and the action
// button (load or save).
ScreenRect LoadSlotRect(int slot);
ScreenRect LoadBackRect();
ScreenRect LoadActionRect();
// Campaign map: territory 1..22, the start and back buttons.
ScreenRect TerritoryRect(int territory);
ScreenRect BriefingStartRect();
ScreenRect BriefingBackRect();
// Network screen: the connection OK, host, refresh and join buttons; session row i; lobby arrow
// 0..27 (side = arrow / 14, pair = arrow % 14 / 2, down arrows even), sentry switch 0..9, start,
// back; level row i of the host's list.
ScreenRect NetworkOkRect();
ScreenRect NetworkHostRect();
ScreenRect NetworkRefreshRect();
ScreenRect NetworkJoinRect();
ScreenRect NetworkSessionRect(int row);
ScreenRect NetworkArrowRect(int arrow);
ScreenRect NetworkSwitchRect(int sentrySwitch);
ScreenRect NetworkStartRect();
ScreenRect NetworkBackRect();
ScreenRect NetworkLevelRect(int row);

struct ClickPoint {
  std::string name;  // "mainmenu.campaign", "options.stepper3", "load.slot2", ...
  int x, y;
};
// Every named point of the manifest, in its order.
const std::vector<ClickPoint>& FrontendClickPoints();
// The point of that name; throws std::invalid_argument for an unknown name.
ClickPoint FrontendClick(const std::string& name);

// The width of a statistics bar step.
constexpr int kStatisticBarWidth = 16;

bool WriteFrontendStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
