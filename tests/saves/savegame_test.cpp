/*
 * Tests saving and loading a running game through its slot files: an index with name, byte sum,
 * times and thumbnail, and a packed data file holding the world. The fixture starts campaign level
 * 2 on the game harness, and tests compare digests of the global world state before and after a
 * save or load. The forged slots come from the mkdata writers, which lets a test damage a single
 * field and still have a matching byte sum. Refusals differ by stage: a wrong byte sum is noticed
 * before the world is touched, while a bad body resets the world and leads to the main menu.
 */
#include "saves/savegame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/random.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/air/ufo.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "display/display.h"
#include "frontend/menu_load.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "ingame/panel.h"
#include "mkdata/huffman_pack.h"
#include "mkdata/savegame_records.h"
#include "mkdata/settings_files.h"
#include "mkdata/shot_records.h"
#include "mkdata/unit_record.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/system/paths.h"
#include "saves/file_bytes.h"
#include "saves/options.h"
#include "saves/passed_levels.h"
#include "support/game_harness.h"
#include "support/world_state.h"

namespace {

namespace fs = std::filesystem;
using saves_test::ReadBytes;
using saves_test::WriteBytes;

std::string Host(const CString& gamePath) {
  // An unresolved path becomes an empty string, so callers get a string in either case.
  return platform::ResolvePath(gamePath.c_str()).value_or("");
}

// Feeds just one named part of the world into a new digest, so state outside that part cannot
// disturb a comparison. The name has to match one in WorldDigestParts: an unknown name gives 0,
// and two such results would compare equal.
uint64_t Part(const char* name) {
  for (const harness::DigestPart& part : harness::WorldDigestParts())
    if (std::string(part.name) == name) {
      harness::Digest d;
      part.feed(d);
      return d.Value();
    }
  return 0;
}

// Every file below the savegame folder with its bytes.
std::map<std::string, std::vector<uint8_t>> SavegameFiles() {
  std::map<std::string, std::vector<uint8_t>> files;
  std::error_code ec;
  // Passing the error code makes a missing folder yield an empty map instead of an exception. The
  // map is sorted by path, so comparing two snapshots does not depend on the directory order.
  for (const auto& entry : fs::recursive_directory_iterator(Host("savegame"), ec))
    if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
  return files;
}

int ObjectsIn(int (&count)[kMaxSides]) {
  return count[0] + count[1] + count[2];
}

TEST(SaveSlotNameTest, SlotsNameTheirFiles) {
  // Only 0 to 99 fit the two-digit name; a slot outside that range falls back to "00", so slot 123
  // shares its files with slot 0.
  const std::pair<int, const char*> names[] = {{0, "00"},   {7, "07"},   {10, "10"}, {99, "99"},
                                               {100, "00"}, {123, "00"}, {-1, "00"}};
  for (const auto& [slot, name] : names) EXPECT_EQ(SaveSlotName(slot), name) << slot;
  EXPECT_EQ(SaveInfoPath(7), "savegame\\savegame_07.info");
  EXPECT_EQ(SaveDataPath(7), "savegame\\savegame_07.data");
  EXPECT_EQ(SaveBodyPath(7), "savegame\\t07");
  EXPECT_EQ(SaveDataPath(123), "savegame\\savegame_00.data");
}

class SavegameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The index stores times as text. A fixed time zone keeps the expected texts the same on any
    // machine, and tzset makes the change take effect.
    setenv("TZ", "UTC", 1);
    tzset();
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StartCampaignLevel(2));
    game.RunTicks(10, 6, false);
    // Boxes raised during the start are dropped, so tests can compare the full list of boxes with
    // what they caused themselves.
    game.sys.boxes.clear();
  }

  // The progress block's filler bytes come from the local stream: the same table gives the
  // same bytes.
  static void FixLocalRandom() {
    // Both the contents and the position must be fixed; otherwise equal tables would be read from
    // different places.
    std::fill(g_LocalRandomTable, g_LocalRandomTable + g_LocalRandomCount, uint16_t{7});
    g_LocalRandom = 0;
  }

  // A world with one object of every kind saved: the level's units and buildings, a bullet,
  // an air unit, a crater, clouds, a lost Advancer, strikes, a statistic and an announcement.
  static void AddOneOfEachKind() {
    auto* bullet = new CBullet;
    // Each object is initialised before it is registered. Nothing here deletes the objects; they
    // are handed over to the registries and the crater list.
    bullet->Init(kBulletMissile, 20, 200, 200, 600, 300, 1);
    RegisterBullet(bullet, g_GameTime, 0);
    auto* ufo = new CUfo;
    ufo->Launch(kKindBomberAttack, 600, 500, 0);
    RegisterAirUnit(ufo, g_GameTime, 0);
    auto* crater = new Crater;
    crater->Init(330, 170, 1);
    g_Craters.Add(crater);
    // The grid cell is set by hand next to the crater itself, and the round-trip test looks for
    // both after the load.
    g_CraterGrid[MapCell(10, 5)] = 1;
    g_Options[0].m_cloudLevel = 1;
    // Adds or removes clouds until the list has the size that CloudTarget gives for the level.
    g_Options[0].ApplyClouds();
    // The X and Y of a loss are kept in parallel lists, so both need an entry.
    g_AdvancerLossX[1].Add(12);
    g_AdvancerLossY[1].Add(8);
    g_Panels[0].AddStrike(kKindBomberAttack);
    RaiseStatistic(0, 3);
    g_ActionSituation[0].Announce(kEventBuildingLost, 100, 100, 0);
    g_CountdownMinutes = 4;
    g_CountdownSeconds = 30;
  }

  // A slot's files written from a body record, with the index's byte sum of the packed data.
  void WriteSlot(int slot, const mkdata::Bytes& body) {
    // The byte sum is taken over the packed bytes, not over the body. With a matching sum a
    // damaged body gets past that check, and its damage has to be found while the body is read.
    const std::optional<mkdata::Bytes> packed = mkdata::HuffmanPack(body);
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(packed);
    WriteBytes(Host(SaveDataPath(slot)), *packed);
    mkdata::SavegameInfoRecord info;
    info.byteSum = mkdata::ByteSum(*packed);
    WriteBytes(Host(SaveInfoPath(slot)), mkdata::SavegameInfoBytes(info));
  }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : game.sys.boxes) texts.push_back(box.text);
    return texts;
  }

  harness::GameHarness game;
};

TEST_F(SavegameTest, IndexFileHoldsItsFieldsInOrder) {
  CGameFrame& frame = *game.Frame();
  // 255 characters is the shortest name that no longer fits the one-byte length, so it exercises
  // the longer length form.
  frame.m_SaveName = CString(std::string(255, 'n'));
  frame.m_DataByteSum = 0x12345678;
  g_PixelFormat = kPixelFormat565;
  for (int i = 0; i < kThumbnailPixels; ++i) g_MenuLoad.m_Preview[i] = static_cast<uint16_t>(3 * i);
  {
    // The inner block closes the archive and the file before the bytes are read back from disk.
    CFile file("savegame\\golden.info", CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    frame.SerializeInfo(ar);
    ar.Close();
  }
  // Built byte by byte: version 2, magic 485, the sum, a 255-character name (0xFF and a 16-bit
  // length), the three times of 2000-01-01 00:00 UTC, pixel format 2, the pixels.
  mkdata::ByteWriter golden;
  golden.U16(2).U16(485).U32(0x12345678).U8(0xFF).U16(255).Text(std::string(255, 'n'));
  golden.U8(8).Text("00:00:00").U8(12).Text("Jan 01, 2000").U8(9).Text("Sat 00:00").U32(2);
  for (int i = 0; i < kThumbnailPixels; ++i) golden.U16(static_cast<uint16_t>(3 * i));
  const std::vector<uint8_t> written = ReadBytes(Host("savegame\\golden.info"));
  EXPECT_EQ(written, golden.bytes());
  // The writer must match the game's format as well, since other tests forge slots with it.
  // Version, magic and pixel format are left at the record's defaults.
  mkdata::SavegameInfoRecord record;
  record.byteSum = 0x12345678;
  record.name = std::string(255, 'n');
  record.time = "00:00:00";
  record.date = "Jan 01, 2000";
  record.dayTime = "Sat 00:00";
  for (int i = 0; i < kThumbnailPixels; ++i) record.thumbnail[i] = static_cast<uint16_t>(3 * i);
  EXPECT_EQ(mkdata::SavegameInfoBytes(record), golden.bytes());

  // Reading replaces the name, the sum and the times and ignores the version word.
  std::vector<uint8_t> other = written;
  // Changes the low byte of the version word from 2 to 9; the load below must still succeed.
  other[0] = 9;
  WriteBytes(Host("savegame\\golden.info"), other);
  // The fields are spoiled first, so the expected values can only come from the file.
  frame.m_SaveName = "x";
  frame.m_DataByteSum = 0;
  CFile file("savegame\\golden.info", CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  frame.SerializeInfo(ar);
  EXPECT_EQ(frame.m_SaveName, std::string(255, 'n'));
  EXPECT_EQ(frame.m_DataByteSum, 0x12345678u);
  EXPECT_EQ(frame.m_TimeTexts[1], "Jan 01, 2000");
}

TEST_F(SavegameTest, SaveLoadSaveGivesIdenticalBytes) {
  AddOneOfEachKind();
  // Without at least one object of each kind the round trip could pass while saving nothing of
  // that kind.
  for (int* count : {g_UnitCount, g_BuildingCount, g_BulletCount, g_AirUnitCount})
    ASSERT_GT(count[0] + count[1] + count[2], 0);
  ASSERT_EQ(g_Clouds.GetSize(), COptions::CloudTarget(1));
  g_Options[0].Save();
  // Needed before each of the two saves, because the save and the load in between use the local
  // stream and would change the filler bytes.
  FixLocalRandom();
  ASSERT_TRUE(SaveGame("First", 1));
  // Taken after the save, so anything the save itself changes is in the digest on both sides.
  const uint64_t saved = Part("savegame");
  const int units = ObjectsIn(g_UnitCount), craters = g_Craters.GetSize();

  ASSERT_TRUE(LoadGame(1));
  EXPECT_EQ(Part("savegame"), saved);
  EXPECT_EQ(ObjectsIn(g_UnitCount), units);
  EXPECT_EQ(g_Craters.GetSize(), craters);
  EXPECT_EQ(g_AdvancerLossX[1].GetSize(), 1);
  EXPECT_EQ(g_CraterGrid[MapCell(10, 5)], 1);
  FixLocalRandom();
  ASSERT_TRUE(SaveGame("First", 2));
  // Only the data files are compared; the index files are not part of this check.
  EXPECT_EQ(ReadBytes(Host(SaveDataPath(1))), ReadBytes(Host(SaveDataPath(2))));
  EXPECT_TRUE(Boxes().empty());
  // The body's temporary file is gone after both.
  EXPECT_FALSE(fs::exists(Host("savegame\\t01")));
}

// What a savegame does not hold and a run depends on: the clock with the ticks of the next
// frame, the computer player's strike countdown (never reset) and the local stream, which a
// save and a load each refill.
struct Unsaved {
  // The constructor takes the snapshot, and Restore writes it back. The table is copied by value
  // because the live one gets overwritten; its size must be unchanged when Restore copies it back.
  Unsaved()
      : time(g_GameTime),
        prev(g_PrevGameTime),
        tickInSecond(g_TickInSecond),
        steps(g_StepsThisFrame),
        stepTicks(g_StepTicks, g_StepTicks + g_StepsThisFrame),
        aiCountdown(g_AiStrikeCountdown),
        local(g_LocalRandomTable, g_LocalRandomTable + g_LocalRandomCount),
        localPosition(g_LocalRandom) {}
  void Restore() const {
    g_GameTime = time;
    g_PrevGameTime = prev;
    g_TickInSecond = tickInSecond;
    g_StepsThisFrame = steps;
    std::copy(stepTicks.begin(), stepTicks.end(), g_StepTicks);
    g_AiStrikeCountdown = aiCountdown;
    std::copy(local.begin(), local.end(), g_LocalRandomTable);
    g_LocalRandom = localPosition;
  }

  CGameTime time, prev;
  int tickInSecond, steps;
  std::vector<int> stepTicks;
  int32_t aiCountdown;
  std::vector<uint16_t> local;
  int localPosition;
};

TEST_F(SavegameTest, LoadedWorldPlaysOnAsTheSavedOne) {
  AddOneOfEachKind();
  ASSERT_TRUE(SaveGame("Play on", 1));
  // Order matters: the snapshot follows the save, which refills the local stream, and the restore
  // follows the load, which does so again. Both runs of 30 ticks then start from the same state
  // and must end with the same digest.
  const Unsaved unsaved;
  game.RunTicks(30, 10, false);
  const uint64_t played = Part("savegame");
  ASSERT_TRUE(LoadGame(1));
  unsaved.Restore();
  game.RunTicks(30, 10, false);
  EXPECT_EQ(Part("savegame"), played);
}

TEST_F(SavegameTest, ChangedDataByteIsCorruptAndLeavesTheGame) {
  ASSERT_TRUE(SaveGame("Whole", 3));
  std::vector<uint8_t> data = ReadBytes(Host(SaveDataPath(3)));
  // Flipping one bit changes this byte by 16 up or down, so the byte sum in the index can no
  // longer match.
  data[data.size() / 2] ^= 0x10;
  WriteBytes(Host(SaveDataPath(3)), data);
  const uint64_t world = harness::WorldDigest();
  EXPECT_FALSE(LoadGame(3));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Korvanth: The savegame is corrupted"});
  // The whole world is compared, not just the saved part: the mismatch must be found before
  // anything is replaced.
  EXPECT_EQ(harness::WorldDigest(), world);
  EXPECT_EQ(g_GameState, kStatePlay);
}

TEST_F(SavegameTest, MissingIndexFileLeavesTheGame) {
  const uint64_t world = harness::WorldDigest();
  // True does not mean that a game was loaded. A missing index shows a box, returns true and
  // leaves the world as it was.
  EXPECT_TRUE(LoadGame(3));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Korvanth: UnableToOpenFile 'savegame_03.info'"});
  game.sys.boxes.clear();
  // Slot 60 also returns true but shows no box, although SaveSlotName has names up to 99.
  EXPECT_TRUE(LoadGame(60));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(harness::WorldDigest(), world);
}

TEST_F(SavegameTest, IndexWithAnotherMagicCannotLoad) {
  ASSERT_TRUE(SaveGame("Magic", 4));
  std::vector<uint8_t> info = ReadBytes(Host(SaveInfoPath(4)));
  // Byte 2 is the low byte of the magic, after the two-byte version: 485 (0x01E5) becomes 484.
  info[2] ^= 1;
  WriteBytes(Host(SaveInfoPath(4)), info);
  EXPECT_FALSE(LoadGame(4));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("Korvanth: Cannot load the game.\nCause: ", 0), 0u) << Boxes()[0];
}

TEST_F(SavegameTest, LowFreeSpaceTouchesNoFile) {
  ASSERT_TRUE(SaveGame("Old", 5));
  // A leftover body file is planted to show that a refused save or load neither overwrites nor
  // deletes it.
  WriteBytes(Host("savegame\\t05"), {1, 2, 3});
  const auto files = SavegameFiles();
  // One byte short of 2,000,000. Slot 5 has files that must keep their bytes, and slot 6 has none
  // and must not gain some.
  game.sys.freeDiskBytes = 1999999;
  EXPECT_FALSE(SaveGame("New", 5));
  EXPECT_FALSE(SaveGame("New", 6));
  EXPECT_FALSE(LoadGame(5));
  const std::string box = "Korvanth: Error: you need more that 2MB free space on your harddisk!";
  // One box for each of the three refused calls.
  EXPECT_EQ(Boxes(), std::vector<std::string>(3, box));
  EXPECT_EQ(SavegameFiles(), files);
}

TEST_F(SavegameTest, InterruptedSaveLeavesTheOldSaveLoadable) {
  ASSERT_TRUE(SaveGame("Old", 4));
  const uint64_t saved = Part("savegame");
  game.RunTicks(20, 10, false);
  // The world must have moved on, or the final comparison could not tell the old save from the
  // current game.
  ASSERT_NE(Part("savegame"), saved);
  // The new index cannot be created: the save stops after the new data file was written.
  const std::string blocker = Host(SaveInfoPath(4)) + ".tmp";
  // A directory occupies the name of the index's temporary file, so that file cannot be opened for
  // writing.
  fs::create_directory(blocker);
  EXPECT_FALSE(SaveGame("New", 4));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Korvanth: UnableToOpenFile 'savegame_04.info'"});
  fs::remove(blocker);
  EXPECT_FALSE(fs::exists(Host(SaveDataPath(4)) + ".tmp"));
  // The old index still carries the byte sum of the old data, so the load works only if the old
  // data file is still in place as well.
  EXPECT_TRUE(LoadGame(4));
  EXPECT_EQ(Part("savegame"), saved);
}

TEST_F(SavegameTest, LoadMergesProgressAndBringsCloudsToTheOption) {
  std::array<uint8_t, 50> states = {};
  states[5] = CPassedLevels::kPassed;
  WriteBytes(Host(CPassedLevels::kFileName), mkdata::ProgressFileBytes(states));
  g_Options[0].m_cloudLevel = 1;
  g_Options[0].ApplyClouds();
  ASSERT_TRUE(SaveGame("Progress", 2));

  // The savegame holds level 5 as passed, while the file now has 5 and 7 open. The merge on load
  // must keep 5 passed from the savegame and 7 open from the file, and write the result to disk.
  states[5] = states[7] = CPassedLevels::kOpen;
  WriteBytes(Host(CPassedLevels::kFileName), mkdata::ProgressFileBytes(states));
  // ApplyClouds is deliberately not called here: the load itself has to grow the clouds saved at
  // level 1 to the target of level 3.
  g_Options[0].m_cloudLevel = 3;
  ASSERT_TRUE(LoadGame(2));
  CPassedLevels file;
  file.Load();
  EXPECT_EQ(file.GetState(5), CPassedLevels::kPassed);
  EXPECT_EQ(file.GetState(7), CPassedLevels::kOpen);
  EXPECT_EQ(file.GetState(8), CPassedLevels::kLocked);
  EXPECT_EQ(g_Clouds.GetSize(), COptions::CloudTarget(3));
}

// Damaged bodies, made from the writer's small world. Each is refused: the load returns
// false, the world is reset and the game goes to the main menu.
struct Damage {
  const char* name;
  // Changes the record before it is turned into bytes, so the rest of the body stays well formed.
  std::function<void(mkdata::SavegameBodyRecord&)> apply;
  const char* box;  // the start of the box shown
};

TEST_F(SavegameTest, DamagedBodiesAreRefusedCleanly) {
  // The start shared by most of the boxes; the cause that follows is not checked.
  const char* cannot = "Korvanth: Cannot load the game.\nCause: ";
  const Damage damages[] = {
      {"magic", [](auto& b) { b.magic = 0x5A11; }, cannot},
      {"level", [](auto& b) { b.level = 31; }, cannot},
      {"serial", [](auto& b) { b.serials[1][5] = 61; }, cannot},
      {"negative loss count", [](auto& b) { b.lossCount = -5; }, cannot},
      {"huge loss count", [](auto& b) { b.lossCount = 0x7FFFFFFF; }, cannot},
      {"loss off the map", [](auto& b) { b.lossX[1] = {128}; }, cannot},
      {"panel tag", [](auto& b) { b.tags[0] = "P2v4"; },
       "Korvanth: The savegame is corrupted. (panel2 loading)"},
      {"end tag", [](auto& b) { b.tags[4] = "Checksun"; }, "Korvanth: The savegame is corrupted"},
      {"unit count", [](auto& b) { b.units[2].count = 1001; }, cannot},
      {"unit beyond the count", [](auto& b) { b.units[0].count = 0; }, cannot},
      {"unit in another slot",
       [](auto& b) {
         mkdata::UnitRecord unit;
         // The record's id no longer fits slot 0, under which it is stored.
         unit.id += 5;
         b.units[0].objects = {{0, mkdata::UnitRecordBytes(unit)}};
       },
       cannot},
      {"building of another side", [](auto& b) { b.buildings[1].objects = b.buildings[0].objects; },
       cannot},
      {"bullet count", [](auto& b) { b.bullets[0].count = -2; }, cannot},
      {"crater count", [](auto& b) { b.craterCount = 0x10000000; }, cannot},
      {"crater far off the map",
       [](auto& b) {
         mkdata::CraterRecord crater;
         // 255 below the largest signed 32-bit value, so adding 256 to this coordinate would
         // already overflow.
         crater.x = 0x7FFFFF00;
         b.craters = {mkdata::CraterRecordBytes(crater)};
       },
       cannot},
      {"cloud count", [](auto& b) { b.cloudCount = -1; }, cannot},
      {"clouds missing",
       [](auto& b) {
         b.clouds.clear();
         // The count promises one cloud but no record follows, so the reader would take the next
         // part of the body for a cloud.
         b.cloudCount = 1;
       },
       cannot},
  };
  // The intact body loads.
  WriteSlot(8, mkdata::SavegameBodyBytes(mkdata::SmallSavegameBody()));
  ASSERT_TRUE(LoadGame(8)) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(ObjectsIn(g_UnitCount) + ObjectsIn(g_BuildingCount) + ObjectsIn(g_BulletCount) +
                ObjectsIn(g_AirUnitCount),
            4);
  EXPECT_EQ(g_Craters.GetSize(), 1);

  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each case starts from an intact body, so damages do not add up.
    mkdata::SavegameBodyRecord body = mkdata::SmallSavegameBody();
    damage.apply(body);
    WriteSlot(8, mkdata::SavegameBodyBytes(body));
    // The previous refusal left the game in the main menu. Going back to play makes the state
    // check below prove that this load changed it.
    SetGameState(kStatePlay);
    game.sys.boxes.clear();
    EXPECT_FALSE(LoadGame(8));
    ASSERT_EQ(Boxes().size(), 1u) << ::testing::PrintToString(Boxes());
    EXPECT_EQ(Boxes()[0].rfind(damage.box, 0), 0u) << Boxes()[0];
    EXPECT_EQ(g_GameState, kStateMainMenu);
    EXPECT_EQ(ObjectsIn(g_UnitCount) + ObjectsIn(g_BuildingCount) + ObjectsIn(g_BulletCount) +
                  ObjectsIn(g_AirUnitCount),
              0);
    EXPECT_EQ(g_Craters.GetSize(), 0);
    // The temporary unpacked body must be removed on a refusal too, not only after a successful
    // load.
    EXPECT_FALSE(fs::exists(Host(SaveBodyPath(8))));
  }
  // A body cut anywhere is refused too.
  const mkdata::Bytes whole = mkdata::SavegameBodyBytes(mkdata::SmallSavegameBody());
  // The cuts fall near the start, at byte 100, in the middle and one byte before the end.
  // WriteSlot packs and sums the shortened body, so the loader has to notice that the data runs
  // out.
  for (const size_t keep : {size_t{3}, size_t{100}, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(keep);
    WriteSlot(8, mkdata::Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(keep)));
    game.sys.boxes.clear();
    EXPECT_FALSE(LoadGame(8));
    EXPECT_EQ(ObjectsIn(g_UnitCount), 0);
  }
}

}  // namespace
