/*
 * Checks CArchive on real files in a temporary folder: the exact bytes it stores, what it loads
 * back, when its buffer reaches the file and which exceptions it throws. Store and Load carry most
 * tests: each opens a file, runs the given body on an archive and takes or supplies the raw bytes.
 * The global operator new is replaced as well, and records the largest request while a switch is
 * on, so that one test can bound the memory a false length may cost.
 */
#include "platform/classlib/archive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

// Records the largest allocation while a test asks for it, to show that a length read from a
// file is checked before memory is taken for it.
namespace {
// Atomic because the replaced operator new serves every thread of the program, and
// constant-initialised, so allocations made before main find it off.
std::atomic<bool> g_trackAllocations{false};
std::atomic<size_t> g_largestAllocation{0};
}  // namespace

// Replaces allocation for the whole test program, not just this source, so with the switch off it
// has to act like the ordinary operator.
void* operator new(std::size_t n) {
  if (g_trackAllocations.load(std::memory_order_relaxed)) {
    size_t seen = g_largestAllocation.load();
    // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends when n
    // is stored or another thread has recorded at least as much.
    while (n > seen && !g_largestAllocation.compare_exchange_weak(seen, n)) {
    }
  }
  // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
  // asked for.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class ArchiveTest : public TempFolderTest {
 protected:
  Bytes Store(const std::function<void(CArchive&)>& body, unsigned bufferSize = 4096) {
    CFile file("out.bin", CFile::modeCreate | CFile::modeWrite);
    {
      // The inner block ends the archive before the file it writes to is closed, and closing the
      // file comes before reading it back.
      CArchive ar(&file, CArchive::store, bufferSize);
      body(ar);
      ar.Close();
    }
    file.Close();
    return ReadFile("out.bin");
  }
  void Load(const Bytes& bytes, const std::function<void(CArchive&)>& body,
            unsigned bufferSize = 4096) {
    WriteFile("in.bin", bytes);
    CFile file("in.bin", CFile::modeRead);
    // Declared after the file, so when the body throws, the archive is destroyed first, while its
    // file still exists.
    CArchive ar(&file, CArchive::load, bufferSize);
    body(ar);
  }
};

TEST_F(ArchiveTest, StringLengthFormsAreExactAndRoundTrip) {
  struct Case {
    int length;
    Bytes header;
  };
  // The lengths sit on both sides of each change of form. 254 is the last to fit one byte, as 0xFF
  // announces a 16-bit length: 300 is 0x012C and follows as 2C 01. 65535 would be 0xFFFF, itself
  // the mark for a 32-bit length, so it takes the longest form.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {65534, {0xFF, 0xFE, 0xFF}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
  };
  // The small buffer makes strings and numbers cross buffer boundaries on both sides.
  for (unsigned bufferSize : {4096u, 7u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("length " + std::to_string(c.length) + ", buffer " + std::to_string(bufferSize));
      std::string text;
      // The letters repeat every 26, a length neither buffer size is a multiple of, so a lost or
      // doubled buffer shows as a shift.
      for (int i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
      const Bytes bytes = Store(
          [&](CArchive& ar) { ar << CString(text) << static_cast<uint8_t>(0x5A); }, bufferSize);
      EXPECT_EQ(bytes, Concat({c.header, Bytes(text.begin(), text.end()), {0x5A}}));

      CString back;
      uint8_t marker = 0;
      Load(
          bytes, [&](CArchive& ar) { ar >> back >> marker; }, bufferSize);
      EXPECT_EQ(back.str(), text);
      EXPECT_EQ(marker, 0x5A);
    }
  }
}

TEST_F(ArchiveTest, ReadsThe32BitLengthFormAndGivesUnreadBytesBackOnClose) {
  // A length of 5 in the longest form, which storing would not choose, has to load all the same.
  WriteFile("in.bin",
            {0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00, 'h', 'e', 'l', 'l', 'o', 0x2A, 0x01, 0x02});
  CFile file("in.bin", CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  CString s;
  uint8_t next = 0;
  ar >> s >> next;
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(next, 0x2A);
  ar.Close();
  // The archive read ahead into its buffer; the file stands where the archive's reading ended.
  EXPECT_EQ(file.GetPosition(), 13u);
}

TEST_F(ArchiveTest, ShortReadsThrowEndOfFile) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::function<void(CArchive&)> read;
    // Last and with a default, so that only the cases that need a small buffer name one.
    unsigned bufferSize = 4096;
  };
  const Case cases[] = {
      {"uint16 from one byte",
       {0x01},
       [](CArchive& ar) {
         uint16_t v;
         ar >> v;
       }},
      {"uint32 from three bytes",
       {1, 2, 3},
       [](CArchive& ar) {
         uint32_t v;
         ar >> v;
       }},
      {"int64 from seven bytes",
       {1, 2, 3, 4, 5, 6, 7},
       [](CArchive& ar) {
         int64_t v;
         ar >> v;
       }},
      {"double from nothing",
       {},
       [](CArchive& ar) {
         double v;
         ar >> v;
       }},
      {"string of 5 with 3 characters",
       {5, 'a', 'b', 'c'},
       [](CArchive& ar) {
         CString s;
         ar >> s;
       }},
      {"16-bit length cut",
       {0xFF, 0x01},
       [](CArchive& ar) {
         CString s;
         ar >> s;
       }},
      {"32-bit length cut",
       {0xFF, 0xFF, 0xFF, 0x01, 0x00},
       [](CArchive& ar) {
         CString s;
         ar >> s;
       }},
      {"block past the end",
       {1, 2, 3, 4},
       [](CArchive& ar) {
         uint8_t b[10];
         ar.Read(b, sizeof b);
       }},
      {"block past the end, read directly",
       {1, 2, 3, 4},
       [](CArchive& ar) {
         uint8_t b[10];
         ar.Read(b, sizeof b);
       },
       4},
      {"second value past the end",
       {1, 2, 3, 4, 5},
       [](CArchive& ar) {
         // With a buffer of 3, the first value already crosses a refill and succeeds; the second
         // finds one byte of its four.
         uint32_t a, b;
         ar >> a >> b;
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Load(c.bytes, c.read, c.bufferSize);
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      EXPECT_EQ(e.m_strFileName, "in.bin");
      EXPECT_NE(e.GetErrorMessage().Find("'in.bin'"), -1) << e.GetErrorMessage().c_str();
    }
  }
}

TEST_F(ArchiveTest, LengthPastTheFileIsRefusedBeforeAllocating) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"32-bit length of 2 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'}},
      {"32-bit length of 4 GiB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
      {"16-bit length past the end", Concat({{0xFF, 0xFE, 0xFF}, Bytes(100, 'x')})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_largestAllocation = 0;
    int cause = -1;
    Load(c.bytes, [&](CArchive& ar) {
      CString s;
      // On only around the read, after Load has set up the archive with its 4096-byte buffer,
      // which alone would break the limit of 1000.
      g_trackAllocations = true;
      try {
        ar >> s;
      } catch (const CArchiveException& e) {
        // Only the number is kept, and the exception is caught inside the body, so the switch goes
        // off on both paths.
        cause = e.m_cause;
      }
      g_trackAllocations = false;
    });
    EXPECT_EQ(cause, CArchiveException::endOfFile);
    // Not zero, as throwing may allocate a little; the smallest false length, 65534, is far above
    // it.
    EXPECT_LT(g_largestAllocation.load(), 1000u);
  }
}

TEST_F(ArchiveTest, NumbersAreLittleEndian) {
  // Each value with its bytes; the whole table is stored in one go and read back.
  struct Row {
    std::function<void(CArchive&)> store;
    std::function<void(CArchive&)> loadAndCheck;
    Bytes bytes;
  };
  // The argument's type picks the archive operator, which is why the rows spell out types such as
  // int8_t{-2}.
  auto row = [](auto value, Bytes bytes) {
    using T = decltype(value);
    return Row{[value](CArchive& ar) { ar << value; },
               [value](CArchive& ar) {
                 T back{};
                 ar >> back;
                 EXPECT_EQ(back, value);
               },
               std::move(bytes)};
  };
  const std::vector<Row> rows = {
      row(uint8_t{0xAB}, {0xAB}),
      row(int8_t{-2}, {0xFE}),
      row(uint16_t{0x1234}, {0x34, 0x12}),
      row(int16_t{-2}, {0xFE, 0xFF}),
      row(uint32_t{0x12345678}, {0x78, 0x56, 0x34, 0x12}),
      row(int32_t{-100000}, {0x60, 0x79, 0xFE, 0xFF}),
      row(uint64_t{0x0102030405060708}, {8, 7, 6, 5, 4, 3, 2, 1}),
      row(int64_t{-1}, Bytes(8, 0xFF)),
      row(1.0f, {0x00, 0x00, 0x80, 0x3F}),
      row(-2.5, {0, 0, 0, 0, 0, 0, 0x04, 0xC0}),
  };
  Bytes expected;
  for (const Row& r : rows) expected.insert(expected.end(), r.bytes.begin(), r.bytes.end());

  const Bytes bytes = Store([&](CArchive& ar) {
    for (const Row& r : rows) r.store(ar);
  });
  EXPECT_EQ(bytes, expected);
  // The rows share one stream, so a value that took the wrong number of bytes would spoil those
  // after it as well.
  Load(bytes, [&](CArchive& ar) {
    for (const Row& r : rows) r.loadAndCheck(ar);
  });
}

TEST_F(ArchiveTest, StoringIsBufferedUntilCloseOrDestruction) {
  {
    CFile file("closed.bin", CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << uint32_t{0x01020304};
    // Flushes the file's own buffer, so an empty file shows that the value is still held by the
    // archive.
    file.Flush();
    EXPECT_TRUE(ReadFile("closed.bin").empty()) << "written before Close";
    ar.Close();
    file.Flush();
    EXPECT_EQ(ReadFile("closed.bin"), (Bytes{4, 3, 2, 1}));
  }
  {
    CFile file("dropped.bin", CFile::modeCreate | CFile::modeWrite);
    {
      CArchive ar(&file, CArchive::store);
      // No Close here: the end of the block has to write the two bytes.
      ar << uint16_t{0xBEEF};
    }
    file.Close();
    EXPECT_EQ(ReadFile("dropped.bin"), (Bytes{0xEF, 0xBE}));
  }
  // The wrong direction is refused, naming the file.
  CFile file("dropped.bin", CFile::modeReadWrite);
  CArchive loading(&file, CArchive::load);
  try {
    loading << uint8_t{1};
    ADD_FAILURE() << "wrote to a loading archive";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    EXPECT_EQ(e.m_strFileName, "dropped.bin");
  }
  CArchive storing(&file, CArchive::store);
  uint8_t b;
  // The opposite direction is refused too; here only the exception's type is checked.
  EXPECT_THROW(storing >> b, CArchiveException);
}

}  // namespace
