// Reading WAV files into sound buffers: the reasons of the "WAV error" box, silent failures,
// RIFF padding, and data chunks that claim more than the file holds.
#include <gtest/gtest.h>

#include <cstring>

#include "mkdata/bytes.h"
#include "sound/sound_fixture.h"
#include "sound/sound_sample.h"

using namespace platform;
using soundtest::SoundFixture;
using soundtest::WriteBytes;

namespace {

// A RIFF form of the chunks given, each padded to an even size.
mkdata::Bytes Form(const char* riff, const char* form,
                   const std::vector<std::pair<std::string, mkdata::Bytes>>& chunks) {
  // The body is gathered first because the outer header has to state its size: the form type plus
  // the chunks with their headers and pad bytes.
  mkdata::ByteWriter body;
  body.Text(form);
  for (const auto& [id, data] : chunks) {
    body.Text(id).U32(static_cast<uint32_t>(data.size())).Append(data);
    // The pad byte is not counted in the chunk's own size. The three-byte LIST chunk below states
    // 3 but takes 4 bytes after its header, while the outer size, taken from the finished body,
    // includes the pad.
    if (data.size() & 1) body.U8(0);
  }
  mkdata::ByteWriter w;
  w.Text(riff).U32(static_cast<uint32_t>(body.bytes().size())).Append(body.bytes());
  return w.Take();
}

// A PCM format chunk. Mono 16-bit at 22050 Hz gives an align of 2 and 44100 bytes a second. The
// fields fill 16 bytes, and `size` then cuts or zero-extends them: 14 loses the bits per sample,
// 18 adds an empty cbSize.
mkdata::Bytes Fmt(int channels, int bits, uint32_t rate, size_t size = 16) {
  mkdata::ByteWriter w;
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  w.U16(1).U16(static_cast<uint16_t>(channels)).U32(rate).U32(rate * align).U16(align);
  w.U16(static_cast<uint16_t>(bits));
  mkdata::Bytes b = w.Take();
  b.resize(size, 0);
  return b;
}

class WavLoaderTest : public SoundFixture {
 protected:
  // The base fixture is set up first and torn down last, so the sound device interface is created
  // and released while the fixture is still in place.
  void SetUp() override {
    SoundFixture::SetUp();
    ASSERT_EQ(SoundCreate(&ds), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(1, DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    ds->Release();
    SoundFixture::TearDown();
  }
  SoundDevice* ds = nullptr;
};

TEST_F(WavLoaderTest, MalformedHeadersNameTheirReason) {
  const mkdata::Bytes pcm(8, 0x11);
  mkdata::Bytes shortFmt = Form("RIFF", "WAVE", {{"fmt ", Fmt(1, 16, 22050)}});
  // 12 bytes of RIFF header, 8 of chunk header and 8 of the 16 format bytes. The sizes in the
  // headers still state the full length.
  shortFmt.resize(12 + 8 + 8);  // the format chunk ends half-way
  mkdata::Bytes longFmt = Form("RIFF", "WAVE", {{"fmt ", Fmt(1, 16, 22050)}});
  // Byte 16 is the low byte of the format chunk's size, after the 12-byte RIFF header and the
  // 4-byte id. All 16 format bytes can still be read here, so the reason expected is the one for
  // leaving the chunk, not for reading it.
  longFmt[16] = 40;  // claims 40 bytes where the file has 16
  struct Case {
    const char* name;
    mkdata::Bytes bytes;
    const char* reason;
  } cases[] = {
      {"a.wav", Form("RIFX", "WAVE", {{"fmt ", Fmt(1, 16, 22050)}}), "file is not a riff format"},
      {"b.wav", mkdata::Bytes{'R', 'I', 'F'}, "file is not a riff format"},
      {"c.wav", Form("RIFF", "AVI ", {{"fmt ", Fmt(1, 16, 22050)}}), "file is not a wave format"},
      {"d.wav", Form("RIFF", "WAVE", {{"data", pcm}}), "cannot read fmt chunk file"},
      {"e.wav", Form("RIFF", "WAVE", {{"fmt ", Fmt(1, 16, 22050, 14)}, {"data", pcm}}),
       "fmt chunk is corrupted"},
      {"f.wav", shortFmt, "error while reading fmn chunk"},
      {"g.wav", longFmt, "cannot ascend from file"},
  };
  for (const Case& c : cases) {
    WriteBytes(c.name, c.bytes);
    // The boxes pile up in the system service, so they are cleared for the count of one to cover
    // just this load.
    sys.boxes.clear();
    CSoundSample sample;
    EXPECT_FALSE(sample.Load(c.name, ds)) << c.name;
    ASSERT_EQ(sys.boxes.size(), 1u) << c.name;
    EXPECT_EQ(sys.boxes[0].text, std::string("Korvanth: WAV error: wave file '") + c.name +
                                     "' is corrupted or is missing. (aditional info:" + c.reason +
                                     ")");
    EXPECT_EQ(sys.boxes[0].caption, "Error");
  }
}

TEST_F(WavLoaderTest, MissingFilesAndMissingDataFailWithoutABox) {
  WriteBytes("nodata.wav", Form("RIFF", "WAVE", {{"fmt ", Fmt(1, 16, 22050)}}));
  CSoundSample a, b;
  EXPECT_FALSE(a.Load("missing.wav", ds));
  EXPECT_FALSE(b.Load("nodata.wav", ds));
  EXPECT_TRUE(sys.boxes.empty());
  EXPECT_FALSE(b.IsLoaded());
  // Counted while both samples are still alive, so a buffer kept by either failed load would show.
  EXPECT_EQ(device.BufferCount(), 0);
}

TEST_F(WavLoaderTest, SkipsPaddedChunksAndBoundsTheData) {
  // Odd-sized chunks before and between the ones the loader wants.
  const mkdata::Bytes pcm = {0x10, 0x27, 0xF0, 0xD8, 0x00, 0x00};  // 10000, -10000, 0
  // A reader that stepped over LIST or junk by the stated size alone would stop on the pad byte
  // and miss the next chunk's id. The name is also written and loaded in different letter case.
  WriteBytes("Padded.wav", Form("RIFF", "WAVE",
                                {{"LIST", mkdata::Bytes{1, 2, 3}},
                                 {"fmt ", Fmt(1, 16, 11025, 18)},
                                 {"junk", mkdata::Bytes{9}},
                                 {"data", pcm}}));
  CSoundSample sample;
  ASSERT_TRUE(sample.Load("padded.WAV", ds));
  EXPECT_TRUE(sys.boxes.empty());
  EXPECT_EQ(sample.Format().nSamplesPerSec, 11025u);
  EXPECT_EQ(sample.Format().cbSize, 0);
  SoundBuffer* dup = sample.Duplicate(ds);
  ASSERT_NE(dup, nullptr);
  // The device mixes at 22050 Hz, so at this frequency each source frame becomes one output frame
  // instead of two. The output interleaves left and right: indices 0, 2 and 4 are the three source
  // samples on the left, and index 6 is past the end.
  ASSERT_EQ(dup->SetFrequency(22050), DS_OK);
  ASSERT_EQ(dup->Play(0, 0, 0), DS_OK);
  std::vector<int16_t> out = device.Render(4);
  EXPECT_EQ(out[0], 10000);
  EXPECT_EQ(out[2], -10000);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[6], 0);
  dup->Release();

  // A data chunk that claims more than the file holds takes what is there.
  mkdata::Bytes cut = Form("RIFF", "WAVE", {{"fmt ", Fmt(1, 16, 22050)}, {"data", pcm}});
  // The data size starts at byte 40: 12 for the RIFF header, 8 and 16 for the format chunk, 4 for
  // the data id. Setting its two low bytes turns 6 into 65535.
  cut[40] = 0xFF;  // data size 255 + ...
  cut[41] = 0xFF;
  WriteBytes("cut.wav", cut);
  CSoundSample cutSample;
  ASSERT_TRUE(cutSample.Load("cut.wav", ds));
  EXPECT_EQ(cutSample.Buffer()->Bytes(), pcm.size());
}

TEST_F(WavLoaderTest, AFormatTheDeviceRefusesShowsTheBufferBox) {
  // The file itself is well formed, one 24-bit mono frame of three bytes, so the load gets as far
  // as creating the buffer.
  WriteBytes("wide.wav", Form("RIFF", "WAVE", {{"fmt ", Fmt(1, 24, 22050)}, {"data", {1, 2, 3}}}));
  CSoundSample sample;
  EXPECT_FALSE(sample.Load("wide.wav", ds));
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_NE(sys.boxes[0].text.find("unable to do second buffer creation"), std::string::npos);
  EXPECT_NE(sys.boxes[0].text.find("DSERR_BADFORMAT"), std::string::npos);

  // Lock and unlock failures have their own boxes.
  WriteBytes("ok.wav", mkdata::ToneWav(440, 10));
  const char* calls[] = {"Lock", "Unlock"};
  const char* texts[] = {"Unable to lock sound buffer", "Unable to unlock sound buffer"};
  for (int i = 0; i < 2; ++i) {
    sys.boxes.clear();
    // Drops the fault of the previous pass; otherwise a leftover Lock fault could hide the Unlock
    // one.
    device.ClearFaults();
    device.FailCall(calls[i], DSERR_BUFFERLOST, 0, 1);
    CSoundSample s;
    EXPECT_FALSE(s.Load("ok.wav", ds));
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_NE(sys.boxes[0].text.find(texts[i]), std::string::npos);
  }
}

}  // namespace
