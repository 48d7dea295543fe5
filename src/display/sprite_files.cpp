#include <cstdlib>

#include "app/error_box.h"
#include "app/game_app.h"
#include "app/game_frame.h"
#include "datafiles/file_helpers.h"
#include "datafiles/mega_file.h"
#include "display/display.h"
#include "display/frame_blocks.h"
#include "display/sprites.h"
#include "platform/system/system.h"

uint16_t g_Darken4Table[65536];
uint16_t g_Darken6Table[65536];
uint16_t g_Darken12Table[65536];
uint16_t g_BrightenTable[65536];
uint8_t g_LoadingBarActive = 0;
int g_LoadedBytes = 0;
SpriteFrame* g_CursorSprites[kCursorSpriteCount];
SpriteFrame* g_FontGlyphs[kFontCount * kGlyphsPerFont];

namespace {

// Appends the default extension when none of the last four characters is a dot; true when it
// did, which is also when the frames are converted on a 555 display.
bool ApplyDefaultExtension(CString& name, const char* extension) {
  const int length = name.GetLength();
  for (int i = length - 1; i >= 0 && i >= length - 4; --i)
    if (name[i] == '.') return false;
  name += extension;
  return true;
}

// Colour frames carry pixels in their opaque runs; every other kind marks covered pixels only.
bool IsColourName(const CString& name) {
  CString lower = name;
  lower.MakeLower();
  const int length = lower.GetLength();
  return length >= 4 && (lower.Right(4) == ".ps6" || lower.Right(4) == ".tsp");
}

enum class WalkResult { kOk, kOverloaded, kCorrupted };

// Stores a pointer to every record's frame until the end mark, or the end of the buffer. Every
// frame is checked against the bytes it has before it is stored, so the blitters can walk it
// without tests.
WalkResult WalkRecords(uint8_t* buffer, uint32_t size, bool colour, SpriteFrame** frames,
                       int capacity, int* count) {
  uint32_t pos = 0;
  *count = 0;
  for (;;) {
    // The buffer's end ends the walk as the end mark would: nothing is read past it.
    if (size - pos < 4) return WalkResult::kOk;
    const uint32_t length = ReadU32(buffer + pos);
    if (length == 0) return WalkResult::kOk;
    if (*count == capacity) return WalkResult::kOverloaded;
    const uint32_t left = size - pos - 4;
    if (!ValidateSpriteFrame(buffer + pos + 4, length < left ? length : left, colour))
      return WalkResult::kCorrupted;
    auto* frame = reinterpret_cast<SpriteFrame*>(buffer + pos + 4);
    // Whatever the file holds in the reserved words is not a block form.
    ClearFrameBlocks(frame);
    frames[(*count)++] = frame;
    if (length >= left) return WalkResult::kOk;
    pos += length + 4;
  }
}

// The block forms of a file's frames take at most this much more memory: a shape frame can
// describe a wide row in a few bytes.
size_t BlockBudget(uint32_t size) {
  return 16 * static_cast<size_t>(size) + 65536;
}

bool ReportWalk(WalkResult result, const CString& name) {
  if (result == WalkResult::kOverloaded)
    return ErrorBox("file '" + name + "' is corupted!!! (Overloaded)");
  return ErrorBox("file '" + name + "' is corupted!!!");
}

}  // namespace

bool LoadSpritePackage(CString name, SpriteFrame** frames, int capacity) {
  const bool convert = ApplyDefaultExtension(name, ".ps6");
  uint32_t size = 0;
  uint8_t* buffer = g_MegaFile.ReadEntry(name, &size);
  if (!buffer) return false;
  g_SpritePackageBuffers.Add(buffer);
  const bool colour = IsColourName(name);
  int count = 0;
  const WalkResult result = WalkRecords(buffer, size, colour, frames, capacity, &count);
  if (result != WalkResult::kOk) return ReportWalk(result, name);
  if (convert && g_PixelFormat == kPixelFormat555)
    for (int i = 0; i < count; ++i) ConvertSprite565To555(frames[i]);
  uint8_t* grown = AppendFrameBlocks(buffer, size, frames, count, colour, BlockBudget(size));
  g_SpritePackageBuffers.SetAt(g_SpritePackageBuffers.GetUpperBound(), grown);
  AdvanceLoadingBar("data\\sprites\\" + name, g_MegaFile.GetEntrySize(name));
  return true;
}

bool LoadSpriteFile(CString name, SpriteFrame** frames, int capacity, void** slot) {
  const bool convert = ApplyDefaultExtension(name, ".tsp");
  // No entry may point into the buffer freed below.
  for (int i = 0; i < capacity; ++i) frames[i] = nullptr;
  std::free(*slot);
  *slot = nullptr;
  const CString path = "data\\" + name;
  uint32_t size = 0;
  auto* buffer = static_cast<uint8_t*>(AllocFileBuffer(path, &size));
  if (!buffer) return false;
  *slot = buffer;
  auto fail = [&] {
    for (int i = 0; i < capacity; ++i) frames[i] = nullptr;
    std::free(*slot);
    *slot = nullptr;
    return false;
  };
  if (!ReadWholeFile(path, buffer, size)) return fail();
  const bool colour = IsColourName(name);
  int count = 0;
  const WalkResult result = WalkRecords(buffer, size, colour, frames, capacity, &count);
  if (result != WalkResult::kOk) {
    ReportWalk(result, name);
    return fail();
  }
  if (convert && g_PixelFormat == kPixelFormat555)
    for (int i = 0; i < count; ++i) ConvertSprite565To555(frames[i]);
  *slot = AppendFrameBlocks(buffer, size, frames, count, colour, BlockBudget(size));
  AdvanceLoadingBar(path, 0);
  return true;
}

namespace {

uint16_t To555(uint16_t v) {
  return static_cast<uint16_t>(((v >> 1) & 0x7FE0) | (v & 0x001F));
}

}  // namespace

void ConvertSprite565To555(SpriteFrame* frame) {
  const int height = FrameHeight(frame);
  if (height == 0) return;
  // The block form's pixels (0 where transparent, which stays 0).
  if (const FrameBlocks* blocks = FrameBlocksOf(frame); blocks && blocks->colour) {
    const FrameBlocks::Row* rows = blocks->RowTable();
    for (uint32_t r = 0; r < blocks->rows; ++r) {
      if (rows[r].blocks == kStopRow) continue;
      auto* p = const_cast<uint8_t*>(blocks->At(rows[r].pixels));
      for (int i = 0; i < 8 * rows[r].blocks; ++i) WriteU16(p + 2 * i, To555(ReadU16(p + 2 * i)));
    }
  }
  // The frame lies in a buffer the loader owns and may change.
  uint8_t* p = const_cast<uint8_t*>(FrameRow(frame, 0));
  for (int row = 0; row < height; ++row) {
    const int runs = ReadU16(p);
    int type = ReadU16(p + 2);
    p += 4;
    for (int r = 0; r < runs; ++r, type ^= 1) {
      if (type > 1) return;
      const int n = static_cast<int16_t>(ReadU16(p));
      p += 2;
      if (type == 0) continue;
      for (int i = 0; i < n; ++i, p += 2) {
        const uint16_t v = ReadU16(p);
        WriteU16(p, To555(v));
      }
    }
  }
}

bool SpriteHitTest(int px, int py, int x, int y, const SpriteFrame* frame, bool hasPixels) {
  if (!frame) return false;
  const int left = x - FrameHotX(frame);
  if (px < left || px >= left + FrameWidth(frame)) return false;
  const int top = y - FrameHotY(frame);
  if (py < top || py >= top + FrameHeight(frame)) return false;
  const uint8_t* p = FrameRow(frame, py - top);
  const int runs = ReadU16(p);
  int type = ReadU16(p + 2);
  p += 4;
  int edge = left;
  for (int r = 0; r < runs; ++r, type ^= 1) {
    if (type > 1) return false;
    const int n = type == 0 ? ReadU16(p) : static_cast<int16_t>(ReadU16(p));
    p += 2;
    if (px >= edge && px < edge + n) return type == 1;
    edge += n > 0 ? n : 0;
    if (type == 1 && hasPixels) p += 2 * (n > 0 ? n : 0);
  }
  // Right of the last run the frame is transparent.
  return false;
}

namespace {

struct Channels {
  int r, g, b, gMax;
};

Channels Split(uint32_t v, bool is565) {
  if (is565)
    return {static_cast<int>(v >> 11), static_cast<int>((v >> 5) & 63), static_cast<int>(v & 31),
            63};
  return {static_cast<int>((v >> 10) & 31), static_cast<int>((v >> 5) & 31),
          static_cast<int>(v & 31), 31};
}

uint16_t Pack(Channels c, bool is565) {
  auto clamp = [](int v, int max) { return v < 0 ? 0 : (v > max ? max : v); };
  const int r = clamp(c.r, 31), g = clamp(c.g, c.gMax), b = clamp(c.b, 31);
  return static_cast<uint16_t>(is565 ? (r << 11) | (g << 5) | b : (r << 10) | (g << 5) | b);
}

uint16_t Change(uint32_t v, bool is565, int dr, int dg565, int db) {
  Channels c = Split(v, is565);
  c.r += dr;
  c.g += is565 ? dg565 : dr;
  c.b += db;
  return Pack(c, is565);
}

}  // namespace

void BuildColourTables() {
  const bool is565 = g_PixelFormat == kPixelFormat565;
  for (uint32_t v = 0; v < 65536; ++v) {
    g_Darken4Table[v] = Change(v, is565, -4, -8, -4);
    g_Darken6Table[v] = Change(v, is565, -6, -12, -6);
    g_BrightenTable[v] = Change(v, is565, 1, 2, 1);
  }
  for (uint32_t v = 0; v < 65536; ++v) g_Darken12Table[v] = g_Darken6Table[g_Darken6Table[v]];
}

void AdvanceLoadingBar(CString path, int size) {
  if (!g_LoadingBarActive) return;
  if (size == 0) size = FileSizeByName(path);
  g_LoadedBytes += size;
  if (!g_PrimarySurface) return;
  // The bar is held inside the screen, however much was loaded.
  RECT r{0, 469, g_LoadedBytes / 40345, 472};
  if (r.right > g_ScreenWidth) r.right = g_ScreenWidth;
  if (r.right < 0) r.right = 0;
  if (r.bottom > g_ScreenHeight) r.bottom = g_ScreenHeight;
  if (r.top > r.bottom) r.top = r.bottom;
  g_PrimarySurface->ColorFill(&r, 0xFFFF);
}

void ReleaseSpritePackageBuffers() {
  for (CPtrArray* buffers : {&g_SpritePackageBuffers, &g_SpriteFileBuffers}) {
    for (void* buffer : *buffers) std::free(buffer);
    buffers->RemoveAll();
  }
}

bool CGameFrame::LoadFontSprites() {
  static const char* const kFonts[kFontCount] = {
      "extras\\fonts\\small_i.msk",      "extras\\fonts\\small_o.msk",
      "extras\\fonts\\medium_i.msk",     "extras\\fonts\\medium_o.msk",
      "extras\\fonts\\big_i.msk",        "extras\\fonts\\big_o.msk",
      "extras\\fonts\\msg_i.msk",        "extras\\fonts\\msg_o.msk",
      "extras\\fonts\\font02_dark",      "extras\\fonts\\font02_light",
      "extras\\fonts\\font_msg2",        "extras\\fonts\\font_briefing_small",
      "extras\\fonts\\font_briefing_big"};
  if (!LoadSpritePackage("cursor", g_CursorSprites, kCursorSpriteCount)) return false;
  for (int f = 0; f < kFontCount; ++f)
    if (!LoadSpritePackage(kFonts[f], g_FontGlyphs + f * kGlyphsPerFont, kGlyphsPerFont))
      return false;
  platform::System().ActivateWindow(MainWindowHandle());
  return true;
}
