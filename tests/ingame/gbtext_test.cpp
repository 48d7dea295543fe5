// Every generated GB2312 text, decoded with iconv, equals its UTF-8 master, and every master
// has its generated table.
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ingame/gbtext_tables.h"

namespace {

// Checks the generated GB2312 tables against the UTF-8 masters, first that both name the same set
// of files, then entry by entry. ReadMaster parses a master and DecodeGb2312 turns a table's bytes
// back into UTF-8; entries are paired by position, so their order counts. The root is fixed when
// the test is compiled, so the source tree must still be there when it runs.
const std::filesystem::path kRoot = KORVANTH_SOURCE_DIR;

// The entries of a master in their order: name and UTF-8 text. Lines are blank, comments (#),
// directives (@) or NAME "text" with \" and \\ inside the quotes.
std::vector<std::pair<std::string, std::string>> ReadMaster(const std::filesystem::path& path) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#' || line[first] == '@') continue;
    const size_t nameEnd = line.find_first_of(" \t", first);
    const size_t open = line.find('"', nameEnd);
    EXPECT_NE(open, std::string::npos) << path << ": " << line;
    // The expectation above only records the failure; this skips the line, since substr and the
    // loop below need both positions.
    if (nameEnd == std::string::npos || open == std::string::npos) continue;
    std::string text;
    size_t i = open + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
      // The character after a backslash is taken as it is, so a\"b yields a"b and the escaped
      // quote does not end the text.
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      text += line[i];
    }
    EXPECT_LT(i, line.size()) << path << ": unclosed text in " << line;
    entries.emplace_back(line.substr(first, nameEnd - first), text);
  }
  return entries;
}

// GB2312 bytes as UTF-8; nothing when a byte sequence is not GB2312.
std::optional<std::string> DecodeGb2312(const char* text, int length) {
  iconv_t cd = iconv_open("UTF-8", "GB2312");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Two GB2312 bytes become at most three in UTF-8 and an ASCII byte stays one, so three per input
  // byte is ample; the extra one keeps the buffer non-empty for an empty text.
  std::string out(static_cast<size_t>(length) * 3 + 1, '\0');
  char* in = const_cast<char*>(text);
  size_t inLeft = static_cast<size_t>(length);
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  // Closed before the result is checked, so a failed conversion frees the descriptor too.
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  // For one two-byte character the buffer has 7 bytes and 4 are left over, which cuts the result
  // to 3.
  out.resize(out.size() - outLeft);
  return out;
}

TEST(GbTextTest, EveryMasterHasItsTableAndNoTableLacksAMaster) {
  std::set<std::string> masters, tables;
  for (const auto& file : std::filesystem::directory_iterator(kRoot / "tools" / "gbtext"))
    if (file.path().extension() == ".txt")
      masters.insert("tools/gbtext/" + file.path().filename().string());
  for (const GbTextTable& table : kGbTextTables) tables.insert(table.master);
  EXPECT_FALSE(masters.empty());
  EXPECT_EQ(masters, tables) << "run tools/gbtext/gen_gbtext.py and commit its output";
}

TEST(GbTextTest, EveryGeneratedEntryDecodesToItsMaster) {
  for (const GbTextTable& table : kGbTextTables) {
    SCOPED_TRACE(table.master);
    const auto master = ReadMaster(kRoot / table.master);
    // ASSERT rather than EXPECT: the loop indexes the master by the table's count and would run
    // past the end of a shorter one.
    ASSERT_EQ(static_cast<int>(master.size()), table.count)
        << "run tools/gbtext/gen_gbtext.py and commit its output";
    for (int i = 0; i < table.count; ++i) {
      const GbTextEntry& entry = table.entries[i];
      EXPECT_EQ(entry.name, master[static_cast<size_t>(i)].first);
      // Counting stops at the first zero byte, so a text with one inside comes out shorter than
      // its stored length.
      EXPECT_EQ(std::char_traits<char>::length(entry.text), static_cast<size_t>(entry.length))
          << entry.name << " holds a zero byte";
      const std::optional<std::string> decoded = DecodeGb2312(entry.text, entry.length);
      // Stops the test here because the next line dereferences the optional.
      ASSERT_TRUE(decoded.has_value()) << entry.name << " is not GB2312";
      EXPECT_EQ(*decoded, master[static_cast<size_t>(i)].second) << entry.name;
    }
  }
}

}  // namespace
