#include "mkdata/frontend_data.h"

#include <cstdio>
#include <stdexcept>

#include "mkdata/data_folder.h"
#include "mkdata/font_sprites.h"
#include "mkdata/picture_writer.h"
#include "mkdata/sprite_writer.h"
#include "mkdata/video_writer.h"

namespace mkdata {
namespace {

// The middle of the 640 x 480 screen, used as the common draw point of the frames that belong to a
// fixed place.
constexpr int kCentreX = 320, kCentreY = 240;
constexpr uint16_t kBlue = 0x001F, kGreen = 0x07E0, kRed = 0xF800, kYellow = 0xFFE0,
                   kWhite = 0xFFFF, kGrey = 0x8410, kDarkGrey = 0x2104, kCyan = 0x07FF;

// A solid frame that shows at the rectangle when drawn with its hot spot at (cx, cy).
SpriteFrameDesc Placed(const ScreenRect& r, uint16_t colour, int cx = kCentreX, int cy = kCentreY) {
  // The hot spot is relative to the frame's corner and may lie outside it. A rectangle at (240,
  // 110) gets (80, 130); drawn at (320, 240), its corner lands on (240, 110) again. One at x 500
  // gets -180.
  return SolidFrame(r.width, r.height, cx - r.left, cy - r.top, colour);
}

// Labels are dark on light buttons and light on dark ones.
uint16_t InkFor(uint16_t colour) {
  // Luminance in tenths, red and blue scaled to green's six bits.
  const int light = 6 * (colour >> 11) + 6 * ((colour >> 5) & 0x3F) + 2 * (colour & 0x1F);
  // White reaches 626, so the limit lies a little below the middle: kGrey gives 320 and takes
  // black ink, pure red gives 186 and takes white.
  return light >= 300 ? 0x0000 : kWhite;
}

// A button: a solid frame placed as Placed, with a short label in its middle so that a player
// can tell the buttons apart.
SpriteFrameDesc Button(const ScreenRect& r, uint16_t colour, const char* label) {
  // At scale 2 a label of n characters is 8n - 2 pixels wide: CAMPAIGN takes 62. A label wider
  // than its frame is cut at both ends.
  const uint16_t ink = InkFor(colour);
  return FrameFromPicture(
      r.width, r.height, kCentreX - r.left, kCentreY - r.top, true, [&](int x, int y) {
        return static_cast<int>(LabelInk(label, 2, r.width, r.height, x, y) ? ink : colour);
      });
}

// A frame with a one-pixel border of `edge` around `fill`, and a label where one is given.
SpriteFrameDesc Framed(const ScreenRect& r, uint16_t fill, uint16_t edge, const char* label = "") {
  // The ink is chosen against the fill, as the label does not reach over the border. The empty
  // default label yields no ink at all.
  const uint16_t ink = InkFor(fill);
  return FrameFromPicture(
      r.width, r.height, kCentreX - r.left, kCentreY - r.top, true, [&](int x, int y) {
        const bool border = x == 0 || y == 0 || x == r.width - 1 || y == r.height - 1;
        if (border) return static_cast<int>(edge);
        return static_cast<int>(LabelInk(label, 2, r.width, r.height, x, y) ? ink : fill);
      });
}

ScreenRect Inset(const ScreenRect& r, int by) {
  // The centre stays where it was, so an inset frame drawn over the full one leaves an even rim.
  // The sides must be longer than twice the inset, which is not checked here.
  return ScreenRect{r.left + by, r.top + by, r.width - 2 * by, r.height - 2 * by};
}

bool WriteSprites(DataFolder& folder, const char* name, const std::vector<SpriteFrameDesc>& frames,
                  std::string* error) {
  // The name may hold backslashes for subfolders; they are split into host folders, which are
  // created on the way.
  return folder.WriteFile(std::string("data\\") + name + ".tsp", SpriteFileBytes(frames), error);
}

// The rectangle is in screen pixels. The text is only pointed to, so it has to outlive the
// picture's drawing; the callers use literals.
struct PictureLabel {
  ScreenRect rect;
  const char* text;
};

// A picture of one ground colour with a lighter frame and a band, so screens can be told apart,
// and white labels where a screen's buttons show only while hovered.
bool WritePicture(DataFolder& folder, const char* name, uint32_t ground, std::string* error,
                  const std::vector<PictureLabel>& labels = {}) {
  const Bytes jpeg = EncodeJpeg(
      640, 480, 3,
      [&](int x, int y) -> uint32_t {
        // The order of the tests is the order of the layers: the frame covers labels, labels cover
        // the band, the band covers the ground.
        if (x < 4 || y < 4 || x >= 636 || y >= 476) return 0xA0A0A0;
        for (const PictureLabel& l : labels)
          if (LabelInk(l.text, 2, l.rect.width, l.rect.height, x - l.rect.left, y - l.rect.top))
            return 0xFFFFFF;
        // The sum brightens each channel by 0x20 and would carry into the next one from 0xE0
        // upwards. The grounds in the table go up to 0x60.
        if (y >= 236 && y < 244) return ground + 0x202020;
        return ground;
      },
      error);
  // An empty result is the sign of failure, and the encoder was given the error string to fill.
  if (jpeg.empty()) return false;
  return folder.WriteFile(std::string("data\\pictures\\") + name, PictureFileBytes(jpeg), error);
}

bool WritePictures(DataFolder& folder, std::string* error) {
  struct Picture {
    const char* name;
    uint32_t ground;
  };
  static const Picture kPictures[] = {
      {"QW.srf", 0x101060},       {"QV.srf", 0x106010},        {"presents.srf", 0x601010},
      {"nazov.srf", 0x404000},    {"MainMenu.srf", 0x102030},  {"Options.srf", 0x203010},
      {"briefing.srf", 0x081830}, {"statistic.srf", 0x301020}, {"credits.srf", 0x181818},
      {"network.srf", 0x300818},  {"network2.srf", 0x183008},  {"load.srf", 0x102018},
  };
  // The options screen shows its OK and cancel buttons only while hovered.
  const std::vector<PictureLabel> options = {{OptionsOkRect(), "OK"},
                                             {OptionsCancelRect(), "CANCEL"}};
  // Pictures already written stay on disk when a later one fails.
  for (const Picture& p : kPictures)
    if (!WritePicture(folder, p.name, p.ground, error,
                      std::string(p.name) == "Options.srf" ? options : std::vector<PictureLabel>{}))
      return false;
  return true;
}

bool WriteMainMenu(DataFolder& folder, std::string* error) {
  static const char* const kLabels[6] = {"CAMPAIGN", "LOAD",    "TUTORIAL",
                                         "NETWORK",  "OPTIONS", "QUIT"};
  // Three runs of six frames, so item i in state s is frame 6 * s + i: the yellow TUTORIAL button,
  // item 2 in state 2, is frame 14.
  std::vector<SpriteFrameDesc> buttons;
  for (int i = 0; i < 6; ++i) buttons.push_back(Button(MainMenuItemRect(i), kDarkGrey, kLabels[i]));
  for (int i = 0; i < 6; ++i)
    buttons.push_back(Button(Inset(MainMenuItemRect(i), 4), kGrey, kLabels[i]));
  for (int i = 0; i < 6; ++i)
    buttons.push_back(Button(Inset(MainMenuItemRect(i), 4), kYellow, kLabels[i]));
  const ScreenRect credits = MainMenuCreditsRect();
  // Here the states are single frames in the order base, cyan, grey and white, the last one inset
  // further than the others.
  std::vector<SpriteFrameDesc> area = {
      Button(credits, kDarkGrey, "CREDITS"), Button(Inset(credits, 3), kCyan, "CREDITS"),
      Button(Inset(credits, 3), kGrey, "CREDITS"), Button(Inset(credits, 8), kWhite, "CREDITS")};
  // The missile's light: 14 frames of a glow that grows and fades.
  std::vector<SpriteFrameDesc> lights;
  for (int i = 0; i < 14; ++i) {
    // The radius runs 2 to 8 over the first seven frames and back from 8 to 2 over the others. The
    // colour follows it, from 0x4208 at radius 2 to 0x738E at 8.
    const int r = 2 + (i < 7 ? i : 13 - i);
    lights.push_back(FrameFromPicture(2 * r + 1, 2 * r + 1, r, r, true, [r](int x, int y) {
      const int dx = x - r, dy = y - r;
      return dx * dx + dy * dy <= r * r ? static_cast<int>(0x4208 + 0x0841 * (r - 2))
                                        : kTransparent;
    }));
  }
  return WriteSprites(folder, "sprites2\\menu\\001_buttons", buttons, error) &&
         WriteSprites(folder, "sprites2\\menu\\credits", area, error) &&
         WriteSprites(folder, "sprites2\\menu\\001_lights", lights, error);
}

// The escape menu's package set "menu\ingame": the panel, six items, cancel and yes.
void AddEscapeMenu(DataFolder& folder) {
  // The panel must enclose the escape rectangles, since its labels are drawn at their places: the
  // items end at y 336, the yes and cancel row at 394, the panel at 410.
  const ScreenRect panel{200, 80, 240, 330};
  static const char* const kLabels[6] = {"RESUME",  "LOAD",    "SAVE",
                                         "OPTIONS", "RESTART", "MAIN MENU"};
  // The panel shows every item's label; an item's own frame shows over it when hovered.
  SpriteFrameDesc panelFrame =
      FrameFromPicture(panel.width, panel.height, kCentreX - panel.left, kCentreY - panel.top, true,
                       [&](int x, int y) {
                         if (x == 0 || y == 0 || x == panel.width - 1 || y == panel.height - 1)
                           return int{kGrey};
                         for (int i = 0; i < 6; ++i) {
                           // LabelInk wants coordinates within the item, so the panel pixel goes
                           // to the screen and back: (20, 12) in the panel is (220, 92) on the
                           // screen, the corner of item 0.
                           const ScreenRect r = EscapeItemRect(i);
                           if (LabelInk(kLabels[i], 2, r.width, r.height, panel.left + x - r.left,
                                        panel.top + y - r.top))
                             return int{kWhite};
                         }
                         return int{kDarkGrey};
                       });
  // Frame 0 is the panel, 1 to 6 are the items, 7 and 8 cancel, 9 and 10 yes, each of these two in
  // its plain colour first and yellow second.
  std::vector<SpriteFrameDesc> frames = {panelFrame};
  for (int i = 0; i < 6; ++i)
    frames.push_back(Framed(EscapeItemRect(i), kGrey, kYellow, kLabels[i]));
  frames.push_back(Button(EscapeCancelRect(), kRed, "CANCEL"));
  frames.push_back(Button(EscapeCancelRect(), kYellow, "CANCEL"));
  frames.push_back(Button(EscapeYesRect(), kGreen, "YES"));
  frames.push_back(Button(EscapeYesRect(), kYellow, "YES"));
  Bytes file = SpriteFileBytes(frames);
  folder.sprites.Add("menu\\ingame.ps6", std::move(file));
  // The pause sign.
  folder.sprites.Add("extras\\pause.ps6", SpriteFileBytes({SolidFrame(120, 40, 60, 20, kYellow)}));
}

bool WriteOptions(DataFolder& folder, std::string* error) {
  // The places in this file: 0 cancel, 1 OK, 2 to 9 the toggle marks, 10 to 12 the size bars, 13
  // to 26 the grey steppers, 27 to 40 the yellow ones, 41 to 51 the toggle boxes. A frame put in
  // between shifts all later ones.
  std::vector<SpriteFrameDesc> frames;
  frames.push_back(Button(OptionsCancelRect(), kRed, "CANCEL"));
  frames.push_back(Button(OptionsOkRect(), kGreen, "OK"));
  // A box of 30 x 24 leaves a mark of 20 x 14, so the box's edge stays visible around it.
  for (int i = 0; i < 8; ++i) frames.push_back(Placed(Inset(OptionsToggleRect(i), 5), kGreen));
  // The screen sizes: a bar that grows with the size, beside the size steppers.
  for (int i = 0; i < 3; ++i) {
    // Stepper 12 is the down arrow of the screen size, at x 130. The bars start at 160 and are 40,
    // 70 and 100 wide, so the longest ends at 260, just where the up arrow begins.
    const ScreenRect down = OptionsStepperRect(12);
    frames.push_back(Placed(ScreenRect{down.left + 30, down.top + 4, 40 + 30 * i, 12}, kCyan));
  }
  for (int i = 0; i < 14; ++i) frames.push_back(Placed(OptionsStepperRect(i), kGrey));
  for (int i = 0; i < 14; ++i) frames.push_back(Placed(OptionsStepperRect(i), kYellow));
  for (int i = 0; i < 11; ++i) frames.push_back(Framed(OptionsToggleRect(i), kDarkGrey, kWhite));
  // Digits 0-9: a column of bars, one per unit, so a number can be read off the screen.
  std::vector<SpriteFrameDesc> digits;
  for (int d = 0; d < 10; ++d)
    digits.push_back(FrameFromPicture(10, 16, 5, 8, true, [d](int x, int y) {
      // The clear columns keep neighbouring digits apart. Digit d lights its top d + 1 rows: one
      // for 0, ten of the 16 for 9.
      if (x == 0 || x == 9) return kTransparent;
      return y < 1 + d ? static_cast<int>(kWhite) : static_cast<int>(kDarkGrey);
    }));
  return WriteSprites(folder, "sprites2\\menu\\options", frames, error) &&
         WriteSprites(folder, "sprites2\\menu\\options_numbers", digits, error);
}

// The load and save screen: back, load, the save-mode decoration, save and save hovered, the
// selection bar of a slot row.
bool WriteLoadScreen(DataFolder& folder, std::string* error) {
  // One frame serves all rows. Its hot spot comes out as (-1, -1), so drawing it at (21, 84 + 32 *
  // slot) covers exactly LoadSlotRect(slot).
  const ScreenRect slot0 = LoadSlotRect(0);
  const std::vector<SpriteFrameDesc> frames = {
      Placed(LoadBackRect(), kRed), Placed(LoadActionRect(), kGreen),
      Framed(ScreenRect{446, 254, 168, 128}, kDarkGrey, kGrey), Placed(LoadActionRect(), 0x03E0),
      Placed(LoadActionRect(), kYellow),
      // Drawn with its hot spot at (21, 84 + 32 x slot).
      Placed(ScreenRect{slot0.left, slot0.top, slot0.width, slot0.height}, kCyan, 21, 84)};
  return WriteSprites(folder, "sprites2\\menu\\loadsave_b", frames, error);
}

bool WriteBriefing(DataFolder& folder, std::string* error) {
  std::vector<SpriteFrameDesc> blue, red, points;
  // Territories count from 1 but frames from 0, so territory t is frame t - 1 in the blue, red and
  // points files alike.
  for (int t = 1; t <= 22; ++t) {
    const ScreenRect r = TerritoryRect(t);
    blue.push_back(Framed(r, kBlue, kWhite));
    red.push_back(Framed(r, kRed, kWhite));
    points.push_back(Placed(ScreenRect{r.CentreX() - 3, r.CentreY() - 3, 7, 7}, kYellow));
  }
  // The marker: a ring that widens over 40 frames, centred on its hot spot.
  std::vector<SpriteFrameDesc> marker;
  for (int i = 0; i < 40; ++i) {
    // The integer division holds each radius for two frames: 4, 4, 5, 5 and so on up to 23, which
    // makes the last frames 47 pixels wide.
    const int r = 4 + i / 2;
    marker.push_back(FrameFromPicture(2 * r + 1, 2 * r + 1, r, r, true, [r](int x, int y) {
      // Comparing squares avoids a root; the ring is made of the pixels between r - 2 and r from
      // the centre.
      const int d2 = (x - r) * (x - r) + (y - r) * (y - r);
      return d2 <= r * r && d2 >= (r - 2) * (r - 2) ? static_cast<int>(0x0410) : kTransparent;
    }));
  }
  // The dim pair comes first and the bright pair second, so the bright form of a button is two
  // frames after its dim one.
  std::vector<SpriteFrameDesc> buttons = {
      Button(BriefingStartRect(), 0x03E0, "START"), Button(BriefingBackRect(), 0x7800, "BACK"),
      Button(BriefingStartRect(), kGreen, "START"), Button(BriefingBackRect(), kRed, "BACK")};
  return WriteSprites(folder, "sprites2\\menu\\lands_blue", blue, error) &&
         WriteSprites(folder, "sprites2\\menu\\lands_red", red, error) &&
         WriteSprites(folder, "sprites2\\menu\\lands_points", points, error) &&
         WriteSprites(folder, "sprites2\\menu\\briefing", marker, error) &&
         WriteSprites(folder, "sprites2\\menu\\lands_buttons", buttons, error);
}

// Unlike the placed frames, these have the hot spot in their own middle, so the place they are
// drawn at is the centre of the shape.
bool WriteOtherScreens(DataFolder& folder, std::string* error) {
  // Statistics: a one-pixel bar step per side.
  const std::vector<SpriteFrameDesc> bars = {
      SolidFrame(kStatisticBarWidth, 1, kStatisticBarWidth / 2, 0, kBlue),
      SolidFrame(kStatisticBarWidth, 1, kStatisticBarWidth / 2, 0, kGreen)};
  // Mission end: complete and failed.
  const std::vector<SpriteFrameDesc> winLoose = {SolidFrame(300, 80, 150, 40, kGreen),
                                                 SolidFrame(300, 80, 150, 40, kRed)};
  // Credits: two bars that scroll with the text.
  const std::vector<SpriteFrameDesc> credits = {SolidFrame(400, 6, 200, 3, kYellow),
                                                SolidFrame(400, 6, 200, 3, kCyan)};
  return WriteSprites(folder, "sprites2\\menu\\statistic", bars, error) &&
         WriteSprites(folder, "sprites2\\extras\\WinLoose", winLoose, error) &&
         WriteSprites(folder, "sprites2\\menu\\creditsB", credits, error);
}

bool WriteNetworkScreen(DataFolder& folder, std::string* error) {
  std::vector<SpriteFrameDesc> arrows;
  // The yellow form of arrow i is frame i + 28, which holds only while both loops run over the
  // same count.
  for (int i = 0; i < 28; ++i) arrows.push_back(Placed(NetworkArrowRect(i), kGrey));
  for (int i = 0; i < 28; ++i) arrows.push_back(Placed(NetworkArrowRect(i), kYellow));
  std::vector<SpriteFrameDesc> switches;
  for (int i = 0; i < 10; ++i) switches.push_back(Placed(NetworkSwitchRect(i), kCyan));
  // These two are no click targets and so have no rectangle function. The white insets leave a rim
  // of two pixels in the side's colour.
  const ScreenRect blue{230, 36, 100, 16}, green{440, 36, 100, 16};
  const std::vector<SpriteFrameDesc> others = {
      Placed(NetworkStartRect(), kGreen),
      Placed(NetworkBackRect(), kRed),
      Placed(blue, kBlue),
      Placed(Inset(blue, 2), kWhite),
      Placed(green, kGreen),
      Placed(Inset(green, 2), kWhite),
      SolidFrame(12, 10, 6, 5, kRed),  // the cross over a switch that is off
  };
  // After the panel each button has two frames, grey then yellow: button k, counted from 0 for OK,
  // has 2k + 1 and 2k + 2.
  const std::vector<SpriteFrameDesc> join = {
      Framed(ScreenRect{100, 60, 440, 300}, kDarkGrey, kGrey),
      Placed(NetworkOkRect(), kGrey),
      Placed(NetworkOkRect(), kYellow),
      Placed(NetworkHostRect(), kGrey),
      Placed(NetworkHostRect(), kYellow),
      Placed(NetworkRefreshRect(), kGrey),
      Placed(NetworkRefreshRect(), kYellow),
      Placed(NetworkJoinRect(), kGrey),
      Placed(NetworkJoinRect(), kYellow),
  };
  return WriteSprites(folder, "sprites2\\menu\\net_arrows", arrows, error) &&
         WriteSprites(folder, "sprites2\\menu\\net_turrets", switches, error) &&
         WriteSprites(folder, "sprites2\\menu\\net_others", others, error) &&
         WriteSprites(folder, "sprites2\\menu\\net_join", join, error);
}

bool WriteClips(DataFolder& folder, std::string* error) {
  std::vector<std::string> names = {"mI", "mO", "mA", "mB"};
  // The zero-padded numbers give m01 to m23, which with the four names above makes 27 clips.
  for (int m = 1; m <= 23; ++m) {
    char name[8];
    std::snprintf(name, sizeof name, "m%02d", m);
    names.push_back(name);
  }
  // Half a second each at 12 frames a second, silent.
  for (const std::string& name : names)
    if (!WriteVideoClip(HostPath(folder.root, "data\\levels\\" + name + ".sgv"), 64, 48, 6, 12,
                        error))
      return false;
  return true;
}

bool WriteClickManifest(DataFolder& folder, std::string* error) {
  ByteWriter out;
  out.Text("# Points a script clicks: name x y (escape menu for a 640 x 480 play screen).\n");
  for (const ClickPoint& p : FrontendClickPoints()) {
    // A line too long for the buffer would be cut together with its newline and run into the next.
    // The longest name now, briefing.territory22, has 20 characters, so there is ample room.
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %d\n", p.name.c_str(), p.x, p.y);
    out.Text(line);
  }
  // This goes into the root itself, beside the data folder.
  return folder.WriteFile("frontend-clicks.txt", out.Take(), error);
}

}  // namespace

ScreenRect MainMenuItemRect(int item) {
  // The pitch of 48 leaves 14 pixels between buttons, and item 5 ends at y 384, above the credits
  // button at 404.
  return ScreenRect{240, 110 + 48 * item, 160, 34};
}
ScreenRect MainMenuCreditsRect() {
  return ScreenRect{20, 404, 120, 40};
}
ScreenRect EscapeItemRect(int item) {
  // Item 5 ends at y 336; a greater pitch soon meets the yes and cancel row at 360.
  return ScreenRect{220, 92 + 42 * item, 200, 34};
}
ScreenRect EscapeYesRect() {
  return ScreenRect{220, 360, 90, 34};
}
ScreenRect EscapeCancelRect() {
  return ScreenRect{330, 360, 90, 34};
}
ScreenRect OptionsToggleRect(int toggle) {
  // Eleven toggles fit above the OK row: the last one ends at y 404.
  return ScreenRect{40, 40 + 34 * toggle, 30, 24};
}
ScreenRect OptionsStepperRect(int stepper) {
  // Pairs on the rows of clouds, three volumes, two scroll speeds and the screen size.
  struct Pair {
    int downX, upX, y;
  };
  static const Pair kPairs[7] = {{215, 275, 40},  {510, 570, 90},  {510, 570, 140}, {510, 570, 190},
                                 {244, 304, 240}, {244, 304, 290}, {130, 260, 340}};
  // An even number is the down arrow, an odd one the up arrow of the same row: 13 is pair 6, up,
  // so (260, 340). The number must be 0 to 13, since the table is read without a check.
  const Pair& p = kPairs[stepper / 2];
  return ScreenRect{stepper % 2 == 0 ? p.downX : p.upX, p.y, 22, 22};
}
ScreenRect OptionsOkRect() {
  return ScreenRect{400, 420, 100, 34};
}
ScreenRect OptionsCancelRect() {
  return ScreenRect{520, 420, 100, 34};
}
ScreenRect LoadSlotRect(int slot) {
  // Between the hover bounds of the row: x 21..423, y 84..108 of row 0 (640 x 480).
  return ScreenRect{22, 85 + 32 * slot, 400, 22};
}
ScreenRect LoadBackRect() {
  return ScreenRect{30, 420, 110, 34};
}
ScreenRect LoadActionRect() {
  return ScreenRect{500, 420, 110, 34};
}
ScreenRect TerritoryRect(int territory) {
  // Six to a row, counted from 1: territory 8 becomes 7, so column 1 of row 1, at (152, 206).
  // Territory 22 is the fourth in the last row and ends at y 392.
  const int i = territory - 1;
  return ScreenRect{64 + 88 * (i % 6), 140 + 66 * (i / 6), 72, 54};
}
ScreenRect BriefingStartRect() {
  return ScreenRect{500, 430, 110, 34};
}
ScreenRect BriefingBackRect() {
  return ScreenRect{30, 430, 110, 34};
}
ScreenRect NetworkOkRect() {
  return ScreenRect{270, 380, 100, 30};
}
ScreenRect NetworkHostRect() {
  return ScreenRect{60, 400, 110, 30};
}
ScreenRect NetworkRefreshRect() {
  return ScreenRect{200, 400, 110, 30};
}
ScreenRect NetworkJoinRect() {
  return ScreenRect{340, 400, 110, 30};
}
ScreenRect NetworkSessionRect(int row) {
  // Height and pitch are equal, so the rows touch and no point between them misses.
  return ScreenRect{350, 100 + 30 * row, 270, 30};
}
ScreenRect NetworkArrowRect(int arrow) {
  // Each value sits between its two arrows: the stocks in one column, credits and research in
  // the next, side 1's half 210 pixels to the right.
  const int side = arrow / 14, pair = arrow % 14 / 2;
  const int x = (pair < 5 ? 265 : 365) + 210 * side;
  const int top = pair < 5 ? 60 + 40 * pair : 60 + 40 * (pair - 5);
  // The two arrows leave 60 pixels between them for the value.
  return ScreenRect{arrow % 2 == 0 ? x - 46 : x + 30, top, 16, 16};
}
ScreenRect NetworkSwitchRect(int sentrySwitch) {
  // Five switches to a side: 7 is side 1, row 2, at (544, 282).
  return ScreenRect{334 + 210 * (sentrySwitch / 5), 250 + 16 * (sentrySwitch % 5), 20, 14};
}
ScreenRect NetworkStartRect() {
  return ScreenRect{500, 420, 110, 34};
}
ScreenRect NetworkBackRect() {
  return ScreenRect{30, 420, 110, 34};
}
ScreenRect NetworkLevelRect(int row) {
  return ScreenRect{12, 16 + 15 * row, 180, 15};
}

const std::vector<ClickPoint>& FrontendClickPoints() {
  // The list is built at the first call and kept, so the returned reference stays valid for later
  // callers.
  static const std::vector<ClickPoint> points = [] {
    std::vector<ClickPoint> p;
    auto add = [&p](const std::string& name, const ScreenRect& r) {
      // Clicking the centre keeps a point inside its target even if the hover bounds differ by a
      // few pixels from the drawn rectangle.
      p.push_back({name, r.CentreX(), r.CentreY()});
    };
    static const char* const kMain[] = {"campaign", "load",    "tutorial",
                                        "network",  "options", "quit"};
    for (int i = 0; i < 6; ++i) add(std::string("mainmenu.") + kMain[i], MainMenuItemRect(i));
    add("mainmenu.credits", MainMenuCreditsRect());
    static const char* const kEscape[] = {"resume",  "load",    "save",
                                          "options", "restart", "mainmenu"};
    for (int i = 0; i < 6; ++i) add(std::string("escape.") + kEscape[i], EscapeItemRect(i));
    add("escape.yes", EscapeYesRect());
    add("escape.cancel", EscapeCancelRect());
    for (int i = 0; i < 11; ++i) add("options.toggle" + std::to_string(i), OptionsToggleRect(i));
    for (int i = 0; i < 14; ++i) add("options.stepper" + std::to_string(i), OptionsStepperRect(i));
    add("options.ok", OptionsOkRect());
    add("options.cancel", OptionsCancelRect());
    for (int i = 0; i < 10; ++i) add("load.slot" + std::to_string(i), LoadSlotRect(i));
    add("load.back", LoadBackRect());
    add("load.action", LoadActionRect());
    // The names keep the numbering from 1 that TerritoryRect expects; the other numbered names
    // count from 0.
    for (int t = 1; t <= 22; ++t) add("briefing.territory" + std::to_string(t), TerritoryRect(t));
    add("briefing.start", BriefingStartRect());
    add("briefing.back", BriefingBackRect());
    add("network.ok", NetworkOkRect());
    add("network.host", NetworkHostRect());
    add("network.refresh", NetworkRefreshRect());
    add("network.join", NetworkJoinRect());
    for (int i = 0; i < 4; ++i) add("network.session" + std::to_string(i), NetworkSessionRect(i));
    for (int i = 0; i < 28; ++i) add("network.arrow" + std::to_string(i), NetworkArrowRect(i));
    for (int i = 0; i < 10; ++i) add("network.switch" + std::to_string(i), NetworkSwitchRect(i));
    add("network.start", NetworkStartRect());
    add("network.back", NetworkBackRect());
    // The rectangle functions for rows set no limit; the number of rows a script can click is
    // fixed by these loops.
    for (int i = 0; i < 8; ++i) add("network.level" + std::to_string(i), NetworkLevelRect(i));
    return p;
  }();
  return points;
}

ClickPoint FrontendClick(const std::string& name) {
  for (const ClickPoint& p : FrontendClickPoints())
    if (p.name == name) return p;
  // An unknown name throws, so a misspelt one cannot pass for a click at some default place.
  throw std::invalid_argument("no click point " + name);
}

bool WriteFrontendStage(DataFolder& folder, std::string* error) {
  // This step only adds to the package and reports no failure, so it stands outside the chain. In
  // the chain the first false skips the remaining writers and leaves that writer's message in
  // error.
  AddEscapeMenu(folder);
  return WritePictures(folder, error) && WriteMainMenu(folder, error) &&
         WriteOptions(folder, error) && WriteLoadScreen(folder, error) &&
         WriteBriefing(folder, error) && WriteOtherScreens(folder, error) &&
         WriteNetworkScreen(folder, error) && WriteClips(folder, error) &&
         WriteClickManifest(folder, error);
}

}  // namespace mkdata
