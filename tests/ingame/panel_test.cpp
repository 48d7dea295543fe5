// The side panel: its layout after a reset, the production rows at the three screen sizes, the
// strike column, the hit test's priorities, the upgrade click, the savegame record and the
// drawing of counters, stock counts and the minimap.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "battlefield/units/unit.h"
#include "ingame/name_tables.h"
#include "ingame/panel_fixture.h"
#include "mkdata/bytes.h"
#include "net/order_records.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"

namespace paneltest {
namespace {

TEST_F(PanelTest, ResetLaysOutTheEnabledSupportItemsAndTheFrames) {
  panel.m_SupportEnabled[0] = panel.m_SupportEnabled[3] = 0;  // kinds 25 and 28 off
  const SpriteFrame* plasma = Install("extras\\ikony", 27, 0x1111);
  panel.m_StrikeStock[2] = 4;
  panel.m_AiTactic = 3;
  panel.m_StrikeCooldown = 50;
  panel.Reset(1);
  EXPECT_EQ(panel.m_Player, 1);
  EXPECT_EQ(panel.m_StrikeStock[2], 0);
  EXPECT_EQ(panel.m_AiTactic, 0);
  EXPECT_EQ(panel.m_StrikeCooldown, 0);
  ASSERT_EQ(panel.m_SupportButtonCount, 3);
  EXPECT_EQ(panel.m_SupportButtons[0].m_Value, 26);
  EXPECT_EQ(panel.m_SupportButtons[1].m_Value, 27);
  EXPECT_EQ(panel.m_SupportButtons[1].m_Normal, plasma);
  EXPECT_EQ(panel.m_SupportButtons[2].m_Value, 29);
  // They enter from beyond the right edge into a row from right to left.
  for (int n = 0; n < 3; ++n) {
    const CPanel2Button& b = panel.m_SupportButtons[n];
    EXPECT_EQ(b.ScreenX(), 640 + 49);
    EXPECT_EQ(b.ScreenY(), 480 - 21);
    EXPECT_EQ(b.m_TargetX, -11 - 57 * n);
    EXPECT_EQ(b.m_SlideSpeed, 6);
  }
  EXPECT_EQ(panel.m_InfoFrame.ScreenX(), 640 - 65);
  EXPECT_EQ(panel.m_InfoFrame.m_Y, -91);
  EXPECT_EQ(panel.m_RallyMarker.m_Y, -1000);

  // With all five enabled they fill x = -11 to -239.
  for (uint8_t& enabled : panel.m_SupportEnabled) enabled = 1;
  panel.Reset(0);
  g_StepsThisFrame = 100;
  panel.Tick();
  EXPECT_EQ(panel.m_SupportButtons[0].m_X, -11);
  EXPECT_EQ(panel.m_SupportButtons[4].m_X, -239);
}

TEST_F(PanelTest, RowLayoutAtTheThreeScreenSizes) {
  struct Case {
    int width, height, rows, firstY;
  };
  const Case cases[] = {
      {640, 480, 1, 305},  {640, 480, 3, 245},  {640, 480, 4, 225}, {640, 480, 5, 195},
      {800, 600, 1, 350},  {800, 600, 4, 260},  {800, 600, 5, 230}, {1024, 768, 1, 434},
      {1024, 768, 2, 404}, {1024, 768, 5, 314},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.rows << " rows");
    ClearRegistry();
    g_ScreenWidth = g_ViewWidth = c.width;
    g_ScreenHeight = c.height;
    const int kinds[] = {1, 4, 7, 10, 13};
    CBuilding* b = Place(kKindLightFactory, {}, 5);
    for (int i = 0; i < c.rows; ++i) b->m_Slots[i].m_Kind = kinds[i];
    panel.UpdateProduction();
    ASSERT_EQ(panel.m_RowCount, c.rows);
    EXPECT_EQ(panel.m_ShownBuilding, b);
    for (int r = 0; r < c.rows; ++r) {
      EXPECT_EQ(panel.m_UnitIcons[r].m_X, c.width - 28);
      EXPECT_EQ(panel.m_UnitIcons[r].m_Y, c.firstY + 60 * r);
      EXPECT_EQ(panel.m_UnitIcons[r].m_Value, kinds[r]);
      EXPECT_EQ(panel.m_UpgradeIcons[r].m_X, c.width - 68);
      EXPECT_EQ(panel.m_UpgradeIcons[r].m_Y, c.firstY + 60 * r - 3);
    }
    // The rally marker sits above the first row of a selected factory.
    EXPECT_EQ(panel.m_RallyMarker.m_X, c.width - 24);
    EXPECT_EQ(panel.m_RallyMarker.m_Y, c.firstY - 41);
  }
}

TEST_F(PanelTest, RowsFollowTheSlotsWithLockedDimmedAndExhaustedUpgradesHidden) {
  const SpriteFrame* icon = Install("extras\\ikony", 5, 0x2222);
  g_Research[0] = 500;
  // Slot 1 is empty, slot 3 has used its upgrade, slots from 2 on are locked; 150 has no icon.
  CBuilding* b = Place(kKindGoldMine, {4, 0, 5, 6, 150}, 2);
  b->m_Slots[3].m_UpgradesDone = 1;
  b->m_Slots[0].m_UpgradePrice = 500;
  panel.UpdateProduction();
  ASSERT_EQ(panel.m_RowCount, 4);
  EXPECT_EQ(panel.m_UnitIcons[1].m_Value, 5);
  EXPECT_EQ(panel.m_UnitIcons[1].m_Normal, icon);
  EXPECT_EQ(panel.m_UnitIcons[3].m_Value, 150);
  EXPECT_EQ(panel.m_UnitIcons[3].m_Normal, nullptr);  // past the icon set: no frame
  // Row 0: unlocked and affordable; rows 1 and 2: locked.
  EXPECT_EQ(panel.m_UnitIcons[0].m_DrawMode, CPanel2Button::kDrawPlain);
  EXPECT_EQ(panel.m_UpgradeIcons[0].m_DrawMode, CPanel2Button::kDrawPlain);
  EXPECT_EQ(panel.m_UpgradeIcons[0].m_Number, static_cast<int>(b->m_Id));
  EXPECT_EQ(panel.m_UnitIcons[1].m_DrawMode, CPanel2Button::kDrawDimmed);
  EXPECT_EQ(panel.m_UpgradeIcons[1].m_DrawMode, CPanel2Button::kDrawDimmed);
  EXPECT_EQ(panel.m_UpgradeIcons[2].m_Hidden, 1);
  EXPECT_EQ(panel.m_UpgradeIcons[2].m_Inactive, 1);
  // A Gold Mine is no factory: no rally marker.
  EXPECT_EQ(panel.m_RallyMarker.m_Y, -1000);

  g_Research[0] = 499;
  panel.UpdateProduction();
  EXPECT_EQ(panel.m_UnitIcons[0].m_DrawMode, CPanel2Button::kDrawPlain);
  EXPECT_EQ(panel.m_UpgradeIcons[0].m_DrawMode, CPanel2Button::kDrawDimmed);

  // Deselected, destroyed or another player's selection: no rows.
  b->m_Selected[0] = 0;
  panel.UpdateProduction();
  EXPECT_EQ(panel.m_RowCount, 0);
  EXPECT_EQ(panel.m_ShownBuilding, nullptr);
  b->m_Selected[0] = 1;
  b->m_Destroyed = 1;
  panel.UpdateProduction();
  EXPECT_EQ(panel.m_RowCount, 0);
}

TEST_F(PanelTest, StrikeColumnGrowsShrinksAndSlidesTheButtonsBelowUp) {
  panel.AddStrike(kKindBomberAttack);
  panel.AddStrike(kKindBomberAttack);
  ASSERT_EQ(panel.m_StrikeButtonCount, 1);
  EXPECT_EQ(panel.GetStrikeCount(kKindBomberAttack), 2);
  EXPECT_EQ(panel.m_StrikeStock[0], 2);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Value, kPanelButtonBomber);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Number, 2);
  panel.AddStrike(kKindFighterAssault);
  panel.AddStrike(kKindCarryAll);
  panel.AddStrike(99);  // not a strike
  ASSERT_EQ(panel.m_StrikeButtonCount, 3);
  EXPECT_EQ(panel.m_StrikeStock[4], 1);
  EXPECT_EQ(panel.m_StrikeStock[2], 1);
  EXPECT_EQ(panel.GetStrikeCount(99), 0);
  // New buttons slide in from the left edge into a column 51 pixels apart.
  const CPanel2Button& carrier = panel.m_StrikeButtons[2];
  EXPECT_EQ(carrier.m_Value, kPanelButtonCarrier);
  EXPECT_EQ(carrier.m_X, -19);
  EXPECT_EQ(carrier.m_Y, 162);
  EXPECT_EQ(carrier.m_TargetX, 31);
  g_StepsThisFrame = 20;
  panel.Tick();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(panel.m_StrikeButtons[i].m_X, 31);

  // One left: the number drops; none left: the button goes and those below close up.
  panel.RemoveStrike(kKindBomberAttack);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Number, 1);
  panel.RemoveStrike(kKindBomberAttack);
  ASSERT_EQ(panel.m_StrikeButtonCount, 2);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Value, kPanelButtonFighter);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Y, 111);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_TargetY, 60);
  EXPECT_EQ(panel.m_StrikeButtons[1].m_Value, kPanelButtonCarrier);
  EXPECT_EQ(panel.m_StrikeButtons[1].m_TargetY, 111);
  g_StepsThisFrame = 1;
  panel.Tick();
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Y, 106);  // 5 per tick
  g_StepsThisFrame = 20;
  panel.Tick();
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Y, 60);
  EXPECT_EQ(panel.m_StrikeButtons[1].m_Y, 111);

  // Removing what is not in stock changes nothing; the button above a removed one stays.
  panel.RemoveStrike(kKindBomberAttack);
  EXPECT_EQ(panel.GetStrikeCount(kKindBomberAttack), 0);
  panel.AddStrike(kKindMeteorStorm);
  panel.Tick();
  panel.RemoveStrike(kKindCarryAll);
  ASSERT_EQ(panel.m_StrikeButtonCount, 2);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_TargetY, 60);
  EXPECT_EQ(panel.m_StrikeButtons[1].m_Value, kPanelButtonMeteorStorm);
  EXPECT_EQ(panel.m_StrikeButtons[1].m_Y, 162);
  EXPECT_EQ(panel.m_StrikeButtons[1].m_TargetY, 111);

  panel.ClearStrikes();
  EXPECT_EQ(panel.m_StrikeButtonCount, 0);
  EXPECT_EQ(panel.GetStrikeCount(kKindFighterAssault), 0);
}

TEST_F(PanelTest, StrikeButtonsAreDimmedAndUnclickableDuringTheCooldown) {
  panel.AddStrike(kKindFighterAssault);
  g_StepsThisFrame = 20;
  panel.Tick();
  panel.m_StrikeCooldown = kStrikeCooldownTicks;
  g_StepsThisFrame = 1;
  panel.Tick();
  EXPECT_EQ(panel.m_StrikeCooldown, 179);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_DrawMode, CPanel2Button::kDrawDimmed);
  EXPECT_EQ(panel.HitTest(31, 60, 0), kPanelButtonNone);
  g_StepsThisFrame = 200;
  panel.Tick();
  EXPECT_EQ(panel.m_StrikeCooldown, 0);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_DrawMode, CPanel2Button::kDrawPlain);
  EXPECT_EQ(panel.HitTest(31, 60, 0), kPanelButtonFighter);
}

TEST_F(PanelTest, SupportButtonsDimWithoutTheirCreditsButStillReportTheirKind) {
  g_StepsThisFrame = 100;
  g_Credits[0] = 600;
  panel.Tick();
  EXPECT_EQ(panel.m_SupportButtons[2].m_DrawMode, CPanel2Button::kDrawPlain);   // 27: 600
  EXPECT_EQ(panel.m_SupportButtons[3].m_DrawMode, CPanel2Button::kDrawDimmed);  // 28: 800
  // Button 3 stands at x = -11 - 171 from the right edge.
  EXPECT_EQ(panel.HitTest(640 - 182, 480 - 21, 0), 28);
}

// Every element stacked over one point: later steps of the hit test win.
TEST_F(PanelTest, HitTestPriorityIsLaterStepsWinAndEdgesAreStrict) {
  constexpr int kX = 300, kY = 200;
  panel.m_InfoFrame.SetPos(-400, -400);
  panel.m_MinimapButton.m_AnchorRight = 1;
  panel.m_MinimapButton.SetPos(kX - 640 - 10, kY - 10);
  panel.m_MinimapButton.SetHitRect(0, 0, 76, 76);
  panel.m_RallyMarker.SetPos(kX, kY);
  panel.m_SupportButtons[0].SetPos(kX - 640, kY - 480);
  Place(kKindLightFactory, {4}, 1);
  panel.UpdateProduction();
  panel.m_RallyMarker.SetPos(kX, kY);
  panel.m_UnitIcons[0].SetPos(kX, kY);
  panel.m_UpgradeIcons[0].SetPos(kX, kY);
  panel.AddStrike(kKindTriplerStrafe);
  panel.m_StrikeButtons[0].SetPos(kX, kY);
  panel.m_TutorialArrow.SetPos(kX, kY);
  panel.m_TutorialArrow.SetHitRect(-5, -5, 5, 5);

  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonTripler);
  EXPECT_EQ(panel.m_HoveredButton, kPanelButtonTripler);
  g_TutorialStep = 4;
  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonTripler);  // the arrow is not shown
  panel.m_TutorialArrowShown = 1;
  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonTutorialArrow);
  g_TutorialStep = -1;
  panel.m_StrikeButtons[0].m_DrawMode = CPanel2Button::kDrawDimmed;
  EXPECT_EQ(panel.HitTest(kX, kY, 0), 4);  // the unit icon after the upgrade icon
  panel.m_UnitIcons[0].SetPos(-900, -900);
  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonUpgradeBase + 4);
  panel.m_UpgradeIcons[0].SetPos(-900, -900);
  EXPECT_EQ(panel.HitTest(kX, kY, 0), 25);
  panel.m_SupportButtons[0].SetPos(-900, -900);
  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonRallyMarker);
  panel.m_RallyMarker.SetPos(-900, -900);
  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonMinimap);
  g_Options[0].m_minimap = 0;
  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonNone);
  g_Options[0].m_minimap = 1;
  panel.m_InfoFrame.SetPos(kX - 640, kY);  // the info frame covers the minimap
  EXPECT_EQ(panel.HitTest(kX, kY, 0), kPanelButtonNone);

  // The rally marker's rectangle (-25, -11, 25, 12), edges excluded.
  panel.m_InfoFrame.SetPos(-400, -400);
  g_Options[0].m_minimap = 0;
  panel.m_RallyMarker.SetPos(kX, kY);
  struct Edge {
    int dx, dy, expected;
  };
  const Edge edges[] = {
      {-25, 0, kPanelButtonNone}, {-24, 0, kPanelButtonRallyMarker},
      {25, 0, kPanelButtonNone},  {24, 0, kPanelButtonRallyMarker},
      {0, -11, kPanelButtonNone}, {0, -10, kPanelButtonRallyMarker},
      {0, 12, kPanelButtonNone},  {0, 11, kPanelButtonRallyMarker},
  };
  for (const Edge& e : edges)
    EXPECT_EQ(panel.HitTest(kX + e.dx, kY + e.dy, 0), e.expected) << e.dx << ", " << e.dy;
}

TEST_F(PanelTest, UpgradeClicksNeedTheOwnBuildingAnUnlockedSlotAndTheResearch) {
  g_Research[0] = 1000;
  CBuilding* enemy = Place(kKindLightFactory, {4, 7}, 1, 1, false, 20, 20);
  CBuilding* own = Place(kKindLightFactory, {4, 7}, 1);
  panel.UpdateProduction();
  const int x = panel.m_UpgradeIcons[1].m_X, y = panel.m_UpgradeIcons[1].m_Y;
  // Row 1 is locked (level 1): hovering reports it, clicking does nothing.
  EXPECT_EQ(panel.HitTest(x, y, 1), kPanelButtonUpgradeBase + 7);
  EXPECT_EQ(g_Research[0], 1000);
  EXPECT_EQ(own->m_Slots[1].m_UpgradesDone, 0);
  // Not enough research.
  g_Research[0] = 499;
  EXPECT_EQ(panel.HitTest(panel.m_UpgradeIcons[0].m_X, panel.m_UpgradeIcons[0].m_Y, 1),
            kPanelButtonUpgradeBase + 4);
  EXPECT_EQ(g_Research[0], 499);
  // The enemy's building shown by its id: clicking its icon does nothing.
  g_Research[0] = 1000;
  panel.m_UpgradeIcons[0].m_Number = static_cast<int>(enemy->m_Id);
  panel.HitTest(panel.m_UpgradeIcons[0].m_X, panel.m_UpgradeIcons[0].m_Y, 1);
  EXPECT_EQ(g_Research[0], 1000);
  EXPECT_EQ(enemy->m_Slots[0].m_Kind, 4);
}

TEST_F(PanelTest, AnUpgradeClickPaysUpgradesRedescribesAndOnTheJoiningMachineQueuesAnOrder) {
  g_Research[0] = 1000;
  CBuilding* own = Place(kKindLightFactory, {kKindLightArtillery, kKindHeavyArtillery}, 2);
  panel.UpdateProduction();
  const CPanel2Button& icon = panel.m_UpgradeIcons[0];
  EXPECT_EQ(panel.HitTest(icon.m_X, icon.m_Y, 1), kKindMediumArtillery);
  EXPECT_EQ(g_Research[0], 500);
  EXPECT_EQ(own->m_Slots[0].m_Kind, kKindMediumArtillery);
  EXPECT_EQ(own->m_Slots[0].m_UpgradesDone, 1);
  EXPECT_EQ(panel.m_InfoBox.m_DescriptionSource, kInfoSourceKind);
  EXPECT_EQ(panel.m_InfoBox.m_Texts[kInfoTextDescription],
            GetInfoBoxDescription(kKindMediumArtillery));
  EXPECT_EQ(g_ProductionOrders.GetSize(), 0);  // not a network game
  // A heavy kind has no successor: its click takes no research.
  const CPanel2Button& heavy = panel.m_UpgradeIcons[1];
  EXPECT_EQ(panel.HitTest(heavy.m_X, heavy.m_Y, 1),
            kPanelButtonUpgradeBase + static_cast<int>(kKindHeavyArtillery));
  EXPECT_EQ(g_Research[0], 500);

  // The joining player upgrades its own slot and tells the host.
  g_NetGame = 1;
  g_LocalPlayer = 1;
  g_Research[1] = 500;
  CPanel2& green = g_Panels[1];
  green.Reset(1);
  CBuilding* theirs = Place(kKindLightFactory, {kKindLightPanzer}, 1, 1, false, 20, 20);
  theirs->m_Selected[1] = 1;
  green.UpdateProduction();
  green.HitTest(green.m_UpgradeIcons[0].m_X, green.m_UpgradeIcons[0].m_Y, 1);
  EXPECT_EQ(g_Research[1], 0);
  EXPECT_EQ(theirs->m_Slots[0].m_Kind, kKindMediumPanzer);
  ASSERT_EQ(g_ProductionOrders.GetSize(), 1);
  EXPECT_EQ(g_ProductionOrders[0].buildingId, theirs->m_Id);
  EXPECT_EQ(g_ProductionOrders[0].slot, 0);
  ClearOrderQueues();
}

class PanelRecordTest : public PanelTest {
 protected:
  static mkdata::Bytes Store(CPanel2& p) {
    {
      CFile file("panel.bin", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      p.Serialize(ar);
      ar.Close();
      file.Close();
    }
    std::ifstream in("panel.bin", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Load(CPanel2& p, const mkdata::Bytes& bytes) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteBinaryFile("panel.bin", bytes, &error)) << error;
    CFile file("panel.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    p.Serialize(ar);
  }
  static mkdata::Bytes Record(uint16_t schema, uint16_t magic, std::vector<int32_t> values) {
    mkdata::ByteWriter w;
    w.U16(schema);
    w.U16(magic);
    for (int32_t v : values) w.I32(v);
    return w.Take();
  }
};

TEST_F(PanelRecordTest, RecordIs56BytesAndLoadingRebuildsTheButtonsSilently) {
  StartSound();
  panel.m_AiTactic = 2;
  panel.m_AiTacticTime = 77;
  panel.m_StrikeCooldown = 90;
  panel.m_StrikeStock[0] = 3;  // bomber
  panel.m_StrikeStock[3] = 1;  // tripler
  panel.m_StrikeStock[4] = 2;  // fighter
  const mkdata::Bytes bytes = Store(panel);
  EXPECT_EQ(bytes, Record(2, kPanelMagic, {2, 77, 90, 3, 0, 0, 1, 2, 0, 0, 0, 0, 0}));

  CPanel2& other = g_Panels[1];
  other.Reset(1);
  other.AddStrike(kKindCarryAll);  // a button the record does not hold
  const size_t soundsBefore = Played().size();
  Load(other, bytes);
  EXPECT_EQ(other.m_AiTactic, 2);
  EXPECT_EQ(other.m_AiTacticTime, 77);
  EXPECT_EQ(other.m_StrikeCooldown, 90);
  EXPECT_EQ(other.GetStrikeCount(kKindBomberAttack), 3);
  EXPECT_EQ(other.GetStrikeCount(kKindCarryAll), 0);
  EXPECT_EQ(other.GetStrikeCount(kKindTriplerStrafe), 1);
  EXPECT_EQ(other.GetStrikeCount(kKindFighterAssault), 2);
  // Buttons of the kinds in stock, in the order bomber, meteor storm, carrier, tripler, fighter.
  ASSERT_EQ(other.m_StrikeButtonCount, 3);
  EXPECT_EQ(other.m_StrikeButtons[0].m_Value, kPanelButtonBomber);
  EXPECT_EQ(other.m_StrikeButtons[0].m_Number, 3);
  EXPECT_EQ(other.m_StrikeButtons[1].m_Value, kPanelButtonTripler);
  EXPECT_EQ(other.m_StrikeButtons[2].m_Value, kPanelButtonFighter);
  EXPECT_EQ(other.m_StrikeButtons[2].m_TargetY, 60 + 2 * 51);
  EXPECT_EQ(Played().size(), soundsBefore);
  EXPECT_TRUE(g_Audio.IsSoundGateOpen());
}

TEST_F(PanelRecordTest, OldSchemaDamagedValuesAndAWrongMagic) {
  // Schema 1 has no cooldown.
  Load(panel, Record(1, kPanelMagic, {1, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(panel.m_StrikeCooldown, 0);
  EXPECT_EQ(panel.GetStrikeCount(kKindBomberAttack), 5);

  // Counters are clamped to 0..999 and the cooldown to a launch's.
  Load(panel, Record(2, kPanelMagic, {0, 0, 1 << 30, -4, 5000, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(panel.GetStrikeCount(kKindBomberAttack), 0);
  EXPECT_EQ(panel.GetStrikeCount(kKindMeteorStorm), kMaxStrikeStock);
  EXPECT_EQ(panel.m_StrikeCooldown, kStrikeCooldownTicks);
  ASSERT_EQ(panel.m_StrikeButtonCount, 1);
  EXPECT_EQ(panel.m_StrikeButtons[0].m_Number, kMaxStrikeStock);

  // A wrong magic word, or a short record, changes nothing.
  panel.m_AiTactic = 4;
  try {
    Load(panel, Record(2, 0x41C3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    ADD_FAILURE() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
  EXPECT_THROW(Load(panel, Record(2, kPanelMagic, {1, 1, 1, 7})), CArchiveException);
  EXPECT_EQ(panel.m_AiTactic, 4);
  EXPECT_EQ(panel.GetStrikeCount(kKindMeteorStorm), kMaxStrikeStock);
}

// Drawing into a plain pixel buffer of the 640 x 480 screen.
class PanelDrawTest : public PanelTest {
 protected:
  uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + x]; }
  std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, 0);
};

TEST_F(PanelDrawTest, CountersClampAndShowNegativeValuesAsZero) {
  Install("extras\\money", 0, 0x0100, 1, 1);   // credits background
  Install("extras\\money", 11, 0x0200, 1, 1);  // research background
  for (int d = 0; d < 10; ++d) {
    Install("extras\\money", 1 + d, static_cast<uint16_t>(0x1000 + d), 1, 1);
    Install("extras\\money", 12 + d, static_cast<uint16_t>(0x2000 + d), 1, 1);
  }
  struct Case {
    int credits, research;
    const char* creditDigits;
    const char* researchDigits;
  };
  const Case cases[] = {
      {-50, -1, "00000", "0000"},
      {123456, 12345, "23456", "9999"},  // five digits; research at most 9999
      {5000000, 42, "99999", "0042"},    // at most 999999 before the five digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.credits);
    g_Credits[0] = c.credits;
    g_Research[0] = c.research;
    DrawCreditsCounter(3, 3, 640, pixels.data());
    DrawResearchCounter(153, 3, 640, pixels.data());
    EXPECT_EQ(At(3, 3), 0x0100);
    EXPECT_EQ(At(153, 3), 0x0200);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(At(3 + 57 + 11 * i, 5), 0x1000 + (c.creditDigits[i] - '0')) << i;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(At(153 + 82 + 9 * i, 5), 0x2000 + (c.researchDigits[i] - '0')) << i;
  }
}

TEST_F(PanelDrawTest, StockCountsPlaceTheirDigitsAndShowAtMost999) {
  for (int d = 0; d < 10; ++d)
    Install("__extras\\panel2nu", d, static_cast<uint16_t>(0x3000 + d), 1, 1);
  struct Case {
    int n;
    std::vector<std::pair<int, int>> digits;  // (x offset, digit)
  };
  const Case cases[] = {
      {7, {{11, 7}}},
      {1, {{12, 1}}},  // a last digit 1 moves one to the right
      {21, {{10, 2}, {15, 1}}},
      {345, {{6, 3}, {11, 4}, {16, 5}}},
      {5000, {{6, 9}, {11, 9}, {16, 9}}},
      {-3, {{11, 0}}},
  };
  int y = 0;
  for (const Case& c : cases) {
    panel.DrawNumber(100, y, c.n, 640, pixels.data());
    for (auto [dx, digit] : c.digits) EXPECT_EQ(At(100 + dx, y + 12), 0x3000 + digit) << c.n;
    y += 20;
  }
}

TEST_F(PanelDrawTest, MinimapShowsPictureViewUnitsAndBlinkingBuildings) {
  g_LevelNumber = 3;
  g_TerrainSet = 2;
  g_ViewX = 64 * 32;  // the view starts at tile column 64: off this 64-tile minimap
  g_ViewY = 0;
  panel.LayoutMinimap();
  int ox = 0, oy = 0;
  panel.GetMinimapOrigin(&ox, &oy);
  EXPECT_EQ(ox, 640 - 64 - 11 + 6);
  EXPECT_EQ(oy, 5);
  Install("extras\\radar", 8, 0x0001, 64, 64);  // frame 5 + level
  CUnit* blue = CreateUnit(10, 5, 0, kKindLightPanzer, 0);
  CUnit* grey = CreateUnit(12, 5, 2, kKindLightPanzer, 0);
  ASSERT_TRUE(blue && grey);
  blue->m_X = 10 * 32 + 5;
  blue->m_Y = 5 * 32;
  grey->m_X = 12 * 32;
  grey->m_Y = 5 * 32;
  CBuilding* mine = Place(kKindGoldMine, {}, 1, 1, false, 30, 30);
  ASSERT_GT(mine->m_Width, 0);
  int cell = 0;  // the first occupied cell of the footprint
  while (!mine->m_OccupancyMask[cell]) ++cell;
  const int mx = ox + mine->m_TileX + cell % mine->m_Width;
  const int my = oy + mine->m_TileY + cell / mine->m_Width;

  g_MinimapBlink = 0;
  panel.DrawMinimap(640, pixels.data());
  EXPECT_EQ(At(ox, oy + 63), 0x0001);  // the level's picture
  EXPECT_EQ(At(ox + 10, oy + 5), 0x64BF);
  EXPECT_EQ(At(ox + 9, oy + 5), 0x64BF);
  EXPECT_EQ(At(ox + 10, oy + 6), 0x64BF);
  EXPECT_EQ(At(ox + 12, oy + 5), 0x0001);  // neutral units are not shown
  EXPECT_EQ(At(mx, my), 0x07E0);
  EXPECT_EQ(g_MinimapBlink, 1);

  // Buildings vanish for 15 of every 60 ticks.
  std::fill(pixels.begin(), pixels.end(), 0);
  g_MinimapBlink = 44;
  panel.DrawMinimap(640, pixels.data());
  EXPECT_EQ(At(mx, my), 0x0001);
  g_MinimapBlink = 600;
  panel.DrawMinimap(640, pixels.data());
  EXPECT_EQ(g_MinimapBlink, 1);

  // A level past the picture set draws no picture, and nothing outside the screen.
  std::fill(pixels.begin(), pixels.end(), 0);
  g_LevelNumber = 1000;
  blue->m_X = 4000;
  panel.DrawMinimap(640, pixels.data());
  EXPECT_EQ(At(ox, oy + 63), 0);
}

}  // namespace
}  // namespace paneltest
