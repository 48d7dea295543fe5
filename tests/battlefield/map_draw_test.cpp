// The ground drawing on the headless display: the level picture under the view, the ground's
// occlusion shapes and the map objects with their layers. One test writes "battlefield_ground.png"
// next to the test program for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_frame.h"
#include "app/launcher_dlg.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_sprites.h"
#include "battlefield/map/play_map.h"
#include "battlefield_fixture.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/pixel_ops.h"
#include "display/screen_prims.h"
#include "display/sprite_sets.h"
#include "display/sprites.h"
#include "mkdata/bytes.h"
#include "mkdata/level_map.h"
#include "mkdata/sprite_writer.h"
#include "support/game_harness.h"
#include "support/png_file.h"

namespace {

constexpr int kTransparent = mkdata::kTransparent;

class GroundDrawTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    frame_ = new CGameFrame();
    g_theApp.m_pMainWnd = frame_;
    ASSERT_TRUE(frame_->InitDirectDraw());
    g_LocalPlayer = 0;
    g_HighDetail = 1;
    g_TerrainSet = 0;
    g_ViewX = g_ViewY = 0;
    baseShadows_ = SpriteSet("units\\turrets_shadow");
    ASSERT_NE(baseShadows_, nullptr);
  }
  void TearDown() override {
    if (g_LevelPicture) g_LevelPicture->Release();
    g_LevelPicture = nullptr;
    g_BuildingSprites = {};
    for (SpriteFrame*& f : g_TileSprites) f = nullptr;
    std::free(g_TileSpriteBuffer);
    g_TileSpriteBuffer = nullptr;
    for (int i = 0; i < 10; ++i) baseShadows_[i] = nullptr;
    g_HighDetail = 1;
    std::fill(std::begin(g_Map.m_GroundIndex), std::end(g_Map.m_GroundIndex), 0);
    // The display goes with the headless device, so that a next test in this process makes its own.
    ReleaseDisplaySurfaces();
    ReleaseDirectDraw();
    WorldTest::TearDown();
  }

  SpriteFrame* Keep(const mkdata::SpriteFrameDesc& desc) {
    frames_.push_back(mkdata::SpriteFrameBytes(desc));
    return reinterpret_cast<SpriteFrame*>(frames_.back().data());
  }
  // A map of w x h tiles whose level picture (half size with low detail) has pixel(x, y) at
  // world pixel (x, y).
  template <class Pixel>
  void MakeMap(int w, int h, Pixel pixel) {
    g_Map.m_Width = g_MapWidth = w;
    g_Map.m_Height = g_MapHeight = h;
    g_Map.UpdateScrollLimits();
    const int scale = g_HighDetail ? 1 : 2;
    const int pw = w * 32 / scale, ph = h * 32 / scale;
    g_LevelPicture = CreateOffscreenSurface(pw, ph, g_DirectDraw, "LevelPicture", false);
    ASSERT_NE(g_LevelPicture, nullptr);
    int pitch = 0;
    uint16_t* px = nullptr;
    ASSERT_TRUE(LockSurface(g_LevelPicture, &pitch, &px));
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) px[y * pitch + x] = pixel(x * scale, y * scale);
    ASSERT_TRUE(UnlockSurface(g_LevelPicture));
  }
  // The level's occlusion shapes through the loose-file loader, as level loading reads them.
  void LoadTileShapes(const std::vector<mkdata::SpriteFrameDesc>& shapes) {
    LoadTileShapes(mkdata::SpriteFileBytes(shapes));
  }
  void LoadTileShapes(const mkdata::Bytes& file) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteBinaryFile("data/levels/t.til", file, &error));
    ASSERT_TRUE(
        LoadSpriteFile("levels\\t.til", g_TileSprites, kMaxTileSprites, &g_TileSpriteBuffer));
  }
  void FillBackBuffer(uint16_t colour) {
    ASSERT_EQ(g_BackBuffer->ColorFill(nullptr, colour), platform::DD_OK);
  }
  static uint16_t Screen(int x, int y) {
    return g_BackBuffer->Pixels()[static_cast<size_t>(y) * g_BackBuffer->PitchPixels() + x];
  }
  static uint8_t Occlusion(int x, int y) {
    return g_OcclusionMask[static_cast<size_t>(y) * g_MaskRowLength + x];
  }
  static uint8_t Shade(int x, int y) {
    return g_ShadeMask[static_cast<size_t>(y) * g_MaskRowLength + x];
  }
  void Draw() {
    g_Map.m_GroundRedraw = 1;
    g_Map.DrawGround();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : game_.sys.boxes) out.push_back(b.text);
    return out;
  }

  harness::GameHarness game_{false};
  CGameFrame* frame_ = nullptr;
  SpriteFrame** baseShadows_ = nullptr;
  std::deque<mkdata::Bytes> frames_;
};

ObjectId Building(int side, int kindBits, int slot) {
  return PackObjectId(kCategoryBuilding, kindBits, side, static_cast<uint32_t>(slot));
}

// ---------------------------------------------------------------------------------------------
// The picture for a person: a field with rocks, five buildings of both sides and some units
// walking behind rocks and buildings.

int RockShape(int tx, int ty) {
  return (tx * 5 + ty * 3) % 7 == 0 ? 1 + (tx + ty) % 3 : 0;
}

uint16_t Field(int x, int y) {
  const int tx = x / 32, ty = y / 32;
  const int shade = ((tx * 7 + ty * 13) % 5) * 6 + ((tx + ty) % 2) * 8;
  int r = 70 + shade / 2 + (x * 3 + y) % 7, g = 104 + shade + (x + 2 * y) % 9, b = 46;
  // A sandy road across the field.
  if (std::abs(y - 300 - (x - 400) / 4) < 22) r = 150, g = 132, b = 90;
  // Rocks where the synthetic levels' ground shapes 1..3 are.
  if (const int shape = RockShape(tx, ty)) {
    const int dx = x % 32 - 20, dy = y % 32 - 20, radius = 4 + 3 * shape;
    if (dx * dx + dy * dy < radius * radius) r = g = b = 120 - dy * 3;
  }
  return PackColour(r, g, b);
}

mkdata::SpriteFrameDesc House(uint16_t wall, uint16_t roof, int w, int h, int frameNo) {
  return mkdata::FrameFromPicture(w, h, 0, 0, true, [&](int x, int y) {
    if (y < h / 3) return x > 2 && x < w - 3 ? static_cast<int>(roof) : kTransparent;
    // A lit window per frame number, so that the frames differ.
    if (y > h / 2 && y < h / 2 + 10 && x > 6 + 12 * frameNo && x < 14 + 12 * frameNo)
      return static_cast<int>(PackColour(255, 240, 120));
    return static_cast<int>(wall);
  });
}

TEST_F(GroundDrawTest, TheGroundOfTheViewWithMapObjectsIsWrittenAsPng) {
  MakeMap(40, 30, Field);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 30; ++y)
      g_Map.m_GroundIndex[MapCell(x, y)] = static_cast<uint16_t>(RockShape(x, y));
  LoadTileShapes(mkdata::GroundShapesBytes());
  baseShadows_[0] = Keep(mkdata::FrameFromPicture(90, 30, 8, -50, true, [](int x, int y) {
    const int dx = x - 45, dy = y - 15;
    return dx * dx * 9 + dy * dy * 81 < 45 * 45 * 9 ? static_cast<int>(PackColour(90, 90, 90)) : -1;
  }));
  const uint16_t blueWall = PackColour(60, 90, 200), greenWall = PackColour(40, 170, 60);
  for (int kind = 0; kind < 3; ++kind)
    for (int f = 0; f < 3; ++f) {
      const int w = 64 + 16 * kind, h = 56 + 8 * kind;
      g_BuildingSprites.blue[kind][f] = Keep(House(blueWall, PackColour(150, 40, 40), w, h, f));
      g_BuildingSprites.green[kind][f] = Keep(House(greenWall, PackColour(90, 60, 30), w, h, f));
      g_BuildingSprites.shadow[kind][f] = Keep(mkdata::SolidFrame(w, h - 10, -14, -14, 0, false));
      g_BuildingSprites.mask[kind][f] = Keep(mkdata::SolidFrame(w, h / 2, 0, 0, 0, false));
    }
  g_Map.AddObject(300, 180, Building(0, 1, 1), 0, 0);
  g_Map.AddObject(420, 250, Building(1, 2, 2), 1, 1);
  g_Map.AddObject(560, 420, Building(0, 3, 3), 2, 2);
  g_Map.AddObject(790, 330, Building(1, 1, 4), 2, 1);  // straddles the right edge
  g_Map.AddObject(260, 560, Building(1, 4, 5), 1, 2);  // straddles the bottom edge
  g_Map.SetView(200, 100, 0);
  ASSERT_EQ(g_ViewX, 200);
  Draw();
  // The view's origin is the picture's (200, 100); the buildings stand at their world places.
  EXPECT_EQ(Screen(0, 0), Field(200, 100));
  EXPECT_EQ(Screen(300 - 200 + 30, 180 - 100 + 40), blueWall);
  EXPECT_EQ(Screen(420 - 200 + 30, 250 - 100 + 40), greenWall);
  EXPECT_EQ(Screen(639, 330 - 100 + 40), greenWall);

  // Units drawn after the ground hide behind the rocks and the buildings' masks.
  const auto unit = Keep(mkdata::FrameFromPicture(20, 20, 10, 10, true, [](int x, int y) {
    const int dx = x - 10, dy = y - 10;
    return dx * dx + dy * dy < 81 ? static_cast<int>(PackColour(230, 60, 200)) : -1;
  }));
  int pitch = 0;
  uint16_t* px = nullptr;
  ASSERT_TRUE(LockBackBuffer(&pitch, &px));
  for (int i = 0; i < 16; ++i) DrawSprite(240 + i * 22, 200 + i * 6, 1, unit, pitch, px);
  ASSERT_TRUE(UnlockBackBuffer());
  EXPECT_TRUE(Boxes().empty());

  const std::string path = std::string(KORVANTH_TEST_OUTPUT_DIR) + "/battlefield_ground.png";
  ASSERT_TRUE(harness::WritePng(path, g_BackBuffer->Pixels(), g_ScreenWidth, g_ScreenHeight,
                                g_BackBuffer->PitchPixels(), g_PixelFormat == kPixelFormat565));
}

// ---------------------------------------------------------------------------------------------

// A map smaller than the screen: the picture fills its top-left corner at either detail, the
// rest is black, and the ground's shapes are stamped inside the map only. Shapes cover their
// whole tiles, so the occlusion mask shows exactly which tiles were stamped.
TEST_F(GroundDrawTest, ASmallMapIsCutAtItsRightAndBottomEdge) {
  for (const uint8_t high : {1, 0}) {
    SCOPED_TRACE(high ? "high detail" : "low detail");
    g_HighDetail = high;
    if (g_LevelPicture) g_LevelPicture->Release();
    auto pattern = [](int x, int y) {
      return static_cast<uint16_t>(0x0800 + (x / 2) * 37 + y / 2);
    };
    MakeMap(12, 9, pattern);
    LoadTileShapes({mkdata::SolidFrame(32, 32, 0, 0, 0, false)});
    g_Map.m_GroundIndex[MapCell(5, 5)] = 3;  // the file has no such shape: the tile is open
    g_Map.SetView(50, 70, 0);                // nothing to scroll
    ASSERT_EQ(g_ViewX, 0);
    FillBackBuffer(0xFFFF);
    g_Map.m_GroundRedraw = 0;
    g_Map.DrawGround();
    EXPECT_EQ(Screen(10, 10), 0xFFFF) << "drawn without a request";
    g_Map.m_GroundRedraw = 2;
    g_Map.DrawGround();
    EXPECT_EQ(g_Map.m_GroundRedraw, 1);
    EXPECT_TRUE(Boxes().empty());
    const uint8_t level = g_OcclusionLevel;
    for (const auto& [x, y] : {std::pair{0, 0}, {383, 0}, {0, 287}, {383, 287}, {200, 100}}) {
      EXPECT_EQ(Screen(x, y), pattern(x, y)) << x << "," << y;
      EXPECT_EQ(Occlusion(x, y), level) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{384, 0}, {639, 479}, {0, 288}, {500, 100}}) {
      EXPECT_EQ(Screen(x, y), 0) << x << "," << y;
      EXPECT_LT(Occlusion(x, y), level) << x << "," << y;
    }
    EXPECT_LT(Occlusion(5 * 32 + 10, 5 * 32 + 10), level);
  }
}

// On a map larger than the screen the shapes cover every visible pixel whatever the view and
// screen size, also where the view is not on a tile boundary.
TEST_F(GroundDrawTest, TheShapesCoverTheWholeViewAtEveryOffset) {
  MakeMap(64, 48, [](int, int) { return uint16_t{0}; });
  LoadTileShapes({mkdata::SolidFrame(32, 32, 0, 0, 0, false)});
  struct Case {
    int width, height, viewX, viewY;
  };
  for (const Case c : {Case{640, 480, 0, 0},
                       {640, 480, 16, 16},
                       {800, 600, 0, 0},
                       {800, 600, 31, 17},
                       {1024, 768, 64 * 32 - 1024, 48 * 32 - 768}}) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.viewX) + "," +
                 std::to_string(c.viewY));
    ASSERT_TRUE(frame_->SetDisplayMode(c.width, c.height));
    g_Map.SetView(c.viewX, c.viewY, 0);
    ASSERT_EQ(g_ViewY, c.viewY);
    // One stamp level short of a wrap: the masks are cleared and start again at 1.
    g_OcclusionLevel = 250;
    Draw();
    EXPECT_EQ(g_OcclusionLevel, 1);
    int uncovered = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) uncovered += Occlusion(x, y) < g_OcclusionLevel;
    EXPECT_EQ(uncovered, 0);
  }
  EXPECT_TRUE(Boxes().empty());
}

// ---------------------------------------------------------------------------------------------

// One building over a plain ground: its base shadow, its own shadow, the picture over both and
// the mask stamped; the hide flags, the side and the terrain set change single layers.
TEST_F(GroundDrawTest, AMapObjectsLayersAndOrder) {
  const uint16_t ground = PackColour(120, 160, 80);
  MakeMap(40, 30, [&](int, int) { return ground; });
  const uint16_t blue = PackColour(0, 0, 255), green = PackColour(0, 255, 0),
                 baseColour = PackColour(64, 64, 64);
  baseShadows_[0] = Keep(mkdata::SolidFrame(60, 8, 0, -40, baseColour));  // under the picture
  g_BuildingSprites.blue[4][7] = Keep(mkdata::SolidFrame(40, 40, 0, 0, blue));
  g_BuildingSprites.green[4][7] = Keep(mkdata::SolidFrame(40, 40, 0, 0, green));
  g_BuildingSprites.shadow[4][7] = Keep(mkdata::SolidFrame(40, 40, -10, -10, 0, false));
  g_BuildingSprites.mask[4][7] = Keep(mkdata::SolidFrame(40, 20, 0, 0, 0, false));
  const uint16_t darkened = g_Darken6Table[ground];
  const uint16_t baseOnly = pixel::SubFloor<true>(ground, pixel::Quarter<true>(baseColour));

  struct Case {
    const char* name;
    int side;
    uint8_t hidePicture, hideShadow;
    int terrainSet;
    uint16_t picture;  // at (110, 130): picture only
    uint16_t shadow;   // at (145, 135): own shadow only
    uint16_t base;     // at (155, 142): base shadow only
    bool masked;
  };
  const Case cases[] = {
      {"blue", 0, 0, 0, 0, blue, darkened, baseOnly, true},
      {"green side", 1, 0, 0, 0, green, darkened, baseOnly, true},
      {"picture hidden", 0, 1, 0, 0, darkened, darkened, baseOnly, true},
      {"shadow hidden", 0, 0, 1, 0, blue, ground, baseOnly, false},
      {"terrain set 2", 0, 0, 0, 2, blue, darkened,
       pixel::SubFloor<true>(ground, pixel::Half<true>(baseColour)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_Map.DeleteObjects();
    g_TerrainSet = c.terrainSet;
    g_Map.AddObject(100, 100, Building(c.side, 2, 1), 7, 4);
    g_Map.SetObjectFrame(Building(c.side, 2, 1), 7, c.hidePicture, c.hideShadow);
    Draw();
    EXPECT_EQ(Screen(110, 130), c.picture);
    EXPECT_EQ(Screen(145, 135), c.shadow);
    EXPECT_EQ(Screen(155, 142), c.base);
    EXPECT_EQ(Screen(300, 300), ground);
    EXPECT_EQ(Occlusion(110, 110) == g_OcclusionLevel, c.masked);
    EXPECT_LT(Occlusion(110, 130), g_OcclusionLevel);
    EXPECT_EQ(Shade(145, 135) == g_ShadeLevel, !c.hideShadow);
  }

  // A picture wholly off the screen stamps no mask, even where its mask would reach the screen.
  g_Map.DeleteObjects();
  g_BuildingSprites.mask[4][7] = Keep(mkdata::SolidFrame(80, 20, 0, 0, 0, false));
  g_Map.AddObject(-60, 100, Building(0, 2, 1), 7, 4);
  Draw();
  EXPECT_LT(Occlusion(5, 105), g_OcclusionLevel);

  // Overlapping buildings: the lower one (greater y) is drawn last, whatever the order they
  // came in; at the same y the one added first is drawn last.
  g_Map.DeleteObjects();
  g_Map.AddObject(110, 100, Building(1, 2, 2), 7, 4);
  g_Map.AddObject(100, 120, Building(0, 2, 1), 7, 4);
  Draw();
  EXPECT_EQ(Screen(125, 130), blue);
  g_Map.DeleteObjects();
  g_Map.AddObject(100, 100, Building(0, 2, 1), 7, 4);
  g_Map.AddObject(110, 100, Building(1, 2, 2), 7, 4);
  Draw();
  EXPECT_EQ(Screen(125, 110), blue);
  EXPECT_TRUE(Boxes().empty());
}

// Craters: a fresh one is drawn once between full redraws, every one at a full redraw, and one
// that a building now covers is destroyed and frees its tile for a later crater.
TEST_F(GroundDrawTest, CratersAreDrawnOnceFreshAndVanishUnderBuildings) {
  const uint16_t ground = PackColour(120, 120, 120);
  MakeMap(40, 30, [&](int, int) { return ground; });
  SpriteFrame** craterSet = SpriteSet("__extras\\pustkrat");
  ASSERT_NE(craterSet, nullptr);
  craterSet[2] = Keep(mkdata::SolidFrame(8, 8, 4, 4, PackColour(200, 200, 200), true));
  Draw();
  ASSERT_EQ(Screen(100, 100), ground);
  auto add = [](int x, int y) {
    auto* crater = new Crater;
    crater->Init(x, y, 2);
    g_Craters.Add(crater);
    g_CraterGrid[MapCell(x / 32, y / 32)] = 1;
  };
  add(100, 100);
  g_Map.m_GroundRedraw = 0;
  g_Map.DrawGround();
  const uint16_t crater = Screen(100, 100);
  EXPECT_NE(crater, ground);
  EXPECT_EQ(Screen(110, 100), ground);
  EXPECT_EQ(g_Craters[0]->m_RedrawCountdown, 0);
  FillBackBuffer(ground);
  g_Map.DrawGround();
  EXPECT_EQ(Screen(100, 100), ground);  // drawn already
  Draw();
  EXPECT_EQ(Screen(100, 100), crater);

  // A building placed over the crater's tile: the next ground drawing drops the crater.
  const int cell = MapCell(100 / 32, 100 / 32);
  g_Map.m_LayerA[cell] = static_cast<int32_t>(Building(0, 1, 1));
  add(300, 200);
  g_Map.m_LayerA[MapCell(300 / 32, 200 / 32)] = static_cast<int32_t>(Building(0, 1, 2));
  FillBackBuffer(ground);
  g_Map.DrawGround();  // the fresh crater under a building goes at once
  ASSERT_EQ(g_Craters.GetSize(), 1);
  EXPECT_EQ(g_CraterGrid[MapCell(300 / 32, 200 / 32)], 0);
  Draw();
  EXPECT_EQ(g_Craters.GetSize(), 0);
  EXPECT_EQ(g_CraterGrid[cell], 0);
  EXPECT_EQ(Screen(100, 100), ground);
  g_Map.m_LayerA[cell] = 0;
  g_Map.m_LayerA[MapCell(300 / 32, 200 / 32)] = 0;
  craterSet[2] = nullptr;
}

}  // namespace
