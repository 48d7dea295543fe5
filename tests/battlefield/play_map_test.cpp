/*
 * Tests the play map through the global g_Map: level files loaded and stored again, tile indexes,
 * scrolling and shaking of the view, and the object list. The file tests build a level in memory,
 * write it out, load it and compare single fields or the bytes that storing gives back. The view
 * tests use no file; they set a map size, derive the scroll limits from it and step the update
 * methods. State lives in globals, so the fixtures set it up and tests that change
 * g_StepsThisFrame or g_NetGame put them back to 0.
 */
#include "battlefield/map/play_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "app/game_clock.h"
#include "app/globals.h"
#include "battlefield/map/map_grids.h"
#include "battlefield_fixture.h"
#include "display/display.h"
#include "mkdata/bytes.h"
#include "mkdata/level_map.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/system/system_headless.h"
#include "support/temp_dir.h"

namespace {

class PlayMapTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    g_ScreenWidth = g_ViewWidth = 640;
    g_ScreenHeight = 480;
    g_LocalPlayer = 0;
    local_.resize(1000);
    // Kept to 16 bits: entry 0 is 13, entry 1 is 7932, entry 9 is 71284 - 65536 = 5748. A fixed
    // table makes local random draws repeatable.
    for (size_t i = 0; i < local_.size(); ++i) local_[i] = static_cast<uint16_t>(i * 7919 + 13);
    g_LocalRandomTable = local_.data();
    g_LocalRandomCount = static_cast<int>(local_.size());
  }
  void TearDown() override {
    // The global points into local_, which dies with the fixture, so it is cleared before that
    // storage goes.
    g_LocalRandomTable = nullptr;
    g_LocalRandomCount = 0;
    g_MapLinks = {};
    WorldTest::TearDown();
  }
  static bool Write(const char* name, const mkdata::Bytes& bytes) {
    std::string error;
    return mkdata::WriteBinaryFile(name, bytes, &error);
  }
  static mkdata::Bytes Stored() {
    {
      CFile file("out.map", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      g_Map.Serialize(ar);
      // The archive buffers its output, so it is closed before the file. The block ends before the
      // read, so the stream below sees the finished file.
      ar.Close();
      file.Close();
    }
    std::ifstream in("out.map", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // A map whose every tile and field differs, with two objects.
  static mkdata::MapFile Distinct(int w, int h) {
    mkdata::MapFile map = mkdata::PlainMap(w, h);
    map.viewX = 33;
    map.viewY = 44;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        mkdata::MapTile& t = map.At(x, y);
        // The tile's place in file order. With w = 5, tile (0, 1) has n = 5 and gets tile id 6,
        // ground 16 and air 27; byte fields keep the low 8 bits.
        const int n = y * w + x;
        t.tileId = static_cast<int16_t>(n + 1);
        t.ground = n * 3 + 1;
        t.air = n * 5 + 2;
        t.shroud = static_cast<uint8_t>(n);
        t.noScorch = static_cast<uint8_t>(n + 7);
        t.buildingMask = static_cast<uint8_t>(n % 2);
        t.buildingId = n * 11 + 3;
      }
    for (int p = 0; p < 3; ++p)
      map.players[p] = {
          static_cast<uint8_t>(p % 2), 10 + p, 20 + p, 30 + p, 40 + p, 50 + p, 60 + p};
    // Frame 29 and graphics kind 11 sit just below 30 and 12, which the loader refuses. Position
    // (40, 60) fits even a 2 x 2 map of 64 pixels each way.
    map.objects.push_back({0, 40, 60, 29, 11, 0x800123, 1, 0});
    // Mode 1 is the short record without graphics kind, building id or hide bytes; they are 0 here
    // because the file cannot carry them.
    map.objects.push_back({1, 7, 8, 9, 0, 0, 0, 0});
    return map;
  }

  harness::TempDir dir_;
  platform::HeadlessSystem system_;
  std::vector<uint16_t> local_;
};

TEST_F(PlayMapTest, WriteLoadStoreGivesTheSameBytes) {
  const mkdata::MapFile map = Distinct(5, 3);
  const mkdata::Bytes bytes = mkdata::MapFileBytes(map);
  ASSERT_TRUE(Write("level.map", bytes));
  ASSERT_TRUE(g_Map.Load("level.map"));
  EXPECT_TRUE(system_.boxes.empty());
  // file order is x fastest, memory order x * 128 + y
  EXPECT_EQ(g_Map.m_TileId[MapCell(4, 0)], 5);
  // Tile (0, 1) is sixth in the file but has index 1 in memory, so copying the layer straight
  // through would fail here.
  EXPECT_EQ(g_Map.m_TileId[MapCell(0, 1)], 6);
  EXPECT_EQ(g_Map.m_LayerF[MapCell(2, 2)], 12 * 11 + 3);
  EXPECT_EQ(g_MapWidth, 5);
  EXPECT_EQ(g_MapHeight, 3);
  // The view is taken as stored: 33 stays although this map's scroll limit is 0, so loading does
  // not clamp it.
  EXPECT_EQ(g_Map.m_ViewX[0], 33);
  EXPECT_EQ(g_ViewX, 33);
  EXPECT_EQ(g_ViewY, 44);
  EXPECT_EQ(g_Map.m_ScrollActive[1], 1);
  EXPECT_EQ(g_Map.m_GroundRedraw, 1);
  ASSERT_EQ(g_Map.m_Objects.size(), 2u);
  // The building at y = 60 stays ahead of the object at y = 8: loading keeps the file's order,
  // while AddObject sorts by y.
  EXPECT_EQ(g_Map.m_Objects[0]->m_BuildingId, 0x800123);
  // the grids were rebuilt from the new layers
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(1, 0)], 4);
  EXPECT_EQ(g_AirPosGrid.cells[MapCell(1, 0)], 7);
  // a map smaller than the screen cannot scroll
  EXPECT_EQ(g_Map.m_MaxViewX, 0);
  EXPECT_EQ(g_Map.m_MaxViewY, 0);
  EXPECT_EQ(Stored(), bytes);
}

TEST_F(PlayMapTest, WithoutTheScrollBlockEverythingStops) {
  ASSERT_TRUE(Write("level.map", mkdata::MapFileBytes(Distinct(4, 4))));
  ASSERT_TRUE(g_Map.Load("level.map"));
  g_Map.DeleteObjects();
  mkdata::MapFile bare = Distinct(4, 4);
  bare.scrollBlock = false;
  ASSERT_TRUE(Write("bare.map", mkdata::MapFileBytes(bare)));
  // Every side gets leftover values first, so a zero found afterwards must have been written by
  // the load.
  for (int p = 0; p < 3; ++p) {
    g_Map.m_ViewX[p] = 90 + p;
    g_Map.m_ViewY[p] = 70 + p;
    g_Map.m_ShakeOffsets[p].emplace_back(3, 3);
  }
  ASSERT_TRUE(g_Map.Load("bare.map"));
  EXPECT_EQ(g_Map.m_ViewX[0], 33);  // player 0's view comes from the file, the others are 0
  EXPECT_EQ(g_Map.m_ViewY[0], 44);
  for (int p = 0; p < 3; ++p) {
    if (p > 0) {
      EXPECT_EQ(g_Map.m_ViewX[p], 0) << p;
      EXPECT_EQ(g_Map.m_ViewY[p], 0) << p;
    }
    EXPECT_TRUE(g_Map.m_ShakeOffsets[p].empty()) << p;
    EXPECT_EQ(g_Map.m_ScrollTargetX[p], 0);
    EXPECT_EQ(g_Map.m_ScrollActive[p], 0);
    EXPECT_EQ(g_Map.m_ShakesLeft[p], 0);
    EXPECT_EQ(g_Map.m_ShakeTimer[p], 0);
  }
  // the object records follow without the scroll block too
  ASSERT_EQ(g_Map.m_Objects.size(), 2u);
  EXPECT_EQ(g_Map.m_Objects[0]->m_BuildingId, 0x800123);
  EXPECT_EQ(g_Map.m_Objects[1]->m_Mode, 1);
}

TEST_F(PlayMapTest, BadMapsAreRefusedAndChangeNothing) {
  ASSERT_TRUE(Write("good.map", mkdata::MapFileBytes(Distinct(6, 6))));
  ASSERT_TRUE(g_Map.Load("good.map"));
  const mkdata::Bytes before = Stored();

  mkdata::MapFile wrongVersion = Distinct(2, 2);
  wrongVersion.version = "VER6";
  mkdata::MapFile wide = Distinct(2, 2);
  wide.width = 129;  // claims more tiles than the layers hold
  mkdata::MapFile negative = Distinct(2, 2);
  negative.height = -1;
  mkdata::MapFile players = Distinct(2, 2);
  players.playerCount = 4;
  players.players.resize(4);
  mkdata::MapFile kind = Distinct(2, 2);
  kind.objects[0].graphicsKind = 12;
  mkdata::MapFile frame = Distinct(2, 2);
  frame.objects[0].frame = 30;
  mkdata::MapFile magic = Distinct(2, 2);
  magic.objects[1].magic = 0xAB31;
  mkdata::MapFile outside[4] = {Distinct(2, 2), Distinct(2, 2), Distinct(2, 2), Distinct(2, 2)};
  outside[0].objects[0].x = -1;
  // Two tiles are 64 pixels, so 65 is just past the bottom edge. The INT32 extremes below would
  // overflow a check that did sums with them first.
  outside[1].objects[0].y = 65;
  outside[2].objects[1].x = INT32_MAX;
  outside[3].objects[1].y = INT32_MIN;
  mkdata::Bytes shortFile = mkdata::MapFileBytes(Distinct(3, 3));
  // The last field of the last record takes 4 bytes, so with 3 bytes cut everything before it
  // still reads well, and the map must stay untouched even so.
  shortFile.resize(shortFile.size() - 3);
  const std::pair<const char*, mkdata::Bytes> cases[] = {
      {"wide", mkdata::MapFileBytes(wide)},
      {"negative", mkdata::MapFileBytes(negative)},
      {"players", mkdata::MapFileBytes(players)},
      {"kind", mkdata::MapFileBytes(kind)},
      {"frame", mkdata::MapFileBytes(frame)},
      {"magic", mkdata::MapFileBytes(magic)},
      {"left of the map", mkdata::MapFileBytes(outside[0])},
      {"below the map", mkdata::MapFileBytes(outside[1])},
      {"far right", mkdata::MapFileBytes(outside[2])},
      {"far above", mkdata::MapFileBytes(outside[3])},
      {"short", shortFile},
  };
  for (const auto& [name, bytes] : cases) {
    system_.boxes.clear();
    ASSERT_TRUE(Write("bad.map", bytes));
    EXPECT_FALSE(g_Map.Load("bad.map")) << name;
    ASSERT_EQ(system_.boxes.size(), 1u) << name;
    EXPECT_EQ(system_.boxes[0].text.rfind("Korvanth: Can't load a map.\nCause: ", 0), 0u)
        << system_.boxes[0].text;
    EXPECT_EQ(Stored(), before) << name;
  }

  system_.boxes.clear();
  // Kept out of the table because a wrong version shows two boxes: its own message, then the
  // general one with no cause after it.
  ASSERT_TRUE(Write("bad.map", mkdata::MapFileBytes(wrongVersion)));
  EXPECT_FALSE(g_Map.Load("bad.map"));
  ASSERT_EQ(system_.boxes.size(), 2u);
  EXPECT_EQ(system_.boxes[0].text, "Wrong map version!!!");
  EXPECT_EQ(system_.boxes[1].text, "Korvanth: Can't load a map.\nCause: ");
  EXPECT_EQ(Stored(), before);

  system_.boxes.clear();
  EXPECT_FALSE(g_Map.Load("missing.map"));
  ASSERT_EQ(system_.boxes.size(), 1u);
  EXPECT_EQ(system_.boxes[0].text, "Korvanth: UnableToOpenFile 'missing.map'");
}

TEST_F(PlayMapTest, TileIndexReadsRowsAndRefusesBadFiles) {
  std::vector<int16_t> index;
  // Entry i holds i * 10. At width 3, tile (2, 0) is entry 2 with 20 and tile (0, 1) is entry 3
  // with 30.
  for (int i = 0; i < 6; ++i) index.push_back(static_cast<int16_t>(i * 10));
  ASSERT_TRUE(Write("g.tmi", mkdata::TileIndexBytes(3, 2, index)));
  ASSERT_TRUE(g_Map.LoadTileIndex("g.tmi"));
  EXPECT_EQ(g_Map.m_GroundIndex[MapCell(2, 0)], 20);
  EXPECT_EQ(g_Map.m_GroundIndex[MapCell(0, 1)], 30);

  mkdata::Bytes shortFile = mkdata::TileIndexBytes(3, 2, {1, 1, 1, 1, 1});
  const std::pair<const char*, mkdata::Bytes> cases[] = {
      {"short", shortFile},
      {"wide", mkdata::TileIndexBytes(200, 1, std::vector<int16_t>(200, 1))},
      {"index", mkdata::TileIndexBytes(1, 1, {2000})},
      {"negative", mkdata::TileIndexBytes(1, 1, {-1})},
      {"header", {1}},
  };
  for (const auto& [name, bytes] : cases) {
    system_.boxes.clear();
    ASSERT_TRUE(Write("bad.tmi", bytes));
    EXPECT_FALSE(g_Map.LoadTileIndex("bad.tmi")) << name;
    EXPECT_EQ(system_.boxes.size(), 1u) << name;
    EXPECT_EQ(g_Map.m_GroundIndex[MapCell(2, 0)], 20) << name;
  }
  // a smaller grid overwrites only its own tiles
  ASSERT_TRUE(Write("one.tmi", mkdata::TileIndexBytes(1, 1, {5})));
  ASSERT_TRUE(g_Map.LoadTileIndex("one.tmi"));
  EXPECT_EQ(g_Map.m_GroundIndex[MapCell(0, 0)], 5);
  EXPECT_EQ(g_Map.m_GroundIndex[MapCell(2, 0)], 20);
  EXPECT_EQ(g_Map.m_GroundIndex[MapCell(0, 1)], 30);
  ASSERT_TRUE(Write("none.tmi", mkdata::TileIndexBytes(5, 0, {})));
  EXPECT_TRUE(g_Map.LoadTileIndex("none.tmi"));
  system_.boxes.clear();
  EXPECT_FALSE(g_Map.LoadTileIndex("missing.tmi"));
  EXPECT_EQ(system_.boxes.size(), 1u);
}

class ViewTest : public PlayMapTest {
 protected:
  void SetUp() override {
    PlayMapTest::SetUp();
    // The size is set directly, without a load, so UpdateScrollLimits has to run afterwards to
    // bring the limits into line: 2560 and 2720 pixels.
    g_Map.m_Width = g_Map.m_Height = 100;  // 3200 pixels
    g_Map.UpdateScrollLimits();
    g_Map.m_GroundRedraw = 0;
  }
};

TEST_F(ViewTest, ScrollCentreAndSetViewClamp) {
  EXPECT_EQ(g_Map.m_MaxViewX, 3200 - 640);
  EXPECT_EQ(g_Map.m_MaxViewY, 3200 - 480);
  struct Case {
    // Each unit of dx or dy moves the view 2 pixels, clamped to the limits: 10 - 2 * 4 = 2, 10 - 2
    // * 6 stops at 0, and 2550 + 2 * 10 stops at 2560.
    int fromX, dx, toX, dy, toY;
  } cases[] = {{10, -4, 2, 0, 0}, {10, -6, 0, 0, 0}, {2550, 10, 2560, 3, 6}, {100, 0, 100, 0, 0}};
  for (const Case& c : cases) {
    g_Map.SetView(c.fromX, 0, 0);
    g_Map.m_GroundRedraw = 0;
    g_Map.ScrollBy(c.dx, c.dy, 0);
    EXPECT_EQ(g_Map.m_ViewX[0], c.toX);
    EXPECT_EQ(g_Map.m_ViewY[0], c.toY);
    EXPECT_EQ(g_ViewX, c.toX);
    EXPECT_EQ(g_Map.m_GroundRedraw, c.dx != 0 || c.dy != 0 ? 1 : 0);
  }
  // another player's view leaves the mirror alone
  g_Map.SetView(500, 500, 1);
  EXPECT_EQ(g_Map.m_ViewX[1], 500);
  EXPECT_NE(g_ViewX, 500);
  g_Map.SetView(-50, 99999, 0);
  EXPECT_EQ(g_ViewX, 0);
  EXPECT_EQ(g_ViewY, 3200 - 480);

  // The target is the point less half the screen, clamped: 100 - 320 becomes 0, while 1000 - 320 =
  // 680 and 900 - 240 = 660. Only the target is set; UpdateScroll does the moving.
  g_Map.CentreOn(100, 50, 0);
  EXPECT_EQ(g_Map.m_ScrollTargetX[0], 0);
  EXPECT_EQ(g_Map.m_ScrollTargetY[0], 0);
  EXPECT_EQ(g_Map.m_ScrollActive[0], 1);
  g_Map.CentreOn(1000, 900, 0);
  EXPECT_EQ(g_Map.m_ScrollTargetX[0], 680);
  EXPECT_EQ(g_Map.m_ScrollTargetY[0], 660);
}

TEST_F(ViewTest, UpdateScrollMovesSixtyPixelsPerTick) {
  g_Map.SetView(0, 0, 0);
  g_Map.CentreOn(320 + 200, 240 + 50, 0);  // target (200, 50)
  // Two steps at 60 pixels give 120 of the 200; the second call covers the last 80 without
  // overshooting. Arriving leaves the scroll active until the next call.
  g_StepsThisFrame = 2;
  g_Map.UpdateScroll(0);
  EXPECT_EQ(g_ViewX, 120);
  EXPECT_GT(g_ViewY, 0);
  EXPECT_EQ(g_Map.m_GroundRedraw, 1);
  g_Map.UpdateScroll(0);
  EXPECT_EQ(g_ViewX, 200);
  EXPECT_EQ(g_ViewY, 50);
  EXPECT_EQ(g_Map.m_ScrollActive[0], 1);
  g_Map.UpdateScroll(0);  // arrived: the scroll ends
  EXPECT_EQ(g_Map.m_ScrollActive[0], 0);
  g_StepsThisFrame = 0;
}

TEST_F(ViewTest, AShakeReturnsTheViewToItsStart) {
  g_Map.SetView(1000, 1000, 0);
  g_StepsThisFrame = 1;
  const int syncBefore = g_SyncRandom;
  // A length of 60 means 30 ticks of jolts and 30 ticks that take them back. The view centre is
  // 1000 + 320 and 1000 + 240, so the shake is at no distance.
  g_Map.StartShake(60, 1320, 1240);  // at the view centre
  EXPECT_EQ(g_Map.m_ShakesLeft[0], 30);
  int jolts = 0, moved = 0;
  for (int tick = 0; tick < 60; ++tick) {
    const int x = g_ViewX;
    g_Map.UpdateShake(0);
    if (tick < 30) {
      jolts = static_cast<int>(g_Map.m_ShakeOffsets[0].size());
      EXPECT_EQ(jolts, tick + 1);
      const auto [dx, dy] = g_Map.m_ShakeOffsets[0].back();
      // No jolt is below 2 pixels, so x changes on every tick. At most 30 * 5 = 150 pixels add up,
      // so the view stays clear of the map's edges and clamping cannot spoil the way back.
      EXPECT_TRUE((dx >= 2 && dx <= 5) || (dx <= -2 && dx >= -5)) << dx;
      EXPECT_TRUE((dy >= 2 && dy <= 5) || (dy <= -2 && dy >= -5)) << dy;
    }
    if (g_ViewX != x) ++moved;
  }
  EXPECT_EQ(jolts, 30);
  EXPECT_EQ(moved, 60);
  EXPECT_TRUE(g_Map.m_ShakeOffsets[0].empty());
  EXPECT_EQ(g_ViewX, 1000);
  EXPECT_EQ(g_ViewY, 1000);
  g_Map.UpdateShake(0);
  EXPECT_EQ(g_ViewX, 1000);
  EXPECT_EQ(g_SyncRandom, syncBefore);  // the shared stream is untouched

  // Far away every jolt is exactly 2; with the option off a running shake stops.
  g_Map.StartShake(10, 30000, 30000);
  g_Map.UpdateShake(0);
  EXPECT_EQ(std::abs(g_Map.m_ShakeOffsets[0][0].first), 2);
  g_MapLinks.screenShakeOption = [](int) -> uint8_t { return 0; };
  g_Map.UpdateShake(0);
  EXPECT_TRUE(g_Map.m_ShakeOffsets[0].empty());
  EXPECT_EQ(g_Map.m_ShakesLeft[0], 0);
  g_StepsThisFrame = 0;
}

// Storing writes the hide-picture flag as 1 when set and the hide-shadow byte as it is; a
// short record clears the building's fields.
TEST_F(PlayMapTest, ObjectRecordsAreStoredAsTheFileHasThem) {
  g_Map.m_Width = g_Map.m_Height = 2;
  g_Map.AddObject(10, 20, 0x800123, 4, 5);
  g_Map.m_Objects[0]->m_HidePicture = 7;
  g_Map.m_Objects[0]->m_HideShadow = 3;
  g_Map.AddObject(30, 40, 0x800124, 6, 7);
  g_Map.m_Objects[1]->m_Mode = 1;
  const mkdata::Bytes bytes = Stored();
  // The two records end the block: 2 + 2 + 4 + 5 x 4 + 2 bytes, then 2 + 2 + 4 + 3 x 4.
  ASSERT_GT(bytes.size(), 50u);
  const mkdata::Bytes tail(bytes.end() - 50, bytes.end());
  mkdata::ByteWriter w;
  w.U16(1).U16(0xAB30).I32(0).I32(10).I32(20).I32(4).I32(5).I32(0x800123).U8(1).U8(3);
  w.U16(1).U16(0xAB30).I32(1).I32(30).I32(40).I32(6);
  EXPECT_EQ(tail, w.Take());
  // Storing changed the live object: its kind 7 and building id 0x800124 are gone once the short
  // record has been written.
  EXPECT_EQ(g_Map.m_Objects[1]->m_GraphicsKind, 0);
  EXPECT_EQ(g_Map.m_Objects[1]->m_BuildingId, 0);
}

// A shake reaches player 0, and in a network game player 1 as well; never the neutral side.
TEST_F(ViewTest, AShakeStartsForTheSidesThatPlay) {
  // The order matters: m_ShakeX and m_ShakeY are not reset between rounds. With the network game
  // first, player 1 would still hold (500, 600) in the single-player round and fail the last
  // check.
  for (const int net : {0, 1}) {
    g_NetGame = net;
    for (int p = 0; p < 3; ++p) {
      g_Map.m_ShakesLeft[p] = 0;
      g_Map.m_ShakeTimer[p] = 5;
      g_Map.m_ShakeOffsets[p].assign(1, {1, 1});
    }
    g_Map.StartShake(61, 500, 600);
    for (int p = 0; p < 3; ++p) {
      const bool shaken = p == 0 || (p == 1 && net == 1);
      EXPECT_EQ(g_Map.m_ShakesLeft[p], shaken ? 30 : 0) << net << " " << p;
      EXPECT_EQ(g_Map.m_ShakeTimer[p], shaken ? 0 : 5) << net << " " << p;
      EXPECT_EQ(g_Map.m_ShakeOffsets[p].empty(), shaken) << net << " " << p;
      EXPECT_EQ(g_Map.m_ShakeX[p] == 500 && g_Map.m_ShakeY[p] == 600, shaken) << net << " " << p;
    }
  }
  g_NetGame = 0;
}

TEST_F(PlayMapTest, ObjectsStayInAscendingYAndNewerFirst) {
  g_Map.AddObject(0, 50, 1, 0, 0);
  g_Map.AddObject(0, 10, 2, 0, 0);
  // Equal y puts the newer object first, so 3 lands before 1 and the list runs 2, 3, 1; id 4 at y
  // = 30 then goes in after 2.
  g_Map.AddObject(0, 50, 3, 0, 0);
  g_Map.AddObject(0, 30, 4, 0, 0);
  std::vector<int> ids;
  for (const CPlayMapObject* o : g_Map.m_Objects) ids.push_back(o->m_BuildingId);
  EXPECT_EQ(ids, (std::vector<int>{2, 4, 3, 1}));
  g_Map.SetObjectFrame(3, 17, true, false);
  EXPECT_EQ(g_Map.m_Objects[2]->m_Frame, 17);
  EXPECT_EQ(g_Map.m_Objects[2]->m_HidePicture, 1);
  g_Map.RemoveObject(4);
  g_Map.RemoveObject(99);
  ASSERT_EQ(g_Map.m_Objects.size(), 3u);
  EXPECT_EQ(g_Map.m_Objects[1]->m_BuildingId, 3);
}

}  // namespace
