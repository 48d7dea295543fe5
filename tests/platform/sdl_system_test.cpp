// The SDL system service without a display: SDL's invisible drivers count as none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system/system_sdl.h"

namespace {

// A display name that points at no server, as on a machine without a desktop.
void NoDisplay() {
  ::setenv("DISPLAY", ":191", 1);
  ::unsetenv("WAYLAND_DISPLAY");
}

TEST(SdlSystemTest, WithoutADisplayTheInvisibleDriversAreRefused) {
  NoDisplay();
  ::unsetenv("SDL_VIDEODRIVER");
  testing::internal::CaptureStderr();
  platform::SdlSystem system;
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(system.HasDisplay());
  EXPECT_NE(err.find("korvanth: no display\n"), std::string::npos) << err;
  EXPECT_EQ(system.CreateMainWindow({}), 0u);
}

TEST(SdlSystemTest, AnInvisibleDriverThePlayerChoseIsKept) {
  NoDisplay();
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  testing::internal::CaptureStderr();
  platform::SdlSystem system;
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(system.HasDisplay());
  EXPECT_EQ(err.find("no display"), std::string::npos) << err;
}

}  // namespace
