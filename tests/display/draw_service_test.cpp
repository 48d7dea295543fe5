/*
 * Checks the headless draw service on its own: the pixels its surfaces hold, the error codes it
 * returns, its planted faults and its record of presents. Surfaces come straight from HeadlessDraw
 * once a 640x480 mode of 16 bits is set, and the tests compare pixels after each fill, copy or
 * flip. Refused calls matter as much as good ones, since they must leave the pixels alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/draw/draw_headless.h"

namespace {

using namespace platform;

class DrawServiceTest : public ::testing::Test {
 protected:
  // The mode comes first because a primary is described without a size and takes it from the mode.
  void SetUp() override { ASSERT_EQ(draw.SetDisplayMode(640, 480, 16), DD_OK); }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
  // creation the result may be null.
  Surface* Offscreen(int w, int h, const char* label = "off") {
    SurfaceDesc d;
    d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    d.width = w;
    d.height = h;
    d.label = label;
    Surface* s = nullptr;
    EXPECT_EQ(draw.CreateSurface(d, &s), DD_OK);
    return s;
  }
  // Steps by the pitch, not the width, since rows are padded.
  static uint16_t At(Surface* s, int x, int y) {
    return s->Pixels()[static_cast<size_t>(y) * s->PitchPixels() + x];
  }
  HeadlessDraw draw;
};

TEST_F(DrawServiceTest, OffscreenSurfacesAreZeroedWithAPitchBeyondTheirWidth) {
  Surface* s = Offscreen(10, 4);
  uint16_t* pixels = nullptr;
  int pitchBytes = 0;
  ASSERT_EQ(s->Lock(&pixels, &pitchBytes), DD_OK);
  // Ten pixels of 16 bits take 20 bytes, so a larger pitch proves padding. Code that steps by
  // width would then read the wrong row.
  EXPECT_GT(pitchBytes, 20);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pixels[y * pitchBytes / 2 + x], 0);
  // A locked surface takes no blit until it is unlocked.
  EXPECT_EQ(s->ColorFill(nullptr, 5), DDERR_SURFACEBUSY);
  EXPECT_EQ(s->Unlock(), DD_OK);
  EXPECT_EQ(s->Unlock(), DDERR_NOTLOCKED);
}

TEST_F(DrawServiceTest, RectanglesOutsideAreRefusedAndEmptyOnesDoNothing) {
  Surface* a = Offscreen(8, 8);
  Surface* b = Offscreen(8, 8);
  ASSERT_EQ(b->ColorFill(nullptr, 7), DD_OK);
  // In order: left of the surface, one column too wide, one row too low, and inverted with left
  // beyond right.
  const RECT outside[] = {{-1, 0, 4, 4}, {0, 0, 9, 4}, {0, 5, 4, 9}, {4, 0, 2, 4}};
  for (const RECT& r : outside) {
    EXPECT_EQ(a->ColorFill(&r, 1), DDERR_INVALIDRECT);
    EXPECT_EQ(a->BltFast(0, 0, b, &r), DDERR_INVALIDRECT);
    EXPECT_EQ(a->Blt(&r, b, nullptr), DDERR_INVALIDRECT);
  }
  const RECT src{0, 0, 4, 4};
  // The source is valid, but 5 + 4 = 9 exceeds the width of 8: the copy is refused, not clipped.
  EXPECT_EQ(a->BltFast(5, 0, b, &src), DDERR_INVALIDRECT);  // would run past the right edge
  const RECT empty{3, 3, 3, 6};
  EXPECT_EQ(a->ColorFill(&empty, 1), DD_OK);
  EXPECT_EQ(a->BltFast(2, 2, b, &empty), DD_OK);
  // The source was filled with 7, so a single pixel written by a refused or empty call would show.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(a, x, y), 0) << x << "," << y;
}

TEST_F(DrawServiceTest, FastBlitCopiesAndStretchBlitTakesTheNearestPixel) {
  Surface* src = Offscreen(2, 2);
  uint16_t* p;
  int pitch;
  ASSERT_EQ(src->Lock(&p, &pitch), DD_OK);
  // The pitch is in bytes and the pointer in 16-bit pixels, so pitch / 2 is the start of the
  // second row.
  p[0] = 1, p[1] = 2, p[pitch / 2] = 3, p[pitch / 2 + 1] = 4;
  src->Unlock();
  Surface* dst = Offscreen(6, 6);
  ASSERT_EQ(dst->BltFast(3, 4, src, nullptr), DD_OK);
  EXPECT_EQ(At(dst, 3, 4), 1);
  EXPECT_EQ(At(dst, 4, 5), 4);
  const RECT big{0, 0, 4, 4};
  // Doubling 2x2 to 4x4 halves each coordinate: (2, 1) reads source (1, 0), which is 2, and (3, 3)
  // reads (1, 1), which is 4.
  ASSERT_EQ(dst->Blt(&big, src, nullptr), DD_OK);
  EXPECT_EQ(At(dst, 0, 0), 1);
  EXPECT_EQ(At(dst, 1, 1), 1);
  EXPECT_EQ(At(dst, 2, 1), 2);
  EXPECT_EQ(At(dst, 3, 3), 4);
}

TEST_F(DrawServiceTest, FlipChainLostSurfacesAndInjectedFaults) {
  SurfaceDesc d;
  d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.backBufferCount = 1;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  Surface* primary = nullptr;
  ASSERT_EQ(draw.CreateSurface(d, &primary), DD_OK);
  Surface* back = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, &back), DD_OK);
  ASSERT_EQ(back->ColorFill(nullptr, 0x1234), DD_OK);
  ASSERT_EQ(primary->Flip(), DD_OK);
  EXPECT_EQ(At(primary, 639, 479), 0x1234);
  // The flip exchanges the contents, so the back buffer now holds the untouched zeros of the old
  // primary.
  EXPECT_EQ(At(back, 0, 0), 0);
  ASSERT_FALSE(draw.presents.empty());
  EXPECT_TRUE(draw.presents.back().flipped);
  EXPECT_EQ(draw.presents.back().pixels[0], 0x1234);

  draw.LoseAllSurfaces();
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Flip(), DDERR_SURFACELOST);
  // Restoring the primary brings its attached back buffer back too.
  EXPECT_EQ(primary->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);

  // The fault covers two BltFast calls on the primary. The copy to the back buffer between them
  // succeeds without using up the count, and the primary's third copy goes through.
  draw.FailCall("BltFast", DDERR_WASSTILLDRAWING, 2, "primary");
  EXPECT_EQ(primary->BltFast(0, 0, back, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(back->BltFast(0, 0, primary, nullptr), DD_OK);  // another surface
  EXPECT_EQ(primary->BltFast(0, 0, back, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(primary->BltFast(0, 0, back, nullptr), DD_OK);
  // The flip refused on the lost surface is logged as well, hence two entries.
  EXPECT_EQ(draw.CallsOf({"Flip"}), (std::vector<std::string>{"Flip primary", "Flip primary"}));

  Surface* second = nullptr;
  EXPECT_EQ(draw.CreateSurface(d, &second), DDERR_PRIMARYSURFACEALREADYEXISTS);
  EXPECT_EQ(draw.SetDisplayMode(700, 500, 16), DDERR_INVALIDMODE);
  primary->Release();
  EXPECT_EQ(draw.Primary(), nullptr);
}

// Writes over the whole primary are whole frames; smaller ones, which a display may hold back,
// are not.
TEST_F(DrawServiceTest, OnlyWritesOverTheWholePrimaryAreWholeFrames) {
  SurfaceDesc d;
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  Surface* primary = nullptr;
  ASSERT_EQ(draw.CreateSurface(d, &primary), DD_OK);
  Surface* picture = Offscreen(640, 480);
  const RECT bar{0, 469, 100, 472}, corner{0, 0, 32, 32};
  struct Case {
    const char* what;
    // The writes are kept as functions so that each one runs in the loop, right after the present
    // count is read.
    std::function<HRESULT()> write;
    bool major;
  };
  const Case cases[] = {
      {"whole fill", [&] { return primary->ColorFill(nullptr, 1); }, true},
      {"fill of the whole rectangle",
       [&] {
         const RECT all{0, 0, 640, 480};
         return primary->ColorFill(&all, 2);
       },
       true},
      {"fill of a bar", [&] { return primary->ColorFill(&bar, 0xFFFF); }, false},
      {"whole copy", [&] { return primary->BltFast(0, 0, picture, nullptr); }, true},
      {"small copy", [&] { return primary->BltFast(4, 4, picture, &corner); }, false},
  };
  for (const Case& c : cases) {
    const int before = draw.presentCount;
    ASSERT_EQ(c.write(), DD_OK) << c.what;
    // Small writes count as presents too; only the major flag tells them from whole frames.
    ASSERT_EQ(draw.presentCount, before + 1) << c.what;
    EXPECT_EQ(draw.presents.back().major, c.major) << c.what;
  }
  draw.ShowHeldPresent();
  EXPECT_EQ(draw.heldShows, 1);
  primary->Release();
  picture->Release();
}

}  // namespace
