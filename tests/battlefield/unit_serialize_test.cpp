/*
 * Checks how a unit is loaded and stored, against records that the mkdata code builds as raw
 * bytes. Write puts such bytes into a file, Load reads that file into a unit through an archive,
 * and Stored saves a unit and returns the resulting bytes, so a load followed by a store can be
 * compared byte for byte. Records with values out of range or damaged bytes must end in a
 * CArchiveException.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "mkdata/unit_record.h"
#include "support/temp_dir.h"
#include "unit_fixture.h"

namespace {

class UnitRecordTest : public UnitTest {
 protected:
  // ASSERT_TRUE returns from this helper only, so a failed write is reported while the calling
  // test runs on.
  static void Write(const mkdata::Bytes& bytes) {
    std::string error;
    ASSERT_TRUE(mkdata::WriteBinaryFile("unit.rec", bytes, &error)) << error;
  }
  static void Load(CUnit& unit) {
    CFile file("unit.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    unit.Serialize(ar);
  }
  static mkdata::Bytes Stored(CUnit& unit) {
    {
      CFile file("out.rec", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      unit.Serialize(ar);
      // Closing the archive flushes its buffer into the file, so it has to come before the file is
      // closed. The block ends before the stream below opens the finished file.
      ar.Close();
      file.Close();
    }
    std::ifstream in("out.rec", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Every field different.
  static mkdata::UnitRecord Distinct() {
    // The values must stay within what the loader accepts, since the table of bad records spoils
    // one field at a time. Side 2 and hover phase 41 are the highest allowed; 3 and 42 are
    // refused.
    mkdata::UnitRecord r;
    r.x = 1000, r.y = 2000, r.boxLeft = -3, r.boxTop = -4, r.boxWidth = 5, r.boxHeight = 6;
    r.maxHitPoints = 700, r.hitPoints = 650, r.deathThreshold = 17, r.revealRadius = 7;
    r.id = 0x490123, r.type = kKindHeavyFlamer, r.reserved1 = 11, r.side = 2, r.reserved2 = 12;
    r.healthBarOffset = -30, r.owningBuilding = 0x812345;
    r.flashCountdown = 3, r.flashVisible = 1, r.flashesLeft = 4;
    r.attackTarget = 0x470001, r.airTarget = 0x1080002;
    r.hoverPhase = 41, r.hoverHeight = -60, r.idleCountdown = 999;
    r.hitCountdown = 170, r.secondHitCountdown = 2, r.dyingCountdown = 400, r.wreckWeight = 4;
    r.burstsDone = 1, r.dying = 1, r.flashing = 0, r.flying = 1, r.antiAir = 0;
    r.selected[0] = 0, r.selected[1] = 1, r.selected[2] = 1;
    return r;
  }
  harness::TempDir dir_;
};

TEST_F(UnitRecordTest, WrittenRecordLoadsFieldByFieldAndStoresTheSameBytes) {
  const mkdata::Bytes bytes = mkdata::UnitRecordBytes(Distinct());
  // 130 bytes: four at the start, 29 four-byte fields, eight single bytes for the counter, flags
  // and selection, and two at the end.
  ASSERT_EQ(bytes.size(), 2u + 2 + 29 * 4 + 8 + 2);
  Write(bytes);
  CUnit unit;
  Load(unit);
  EXPECT_EQ(unit.m_X, 1000u);
  EXPECT_EQ(unit.m_Y, 2000u);
  EXPECT_EQ(unit.m_BoxLeft, -3);
  EXPECT_EQ(unit.m_BoxHeight, 6);
  EXPECT_EQ(unit.m_MaxHitPoints, 700);
  EXPECT_EQ(unit.m_HitPoints, 650);
  EXPECT_EQ(unit.m_DeathThreshold, 17);
  EXPECT_EQ(unit.m_RevealRadius, 7);
  EXPECT_EQ(unit.m_Id, 0x490123u);
  EXPECT_EQ(unit.m_Type, kKindHeavyFlamer);
  EXPECT_EQ(unit.m_Reserved1, 11);
  EXPECT_EQ(unit.m_Side, 2);
  EXPECT_EQ(unit.m_Reserved2, 12);
  EXPECT_EQ(unit.m_HealthBarOffset, -30);
  EXPECT_EQ(unit.m_OwningBuilding, 0x812345u);
  EXPECT_EQ(unit.m_FlashCountdown, 3);
  EXPECT_EQ(unit.m_FlashVisible, 1);
  EXPECT_EQ(unit.m_FlashesLeft, 4);
  EXPECT_EQ(unit.m_AttackTarget, 0x470001u);
  EXPECT_EQ(unit.m_AirTarget, 0x1080002u);
  EXPECT_EQ(unit.m_HoverPhase, 41);
  EXPECT_EQ(unit.m_HoverHeight, -60);
  EXPECT_EQ(unit.m_IdleCountdown, 999);
  EXPECT_EQ(unit.m_HitCountdown, 170);
  EXPECT_EQ(unit.m_SecondHitCountdown, 2);
  EXPECT_EQ(unit.m_DyingCountdown, 400);
  EXPECT_EQ(unit.m_WreckWeight, 4);
  EXPECT_EQ(unit.m_BurstsDone, 1);
  EXPECT_EQ(unit.m_Dying, 1);
  EXPECT_EQ(unit.m_Flashing, 0);
  EXPECT_EQ(unit.m_Flying, 1);
  EXPECT_EQ(unit.m_AntiAir, 0);
  EXPECT_EQ(unit.m_Selected[0], 0);
  EXPECT_EQ(unit.m_Selected[1], 1);
  EXPECT_EQ(unit.m_Selected[2], 1);
  // The record carries no parts, so loading must leave both pointers null.
  EXPECT_EQ(unit.m_Turret, nullptr);
  EXPECT_EQ(unit.m_Chassis, nullptr);
  // Comparing the bytes also covers fields not checked above, such as the top and width of the
  // box.
  EXPECT_EQ(Stored(unit), bytes);
}

TEST_F(UnitRecordTest, PartsRoundTripWithTheirBackPointers) {
  CUnit* made = Make(kKindMediumPanzer, 9, 9, 1);
  // Set by hand so that the record is sure to contain a turret as well as a chassis.
  made->m_Turret = std::make_unique<CUnitTurret>();
  made->m_HitPoints = 77;
  const mkdata::Bytes bytes = Stored(*made);
  Write(bytes);
  CUnit loaded;
  Load(loaded);
  ASSERT_NE(loaded.m_Turret, nullptr);
  ASSERT_NE(loaded.m_Chassis, nullptr);
  // The parts must point at the unit they were loaded into, not at the one that was saved.
  EXPECT_EQ(loaded.m_Turret->m_Unit, &loaded);
  EXPECT_EQ(loaded.m_Chassis->m_Owner, &loaded);
  EXPECT_EQ(loaded.m_HitPoints, 77);
  EXPECT_EQ(Stored(loaded), bytes);
}

// Each row spoils one field of a valid record. An x of 128 * 32 = 4096 is the first pixel past the
// 128-tile grid, and the values near the ends of the int range would overflow once offsets are
// added.
TEST_F(UnitRecordTest, ValuesThatIndexTablesAreCheckedBeforeUse) {
  struct Case {
    const char* name;
    void (*spoil)(mkdata::UnitRecord&);
  } cases[] = {
      {"x off the grid", [](mkdata::UnitRecord& r) { r.x = 128 * 32; }},
      {"negative y", [](mkdata::UnitRecord& r) { r.y = -1; }},
      {"side 3", [](mkdata::UnitRecord& r) { r.side = 3; }},
      {"negative side", [](mkdata::UnitRecord& r) { r.side = -1; }},
      {"unknown type", [](mkdata::UnitRecord& r) { r.type = 99; }},
      {"death threshold 0", [](mkdata::UnitRecord& r) { r.deathThreshold = 0; }},
      {"hover phase 42", [](mkdata::UnitRecord& r) { r.hoverPhase = 42; }},
      {"negative hover phase", [](mkdata::UnitRecord& r) { r.hoverPhase = -1; }},
      {"box wider than any screen", [](mkdata::UnitRecord& r) { r.boxWidth = INT32_MAX - 24; }},
      {"box left far off", [](mkdata::UnitRecord& r) { r.boxLeft = INT32_MIN + 5; }},
      {"health bar far below", [](mkdata::UnitRecord& r) { r.healthBarOffset = INT32_MAX - 24; }},
      {"hover far above", [](mkdata::UnitRecord& r) { r.hoverHeight = INT32_MIN + 5; }},
      {"flash countdown at the bottom",
       [](mkdata::UnitRecord& r) { r.flashCountdown = INT32_MIN; }},
  };
  for (const Case& c : cases) {
    mkdata::UnitRecord r = Distinct();
    c.spoil(r);
    Write(mkdata::UnitRecordBytes(r));
    CUnit unit;
    try {
      Load(unit);
      // Reached only when Load returns without throwing.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badIndex) << c.name;
    }
  }
  // another class's magic, and a record cut short
  mkdata::Bytes bytes = mkdata::UnitRecordBytes(Distinct());
  // The magic follows the first two bytes, and one flipped bit is enough to make it differ.
  bytes[2] ^= 1;
  Write(bytes);
  CUnit other;
  EXPECT_THROW(Load(other), CArchiveException);
  bytes = mkdata::UnitRecordBytes(Distinct());
  // 127 of 130 bytes remain, so the data runs out only near the end, after most fields have been
  // read.
  bytes.resize(bytes.size() - 3);
  Write(bytes);
  CUnit cut;
  EXPECT_THROW(Load(cut), CArchiveException);
}

}  // namespace
