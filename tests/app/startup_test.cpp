#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/random.h"
#include "battlefield/map/map_sprites.h"
#include "datafiles/mega_file.h"
#include "display/input/mouse_thread.h"
#include "display/sprite_sets.h"
#include "support/game_harness.h"

namespace {

void Truncate(const char* path, uintmax_t size) {
  std::filesystem::resize_file(path, size);
}

// Each way start-up can fail here, with the box the player sees. No frame may run after it and
// the frame must be shut down (threads stopped, tables released).
TEST(StartupTest, FailuresShowTheirBoxAndEndBeforeAnyFrame) {
  struct Case {
    const char* name;
    std::function<void(harness::GameHarness&)> damage;
    std::string box;
  };
  const std::vector<Case> cases = {
      {"no random table", [](auto&) { std::filesystem::remove("data/generic.file"); },
       "Korvanth: Can't open 'data\\generic.file' file!"},
      {"empty random table", [](auto&) { Truncate("data/generic.file", 0); },
       "Korvanth: Wrong file size 'data\\generic.file' which contains '' ?!?"},
      {"short random table", [](auto&) { Truncate("data/generic.file", 100000); },
       "Korvanth: File corrupted: 'data\\generic.file' "},
      {"component runtime", [](auto& g) { g.sys.coInitializeResult = -2147467259; },
       "Korvanth: Cannot initialize COM library"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_GameState = kStateNone;
    harness::GameHarness game;
    c.damage(game);
    EXPECT_FALSE(game.Start());
    ASSERT_FALSE(game.sys.boxes.empty());
    EXPECT_EQ(game.sys.boxes.back().text, c.box);
    EXPECT_EQ(game.sys.boxes.back().caption, "Error");
    EXPECT_EQ(game.sys.boxes.back().style, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(g_GameState, kStateNone);
    EXPECT_EQ(g_MouseThread, nullptr);
    EXPECT_EQ(g_SharedRandomTable, nullptr);
    EXPECT_EQ(g_theApp.m_pMainWnd, nullptr);
  }
}

// The shared table holds the file's values as they are; the local one the game's generator
// from its first value, the file's value count less ten of them, and both streams start at 0.
TEST(StartupTest, StartUpFillsTheSharedTableFromTheFileAndTheLocalOneFromTheGenerator) {
  harness::GameHarness game;
  std::ifstream in("data/generic.file", std::ios::binary);
  const std::vector<uint8_t> file(std::istreambuf_iterator<char>(in), {});
  ASSERT_GE(file.size(), 100002u);
  g_SyncRandom = g_LocalRandom = 77;
  ASSERT_TRUE(game.Start());
  const int values = static_cast<int>(file.size() / 2);
  EXPECT_EQ(g_GenericFileSize, static_cast<int>(file.size()));
  ASSERT_EQ(g_SharedRandomCount, values);
  ASSERT_EQ(g_LocalRandomCount, values);
  EXPECT_EQ(g_SyncRandom, 0);
  EXPECT_EQ(g_LocalRandom, 0);
  uint32_t state = 1;
  for (int i = 0; i < values; ++i) {
    ASSERT_EQ(g_SharedRandomTable[i], file[2 * i] | file[2 * i + 1] << 8) << i;
    uint16_t local = 0;
    if (i < values - 10) {
      state = state * 214013u + 2531011u;
      local = static_cast<uint16_t>((state >> 16) & 0x7FFF);
    }
    ASSERT_EQ(g_LocalRandomTable[i], local) << i;
  }
}

// The program's status reports a failed start-up; an Exit in the launcher is an ordinary end.
TEST(StartupTest, AFailedStartUpEndsTheProgramWithAFailureStatus) {
  harness::GameHarness game;
  game.sys.onDialog = [](platform::IDialog&) { return platform::IDOK; };
  std::filesystem::remove("data/generic.file");
  ASSERT_TRUE(g_theApp.InitInstance());
  EXPECT_EQ(g_theApp.Run(), 1);
  EXPECT_EQ(g_theApp.m_pMainWnd, nullptr);
  EXPECT_FALSE(game.sys.boxes.empty());
}

TEST(StartupTest, WithoutSoundTheBoxShowsAndTheGameRunsSilently) {
  harness::GameHarness game;
  game.sound.noOutput = true;
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(game.sys.boxes.size(), 1u);
  EXPECT_EQ(game.sys.boxes[0].text.rfind("DirectSound: ", 0), 0u) << game.sys.boxes[0].text;
  EXPECT_NE(game.sys.boxes[0].text.find("DSERR_NODRIVER"), std::string::npos);
  EXPECT_EQ(g_GameState, kStateLoading);
  EXPECT_EQ(game.RunFrames(3, 1), 3);
}

TEST(StartupTest, LauncherExitEndsWithoutAWindowOrBox) {
  harness::GameHarness game;
  game.sys.onDialog = [](platform::IDialog&) { return platform::IDCANCEL; };
  EXPECT_FALSE(g_theApp.InitInstance());
  EXPECT_TRUE(game.sys.windows.empty());
  EXPECT_TRUE(game.sys.boxes.empty());
}

// A loading screen that fails ends the frame with false: the loop quits through QuitGame, whose
// close message destroys the window and ends the loop.
TEST(StartupTest, AFrameThatFailsQuitsTheGame) {
  harness::GameHarness game;
  game.sys.onDialog = [](platform::IDialog&) { return platform::IDOK; };
  // The package goes away when the loading screen asks for its first unit set.
  g_MegaFile.m_readObserver = [](const CString& name) {
    if (name.str().rfind("Units\\", 0) == 0) g_MegaFile.Close();
  };
  ASSERT_TRUE(g_theApp.InitInstance());
  EXPECT_EQ(g_theApp.Run(), 1);  // a failure, not an ordinary end
  g_MegaFile.m_readObserver = nullptr;
  ASSERT_FALSE(game.sys.boxes.empty());
  EXPECT_EQ(game.sys.boxes.back().text,
            "Korvanth: Asked file 'units\\1aa_blue.ps6' is not found in a package.");
  EXPECT_FALSE(g_theApp.IsRunning());
  EXPECT_EQ(g_theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(g_GameState, kStateLoading);
  const auto closes =
      std::count_if(game.sys.posted.begin(), game.sys.posted.end(),
                    [](const platform::Message& m) { return m.message == platform::WM_CLOSE; });
  EXPECT_EQ(closes, 1);
}

TEST(StartupTest, ApplicationRunsFramesUntilTheWindowIsClosed) {
  harness::GameHarness game;
  game.sys.onDialog = [](platform::IDialog&) { return platform::IDOK; };
  const uint32_t before = game.sys.GetTickCount();
  ASSERT_TRUE(g_theApp.InitInstance());
  EXPECT_EQ(game.sys.GetTickCount() - before, 500u);  // the pause after the launcher
  EXPECT_FALSE(game.sys.cursorShown);
  int peeks = 0;
  game.sys.onPeek = [&] {
    if (++peeks == 20) QuitGame();
  };
  EXPECT_EQ(g_theApp.Run(), 0);
  EXPECT_EQ(g_theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(g_GameState, kStateCopyright);  // the loading screen ran and moved on
  EXPECT_EQ(g_MouseThread, nullptr);
  EXPECT_TRUE(game.sys.boxes.empty());
}

// Frames follow the 60 Hz timer: a second of an idle screen runs about sixty of them, and the
// loop waits in between instead of spinning through frames.
TEST(StartupTest, TheMainLoopRunsSixtyFramesASecond) {
  harness::GameHarness game;
  game.sys.onDialog = [](platform::IDialog&) { return platform::IDOK; };
  ASSERT_TRUE(g_theApp.InitInstance());
  uint32_t start = 0;
  int startFrames = 0, peeks = 0;
  game.sys.onPeek = [&] {
    ++peeks;
    if (g_GameState != kStateCopyright) return;  // the loading screen has run
    if (startFrames == 0) {
      start = game.sys.TimeGetTime();
      startFrames = g_FrameCount;
    } else if (game.sys.TimeGetTime() - start >= 3000 || peeks > 100000) {
      game.sys.onPeek = nullptr;
      QuitGame();
    }
  };
  EXPECT_EQ(g_theApp.Run(), 0);
  const int frames = g_FrameCount - startFrames;
  EXPECT_GE(frames, 178);
  EXPECT_LE(frames, 182);
  EXPECT_LT(peeks, 2000);
}

// Frames left from an earlier run must not survive start-up, and the level's ground shapes are
// freed with everything else at shutdown.
TEST(StartupTest, StartEmptiesTheSpriteTablesAndShutdownFreesTheGroundShapes) {
  harness::GameHarness game;
  int marker = 0;
  auto* stale = reinterpret_cast<SpriteFrame*>(&marker);
  SpriteFrame** const entries[] = {&g_TileSprites[5],
                                   &g_TurretSpritesGreen[151],
                                   &g_ChassisSmokeBlue[41],
                                   &g_ChassisSmokeShadows[7],
                                   &g_BoomSpritesBlue[80],
                                   &g_MuzzleFlashSprites[163],
                                   &SpriteSet("extras\\radar")[39],
                                   &SpriteSet("extras\\shortcuts")[0]};
  for (SpriteFrame** entry : entries) *entry = stale;
  g_TileSpriteBuffer = &marker;  // a pointer of an earlier run is forgotten, never freed
  ASSERT_TRUE(game.Start());
  for (SpriteFrame** entry : entries) EXPECT_EQ(*entry, nullptr);
  EXPECT_EQ(g_TileSpriteBuffer, nullptr);

  g_TileSpriteBuffer = std::malloc(64);
  game.Close();
  EXPECT_EQ(g_TileSpriteBuffer, nullptr);
}

}  // namespace
