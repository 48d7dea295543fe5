// Announcements: rows sliding in, ageing and pushed down, the events that add rows and speak,
// the savegame records and drawing through the bounds-checked picture lookup.
#include "ingame/announcements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/registry/registry.h"
#include "display/sprite_sets.h"
#include "ingame/overlay_fixture.h"
#include "mkdata/savegame_records.h"
#include "platform/classlib/file.h"

namespace {

using ingametest::AsFrame;
using ingametest::kGround;
using Bytes = std::vector<uint8_t>;

// Widths in sprite font 10 at letter spacing -2 with 6-pixel glyphs: 4 per letter, 4 a space.
constexpr int kCapturedWidth = 68;    // "Building captured"
constexpr int kTurretLostWidth = 64;  // "Turret destroyed"

const char kCapturedSpeech[] = "data/sounds/speech/06-building-captured.wav";
const char kTurretLostSpeech[] = "data/sounds/speech/04-turret-destroyed.wav";

class AnnouncementTest : public ingametest::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    g_TutorialStep = -1;
    g_LocalPlayer = 0;
  }
  void TearDown() override {
    for (int i = 0; i < 30; ++i) Pictures()[i] = nullptr;
    OverlayTest::TearDown();
  }
  static SpriteFrame** Pictures() { return SpriteSet("extras\\chinese_actionsit"); }
  // Frames of one tick each, numbered on from the last.
  void RunFrames(CActionSituation& list, int n) {
    for (int i = 0; i < n; ++i) {
      SetTicks(1, tick_++);
      list.Update();
    }
  }
  static CString Speech() { return g_Audio.SpeechPlayer().File(); }

  Bytes Store(CActionSituation& list) {
    {
      CFile file("out.bin", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      list.Serialize(ar);
      ar.Close();
    }
    std::ifstream in("out.bin", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Loads the bytes into the list; the archive exception's cause, or -1 without one.
  int Load(CActionSituation& list, const Bytes& bytes) {
    ingametest::WriteFileBytes("in.bin", bytes);
    CFile file("in.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    try {
      list.Serialize(ar);
    } catch (const CArchiveException& e) {
      return e.m_cause;
    }
    return -1;
  }

  int tick_ = 0;
};

using mkdata::AnnouncementListBytes;
using List = mkdata::AnnouncementListRecord;
using Row = mkdata::AnnouncementRowRecord;

TEST_F(AnnouncementTest, RowsSlideInAgeAfterArrivingAndArePushedDownByNewerOnes) {
  CActionSituation list;
  list.Announce(kEventBuildingCaptured, -1, -1, 1);
  ASSERT_EQ(list.m_Rows.GetSize(), 1);
  const CActionSituationRow& first = list.m_Rows[0];
  EXPECT_EQ(first.m_X, 10 - kCapturedWidth);  // its right end at x = 10
  EXPECT_EQ(first.m_Y, -42);
  EXPECT_EQ(first.m_Picture, 0);
  EXPECT_EQ(first.m_Text, "Building captured");

  // Three pixels a tick, never past 10; the lifetime waits until the row has arrived.
  RunFrames(list, 22);
  EXPECT_EQ(list.m_Rows[0].m_X, 10 - kCapturedWidth + 66);
  RunFrames(list, 1);
  EXPECT_EQ(list.m_Rows[0].m_X, 10);
  EXPECT_EQ(list.m_Rows[0].m_Lifetime, 480);

  // A newer row starts 40 pixels left of the older one's x minus its own width; the older one
  // moves down 20 pixels at 30 pixels a second.
  list.Announce(kEventTurretDestroyed, -1, -1, 1);
  ASSERT_EQ(list.m_Rows.GetSize(), 2);
  EXPECT_EQ(list.m_Rows[0].m_X, 10 - kTurretLostWidth - 40);
  EXPECT_EQ(list.m_Rows[1].m_PendingMove, 20);
  int expectedY = -42;
  for (int i = 0; i < 60; ++i) {
    const int step = g_SpeedSteps[30][tick_ % 60];
    RunFrames(list, 1);
    expectedY = std::min(expectedY + step, -22);
    ASSERT_EQ(list.m_Rows[1].m_Y, expectedY) << "tick " << i;
  }
  EXPECT_EQ(list.m_Rows[1].m_PendingMove, 0);
  EXPECT_EQ(list.m_Rows[1].m_Lifetime, 420);

  // The older row ends 480 ticks after its arrival, the newer one later.
  RunFrames(list, 419);
  EXPECT_EQ(list.m_Rows.GetSize(), 2);
  RunFrames(list, 1);
  ASSERT_EQ(list.m_Rows.GetSize(), 1);
  EXPECT_EQ(list.m_Rows[0].m_Text, "Turret destroyed");

  // A row pushed below the bottom edge is finished before its time.
  list.m_Rows[0].m_Y = -1;
  list.m_Rows[0].m_PendingMove = 20;
  RunFrames(list, 6);
  EXPECT_TRUE(list.m_Rows.IsEmpty());
  int x = 0, y = 0;
  EXPECT_FALSE(list.GetLastEventPos(&x, &y));
}

TEST_F(AnnouncementTest, SeveralTicksInOneFrameCountLikeSingleFrames) {
  CActionSituation one, many;
  one.Announce(kEventBuildingLost, -1, -1, 1);
  many.Announce(kEventBuildingLost, -1, -1, 1);
  RunFrames(one, 30);
  one.Announce(kEventBuildingLost, -1, -1, 1);
  RunFrames(one, 90);
  SetTicks(30, 0);
  many.Update();
  many.Announce(kEventBuildingLost, -1, -1, 1);
  SetTicks(90, 30);
  many.Update();
  ASSERT_EQ(many.m_Rows.GetSize(), one.m_Rows.GetSize());
  for (int i = 0; i < one.m_Rows.GetSize(); ++i) {
    EXPECT_EQ(many.m_Rows[i].m_X, one.m_Rows[i].m_X);
    EXPECT_EQ(many.m_Rows[i].m_Y, one.m_Rows[i].m_Y);
    EXPECT_EQ(many.m_Rows[i].m_Lifetime, one.m_Rows[i].m_Lifetime);
  }
}

TEST_F(AnnouncementTest, RowsPositionsAndSpeechByEventPlayerAndTutorial) {
  StartSound({kCapturedSpeech, kTurretLostSpeech});
  struct Case {
    const char* what;
    int event, x, y, player, tutorialStep;
    int rows;
    int posX, posY;  // the stored position afterwards (from 5, 6)
    const char* speech;
  };
  const Case cases[] = {
      {"local event", kEventBuildingCaptured, 100, 200, 0, -1, 1, 100, 200,
       "data\\sounds\\speech\\06-building-captured.wav"},
      {"one coordinate", kEventBuildingCaptured, -1, 200, 0, -1, 1, 5, 200,
       "data\\sounds\\speech\\06-building-captured.wav"},
      {"event without speech", kEventNewAirstrikeReady, 7, 8, 0, -1, 1, 7, 8, ""},
      {"other player", kEventBuildingCaptured, 7, 8, 1, -1, 1, 7, 8, ""},
      {"tutorial", kEventBuildingCaptured, 7, 8, 0, 4, 0, 5, 6, ""},
      {"event 0", 0, 7, 8, 0, -1, 0, 7, 8, ""},
      {"event 25", kEventCount, 7, 8, 0, -1, 0, 7, 8, ""},
      {"negative event", -3, 7, -1, 0, -1, 0, 7, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_Audio.SpeechPlayer().ReleaseInterfaces();
    CActionSituation list;
    list.Announce(kEventBuildingRepaired, 5, 6, 1);  // a row so that the position is shown
    g_TutorialStep = c.tutorialStep;
    list.Announce(c.event, c.x, c.y, c.player);
    g_TutorialStep = -1;
    EXPECT_EQ(list.m_Rows.GetSize(), 1 + c.rows);
    int x = 0, y = 0;
    EXPECT_TRUE(list.GetLastEventPos(&x, &y));
    EXPECT_EQ(x, c.posX);
    EXPECT_EQ(y, c.posY);
    EXPECT_EQ(Speech(), c.speech);
  }

  // Speech already playing is not interrupted.
  g_Audio.SpeechPlayer().ReleaseInterfaces();
  CActionSituation list;
  list.Announce(kEventBuildingCaptured, -1, -1, 0);
  list.Announce(kEventTurretDestroyed, -1, -1, 0);
  EXPECT_EQ(list.m_Rows.GetSize(), 2);
  EXPECT_EQ(Speech(), "data\\sounds\\speech\\06-building-captured.wav");
}

TEST_F(AnnouncementTest, TheRegistryAnnouncesToTheNewOwnersList) {
  g_ActionSituation[1].Reset();
  g_RegistryLinks.announce(1, kAnnounceBuildingCaptured, 320, 640);
  ASSERT_EQ(g_ActionSituation[1].m_Rows.GetSize(), 1);
  EXPECT_EQ(g_ActionSituation[1].m_Rows[0].m_Text, "Building captured");
  EXPECT_TRUE(g_ActionSituation[0].m_Rows.IsEmpty());
}

TEST_F(AnnouncementTest, SavedListsKeepEveryFieldAndDamagedRecordsLeaveTheRowsAlone) {
  CActionSituation list;
  list.Announce(kEventNewTechLevel, 33, 44, 1);
  list.Announce(kEventBomberReady, -1, -1, 1);
  list.m_Rows[1].m_PendingMove = 7;
  const Bytes stored = Store(list);
  // The head and the first row byte by byte: schema 1, magic, position, count; schema 2,
  // magic, the text, x, y, lifetime, pending move, picture.
  const Bytes head = {0x01, 0x00, 0xA8, 0xF8, 33,  0,    0,    0,    44,   0,   0,
                      0,    2,    0,    0,    0,   0x02, 0x00, 0xDB, 0xD8, 12,  'B',
                      'o',  'm',  'b',  'e',  'r', ' ',  'r',  'e',  'a',  'd', 'y'};
  ASSERT_GE(stored.size(), head.size());
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(head.size())), head);
  const int bomberX = 10 - 96 - 48 - 40;  // left of the older row, 48 wide
  EXPECT_EQ(stored, AnnouncementListBytes(
                        List{33,
                             44,
                             {Row{"Bomber ready", bomberX, -42, 480, 0, 17},
                              Row{"New tech-level available", 10 - 96, -42, 480, 7, 24}}}));

  CActionSituation loaded;
  loaded.Announce(kEventBuildingLost, 1, 2, 1);  // replaced by the loaded rows
  ASSERT_EQ(Load(loaded, stored), -1);
  EXPECT_EQ(Store(loaded), stored);

  // A row of schema 1 shows picture 1.
  Row old{"old", -5, -30, 100, 3, 0, 1};
  ASSERT_EQ(Load(loaded, AnnouncementListBytes(List{1, 2, {old}})), -1);
  ASSERT_EQ(loaded.m_Rows.GetSize(), 1);
  EXPECT_EQ(loaded.m_Rows[0].m_Picture, 1);
  EXPECT_EQ(loaded.m_Rows[0].m_X, -5);
  EXPECT_EQ(loaded.m_Rows[0].m_PendingMove, 3);

  const Row good{"a", 10, -42, 480, 0, 3};
  Row badMagic = good, farX = good, farY = good, farMove = good;
  badMagic.magic = 0xD8DC;
  farX.x = INT32_MIN;
  farY.y = INT32_MAX;
  farMove.pendingMove = INT32_MAX;
  List badListMagic{1, 2, {}};
  badListMagic.magic = 0xF8A9;
  struct Damaged {
    const char* what;
    Bytes bytes;
    int cause;
  };
  const Damaged damaged[] = {
      {"list magic", AnnouncementListBytes(badListMagic), CArchiveException::badIndex},
      {"row magic", AnnouncementListBytes(List{1, 2, {good, badMagic}}),
       CArchiveException::badIndex},
      {"count past the end", AnnouncementListBytes(List{1, 2, {good}, 1000000}),
       CArchiveException::endOfFile},
      {"x far off", AnnouncementListBytes(List{1, 2, {farX}}), CArchiveException::badIndex},
      {"y far off", AnnouncementListBytes(List{1, 2, {farY}}), CArchiveException::badIndex},
      {"move far off", AnnouncementListBytes(List{1, 2, {farMove}}), CArchiveException::badIndex},
  };
  for (const Damaged& d : damaged) {
    SCOPED_TRACE(d.what);
    EXPECT_EQ(Load(loaded, d.bytes), d.cause);
    ASSERT_EQ(loaded.m_Rows.GetSize(), 1);
    EXPECT_EQ(loaded.m_Rows[0].m_Text, "old");
    int x = 0, y = 0;
    loaded.GetLastEventPos(&x, &y);
    EXPECT_EQ(x, 1);
  }
  // A negative count cannot come from a saved list.
  Bytes negativeCount = AnnouncementListBytes(List{1, 2, {}});
  negativeCount[12] = negativeCount[13] = negativeCount[14] = negativeCount[15] = 0xFF;
  EXPECT_EQ(Load(loaded, negativeCount), CArchiveException::badIndex);
  EXPECT_EQ(loaded.m_Rows.GetSize(), 1);
}

TEST_F(AnnouncementTest, DrawsEachRowAtItsPlaceAndNothingForAPictureOutsideTheSet) {
  const mkdata::Bytes picture = mkdata::SpriteFrameBytes(mkdata::SolidFrame(20, 10, 3, 3, 0x001F));
  Pictures()[5] = const_cast<SpriteFrame*>(AsFrame(picture));
  CActionSituation list;
  for (int index : {5, 29, 30, -1, 100000}) {  // 29: an empty slot, the rest outside the set
    CActionSituationRow row;
    row.Set(index, "x", 10 + (index == 5 ? 0 : 50), -42, 480);
    list.m_Rows.Add(row);
  }
  g_SavedRects.RemoveAll();
  list.MarkDirty();
  ASSERT_EQ(g_SavedRects.GetSize(), 1);
  const RECT saved = g_SavedRects[0];
  EXPECT_EQ(saved.left, 10);
  EXPECT_EQ(saved.top, 480 - 42);
  EXPECT_EQ(saved.right, 10 + 23);
  EXPECT_EQ(saved.bottom, 480 - 42 + 13);

  list.Draw();
  // Top-left corner at (x, screen height + y), the hot spot not applied.
  EXPECT_EQ(At(10, 438), 0x001F);
  EXPECT_EQ(At(29, 447), 0x001F);
  EXPECT_EQ(At(30, 438), kGround);
  EXPECT_EQ(At(9, 438), kGround);
  for (int y = 400; y < 480; ++y)
    for (int x = 40; x < 200; ++x) ASSERT_EQ(At(x, y), kGround) << x << "," << y;

  // A row partly below the screen is clipped, not drawn past the buffer.
  list.m_Rows[0].m_Y = -4;
  list.Draw();
  EXPECT_EQ(At(10, 479), 0x001F);
  g_SavedRects.RemoveAll();
}

}  // namespace
