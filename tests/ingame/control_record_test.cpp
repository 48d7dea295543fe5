// The control's savegame record: its bytes, a load of every field, a wrong magic word.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ingame/control.h"
#include "mkdata/bytes.h"
#include "mkdata/savegame_records.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"
#include "platform/system/system_headless.h"
#include "support/temp_dir.h"

namespace {

// A control is passed through Serialize in both directions and its bytes are compared with records
// built separately by mkdata. Store writes a control to control.bin and returns the raw bytes;
// Load writes given bytes to that file and reads them into a control. CFile opens the bare name
// while the byte helpers use the temporary directory's path, so both must lead to the same file.
class ControlRecordTest : public ::testing::Test {
 protected:
  mkdata::Bytes Store(CControl& c) {
    {
      CFile file("control.bin", CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      c.Serialize(ar);
      // The archive buffers its output, so it is closed before the file, and both before the bytes
      // are read back.
      ar.Close();
      file.Close();
    }
    std::ifstream in(dir.path() + "/control.bin", std::ios::binary);
    return mkdata::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void Load(CControl& c, const mkdata::Bytes& bytes) {
    std::string error;
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(mkdata::WriteBinaryFile(dir.path() + "/control.bin", bytes, &error)) << error;
    CFile file("control.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // An archive exception passes through to the caller, which the damaged-record test relies on;
    // unwinding destroys the archive before the file.
    c.Serialize(ar);
  }

  harness::TempDir dir;
  platform::HeadlessSystem sys;
  CControl control;
};

TEST_F(ControlRecordTest, AFreshControlIs132BytesOfItsDefaults) {
  mkdata::ByteWriter golden;
  // Two 16-bit words and four 32-bit values make 20 bytes; nine bookmark pairs add 72 and ten
  // group counts 40, which gives 132.
  golden.U16(1).U16(0x7B33).I32(0).I32(-1).I32(-1).I32(0);
  const int32_t bookmarks[9][2] = {{448, 1600}, {1024, 1600}, {1728, 1600},
                                   {448, 1088}, {1024, 1088}, {1728, 1088},
                                   {448, 576},  {1024, 576},  {1728, 576}};
  for (const auto& b : bookmarks) golden.I32(b[0]).I32(b[1]);
  // An empty group is stored as its zero count alone.
  for (int g = 0; g < 10; ++g) golden.I32(0);
  const mkdata::Bytes bytes = Store(control);
  EXPECT_EQ(bytes.size(), 132u);
  EXPECT_EQ(bytes, golden.bytes());
  // This ties the mkdata builder to the hand-written bytes, so the other tests can use it as their
  // reference.
  EXPECT_EQ(bytes, mkdata::ControlRecordBytes({}));
}

TEST_F(ControlRecordTest, LoadingSetsTheSavedFieldsOnlyAndIgnoresTheSchema) {
  mkdata::ControlRecord record;
  record.schema = 7;
  record.tabCycle = 12;
  record.reserved1 = 3;
  record.reserved2 = 4;
  record.advancerCycle = 9;
  record.bookmarks[8][0] = 100;
  record.bookmarks[8][1] = 200;
  record.groups[0] = {0x400001, 0x400002};
  record.groups[9] = {0x410003};
  control.m_UnitGroups[0].Add(0x999999);  // emptied before the ids are read
  // The cursor is not part of the record, so a load must leave this value alone.
  control.m_CursorX = 77;
  Load(control, mkdata::ControlRecordBytes(record));
  EXPECT_EQ(control.m_TabCycle, 12);
  EXPECT_EQ(control.m_Reserved[0], 3);
  EXPECT_EQ(control.m_Reserved[1], 4);
  EXPECT_EQ(control.m_AdvancerCycle, 9);
  EXPECT_EQ(control.m_Bookmarks[8][0], 100);
  EXPECT_EQ(control.m_Bookmarks[8][1], 200);
  EXPECT_EQ(control.m_Bookmarks[0][0], 448);
  ASSERT_EQ(control.m_UnitGroups[0].GetSize(), 2);
  EXPECT_EQ(control.m_UnitGroups[0][1], 0x400002u);
  ASSERT_EQ(control.m_UnitGroups[9].GetSize(), 1);
  EXPECT_EQ(control.m_CursorX, 77);
  // Stored again, the record is the one read (with the control's own schema).
  record.schema = 1;
  EXPECT_EQ(Store(control), mkdata::ControlRecordBytes(record));
}

TEST_F(ControlRecordTest, AWrongMagicOrADamagedRecordChangesNothing) {
  mkdata::ControlRecord record;
  record.tabCycle = 5;
  record.magic = 0x7B34;
  // EXPECT_THROW would check only the type; the cause matters here too.
  try {
    Load(control, mkdata::ControlRecordBytes(record));
    ADD_FAILURE() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
  // With the magic word right again, the next failures can come only from the damaged field.
  record.magic = 0x7B33;
  record.groups[2] = {1, 2};
  // Three ids need 12 bytes but only 8 follow the count, so reading on by that count runs 4 bytes
  // short at the end of the record.
  record.groupCount[2] = 3;  // more ids than the record holds
  EXPECT_THROW(Load(control, mkdata::ControlRecordBytes(record)), CArchiveException);
  record.groupCount[2] = -5;
  EXPECT_THROW(Load(control, mkdata::ControlRecordBytes(record)), CArchiveException);
  // Without the override the count is again the number of ids, 2, which leaves the bookmark as the
  // only damage.
  record.groupCount[2].reset();
  record.bookmarks[4][1] = INT32_MIN;
  EXPECT_THROW(Load(control, mkdata::ControlRecordBytes(record)), CArchiveException);
  // The records carried a tab cycle of 5, yet it is still 0: a load may change the control only
  // once the whole record has been accepted.
  EXPECT_EQ(control.m_TabCycle, 0);
  EXPECT_TRUE(control.m_UnitGroups[2].IsEmpty());
}

}  // namespace
