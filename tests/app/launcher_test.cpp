#include <gtest/gtest.h>

#include <vector>

#include "app/launcher_dlg.h"
#include "platform/system/system_headless.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;

constexpr char kClick[] = "data\\sounds\\sfx\\cinky2\\tt-click.wav";

class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_HighDetail = 1;
    ASSERT_TRUE(dlg.OnInitDialog());
  }

  // Paints into a buffer whose rows are wider than the client area; the extra pixels must stay.
  std::vector<uint32_t> Paint() {
    std::vector<uint32_t> px(static_cast<size_t>(kPitch) * 230, kSentinel);
    dlg.OnPaint(px.data(), kPitch);
    return px;
  }
  // Sum of the colour channels over a rectangle.
  static long Brightness(const std::vector<uint32_t>& px, int x, int y, int w, int h) {
    long sum = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        const uint32_t p = px[static_cast<size_t>(j) * kPitch + static_cast<size_t>(i)];
        sum += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
      }
    return sum;
  }

  static constexpr int kPitch = 333;
  static constexpr uint32_t kSentinel = 0xAB000000;
  platform::HeadlessSystem sys;
  CLauncherDlg dlg;
};

TEST_F(LauncherTest, SlotsAndHotAreasIncludeBothEdges) {
  EXPECT_EQ(dlg.Hovered(), -1);
  EXPECT_EQ(dlg.SlotSize(CLauncherDlg::kBackground).cx, 320);
  EXPECT_EQ(dlg.SlotSize(CLauncherDlg::kToggle).cx, 260);
  EXPECT_EQ(dlg.SlotSize(CLauncherDlg::kToggle).cy, 38);
  EXPECT_EQ(dlg.SlotSize(CLauncherDlg::kDetailOffHovered).cx, 41);
  EXPECT_EQ(dlg.SlotPosition(CLauncherDlg::kDetailOn).x, 227);
  struct Case {
    int x, y, hovered;
  };
  const Case cases[] = {
      {10, 10, 0},   {91, 76, 5},   {90, 76, 0},   {229, 112, 5}, {150, 112, 6},  // Readme first
      {226, 150, 7}, {240, 160, 7}, {301, 188, 7}, {302, 160, 0}, {150, 189, 8},
      {225, 225, 8}, {226, 225, 0}, {150, 226, 0},
  };
  for (const Case& c : cases) {
    dlg.OnMouseMove(c.x, c.y);
    EXPECT_EQ(dlg.Hovered(), c.hovered) << c.x << "," << c.y;
  }
}

TEST_F(LauncherTest, HoverRepaintsOnceOnChange) {
  dlg.OnMouseMove(10, 10);  // first move: from -1 to none
  EXPECT_EQ(dlg.TakeRepaints(), 1);
  const std::vector<uint32_t> unlit = Paint();
  dlg.OnMouseMove(150, 90);
  EXPECT_EQ(dlg.Hovered(), CLauncherDlg::kPlay);
  EXPECT_EQ(dlg.TakeRepaints(), 1);
  dlg.OnMouseMove(160, 95);
  dlg.OnMouseMove(91, 76);
  EXPECT_EQ(dlg.TakeRepaints(), 0);

  const std::vector<uint32_t> lit = Paint();
  EXPECT_GT(Brightness(lit, 91, 76, 138, 36), Brightness(unlit, 91, 76, 138, 36));
  // Only Play's rectangle changed, and nothing was written past the client width.
  for (int y = 0; y < 230; ++y)
    for (int x = 0; x < kPitch; ++x) {
      const size_t i = static_cast<size_t>(y) * kPitch + static_cast<size_t>(x);
      if (x >= 320) {
        ASSERT_EQ(lit[i], kSentinel) << x << "," << y;
      } else if (x < 91 || x >= 91 + 138 || y < 76 || y >= 76 + 36) {
        ASSERT_EQ(lit[i], unlit[i]) << x << "," << y;
      }
    }
}

TEST_F(LauncherTest, CheckImageShowsTheDetailSetting) {
  dlg.OnMouseMove(10, 10);
  const long on = Brightness(Paint(), 225, 150, 42, 40);
  g_HighDetail = 0;
  const long off = Brightness(Paint(), 225, 150, 42, 40);
  EXPECT_NE(on, off);
  // Under the mouse the toggle and its check image light up.
  dlg.OnMouseMove(100, 160);
  const std::vector<uint32_t> hovered = Paint();
  dlg.OnMouseMove(10, 10);
  const std::vector<uint32_t> plain = Paint();
  EXPECT_GT(Brightness(hovered, 41, 150, 185, 38), Brightness(plain, 41, 150, 185, 38));
  EXPECT_GT(Brightness(hovered, 225, 151, 41, 39), Brightness(plain, 225, 151, 41, 39));
}

// The toggle is copied in its widened size, 260 x 38, past its 185 x 40 image: beyond the image
// the copy is black, and the image's last two rows stay under it.
TEST_F(LauncherTest, TheHoveredToggleIsCopiedInItsWidenedSize) {
  dlg.OnMouseMove(10, 10);
  const std::vector<uint32_t> plain = Paint();
  dlg.OnMouseMove(100, 160);
  const std::vector<uint32_t> hovered = Paint();
  auto at = [](const std::vector<uint32_t>& px, int x, int y) {
    return px[static_cast<size_t>(y) * kPitch + static_cast<size_t>(x)];
  };
  for (int y = 150; y < 188; ++y) {
    EXPECT_EQ(at(hovered, 280, y), 0u) << y;  // right of the check image
    EXPECT_EQ(at(hovered, 300, y), 0u) << y;
    EXPECT_EQ(at(hovered, 301, y), at(plain, 301, y)) << y;
  }
  EXPECT_NE(at(plain, 280, 160), 0u);
  for (int x = 41; x < 302; ++x) EXPECT_EQ(at(hovered, x, 188), at(plain, x, 188)) << x;
}

TEST_F(LauncherTest, ToggleClickOnTheCheckImage) {
  dlg.OnLButtonDown(240, 160);
  EXPECT_EQ(g_HighDetail, 0);
  EXPECT_EQ(dlg.TakeRepaints(), 1);
  EXPECT_FALSE(dlg.Ended());
  dlg.OnLButtonDown(301, 188);  // the far edge of the widened area
  EXPECT_EQ(g_HighDetail, 1);
  EXPECT_EQ(sys.sounds, (std::vector<std::string>{kClick, kClick}));
  dlg.OnLButtonDown(302, 160);
  EXPECT_EQ(g_HighDetail, 1);
  EXPECT_EQ(sys.sounds.size(), 2u);
}

TEST_F(LauncherTest, PlayAndExitEndTheDialog) {
  dlg.OnLButtonDown(150, 90);
  EXPECT_TRUE(dlg.Ended());
  EXPECT_EQ(dlg.Result(), IDOK);
  EXPECT_EQ(sys.sounds, std::vector<std::string>{kClick});

  CLauncherDlg exitDlg;
  ASSERT_TRUE(exitDlg.OnInitDialog());
  const uint32_t before = sys.GetTickCount();
  exitDlg.OnLButtonDown(150, 200);
  EXPECT_EQ(exitDlg.Result(), IDCANCEL);
  EXPECT_EQ(sys.GetTickCount() - before, 100u);  // the click is heard before the end
  EXPECT_EQ(sys.sounds.size(), 2u);
  EXPECT_TRUE(sys.shellOpens.empty());
}

TEST_F(LauncherTest, SharedRowsRunBothActions) {
  dlg.OnLButtonDown(150, 112);  // Play and Readme
  EXPECT_EQ(dlg.Result(), IDOK);
  EXPECT_EQ(sys.shellOpens, std::vector<std::string>{"readme.doc"});
  EXPECT_EQ(sys.sounds.size(), 2u);

  CLauncherDlg other;
  ASSERT_TRUE(other.OnInitDialog());
  other.OnLButtonDown(150, 150);  // Readme and the toggle
  EXPECT_FALSE(other.Ended());
  EXPECT_EQ(sys.shellOpens.size(), 2u);
  EXPECT_EQ(g_HighDetail, 0);
  EXPECT_EQ(sys.sounds.size(), 4u);
}

TEST_F(LauncherTest, RunLauncherReturnsTheDialogResult) {
  EXPECT_EQ(RunLauncher(), IDOK);  // Enter
  sys.onDialog = [](platform::IDialog& d) {
    d.OnMouseMove(150, 200);
    d.OnLButtonDown(150, 200);
    return d.Result();
  };
  EXPECT_EQ(RunLauncher(), IDCANCEL);
  sys.onDialog = [](platform::IDialog& d) {
    d.OnCancel();  // Escape
    return d.Result();
  };
  EXPECT_EQ(RunLauncher(), IDCANCEL);
  // Its window carries the game's name.
  EXPECT_EQ(sys.dialogTitles, (std::vector<std::string>(3, "Korvanth")));
}

}  // namespace
