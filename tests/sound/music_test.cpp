// Music and speech: the rotation of level tracks over scripted track ends, start tracks that
// do not interrupt, the music switch, speech requests, tunes and the media root.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "sound/sound_fixture.h"

using namespace platform;
using soundtest::SoundFixture;
using soundtest::WriteBytes;

namespace {

class MusicTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    std::filesystem::create_directories("data/sounds/music");
    std::filesystem::create_directories("data/sounds/speech");
    for (int i = 1; i <= 13; ++i) WriteMusic(TrackName(i));
    for (const char* name : {"menu.wav", "uvod.wav"}) WriteMusic(name);
    WriteBytes("data/sounds/speech/a.wav", mkdata::ToneWav(500, 50));
    WriteBytes("data/sounds/speech/b.wav", mkdata::ToneWav(600, 50));
    ASSERT_TRUE(g_Audio.Init(1));  // no effect files here: the slots stay empty, silently
  }
  static std::string TrackName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "level%02d.wav", i);
    return name;
  }
  // Tracks of 1000 frames of a constant level.
  static void WriteMusic(const std::string& name) {
    WriteBytes("data/sounds/music/" + name,
               mkdata::WavBytes16(1, 22050, std::vector<int16_t>(1000, 10000)));
  }
  // Plays the current track to its end, then runs the frame's rotation.
  void EndTrackAndUpdate() {
    for (int i = 0; i < 10 && g_Audio.MusicPlayer().IsPlaying(); ++i) device.Render(500);
    ASSERT_FALSE(g_Audio.MusicPlayer().IsPlaying());
    g_Audio.UpdateMusic();
  }
  static CString Music(const std::string& name) { return "data\\sounds\\music\\" + name; }
};

TEST_F(MusicTest, TheFirstTrackPlaysThreeTimesThenTheGroupsRotate) {
  // Draws: group 3 -> 0 (level11), group 0 -> 2 (level03, refused as a start track, so the
  // player stays silent for a frame), group 1 -> 0 (level05), group 2 -> 1 (level09).
  ScriptRandom({0, 2, 0, 1});
  g_Audio.PlayMusic("level08.wav");
  EXPECT_TRUE(g_Audio.IsMusicActive());
  EXPECT_EQ(g_Audio.MusicPlayer().File(), Music("level08.wav"));
  std::vector<std::string> played;
  for (int i = 0; i < 6; ++i) {
    EndTrackAndUpdate();
    played.push_back(g_Audio.MusicPlayer().File().str());
  }
  const std::vector<std::string> expected = {
      Music("level08.wav").str(), Music("level08.wav").str(), Music("level11.wav").str(), "",
      Music("level05.wav").str(), Music("level09.wav").str(),
  };
  EXPECT_EQ(played, expected);
  EXPECT_EQ(g_Audio.ReplayCounter(), 1u);
  // A level track is not interrupted by a start track; another track replaces it at once.
  g_Audio.PlayMusic("LEVEL03.wav");
  EXPECT_EQ(g_Audio.CurrentTrack(), "level09.wav");
  g_Audio.PlayMusic("menu.wav");
  EXPECT_EQ(g_Audio.MusicPlayer().File(), Music("menu.wav"));
  // A track outside the groups repeats.
  EndTrackAndUpdate();
  EXPECT_EQ(g_Audio.MusicPlayer().File(), Music("menu.wav"));
  EXPECT_TRUE(g_Audio.MusicPlayer().IsPlaying());
}

TEST_F(MusicTest, ReplaysOfAStartTrackAreRefused) {
  ScriptRandom({1});
  g_Audio.PlayMusic("level02.wav");
  std::vector<std::string> played;
  for (int i = 0; i < 3; ++i) {
    EndTrackAndUpdate();
    played.push_back(g_Audio.MusicPlayer().File().str());
  }
  EXPECT_EQ(played, (std::vector<std::string>{"", "", Music("level06.wav").str()}));
}

TEST_F(MusicTest, TheRotationWaitsWhileTheGateIsClosedOrATrackIsStopped) {
  g_Audio.PlayMusic("menu.wav");
  device.Render(200);
  g_Audio.StopMusic();
  EXPECT_FALSE(g_Audio.IsMusicActive());
  device.Render(5000);
  g_Audio.UpdateMusic();  // a stopped track has not ended
  EXPECT_EQ(g_Audio.MusicPlayer().File(), Music("menu.wav"));
  EXPECT_EQ(g_Audio.ReplayCounter(), 0u);
  g_Audio.PlayMusic("menu.wav");  // the same file resumes where it stopped
  g_Audio.CloseSoundGate();
  device.Render(2000);
  EXPECT_FALSE(g_Audio.MusicPlayer().IsPlaying());
  g_Audio.UpdateMusic();
  EXPECT_EQ(g_Audio.ReplayCounter(), 0u);
  g_Audio.OpenSoundGate();
  g_Audio.UpdateMusic();
  EXPECT_EQ(g_Audio.ReplayCounter(), 0xFFFFFFFFu);
}

TEST_F(MusicTest, TheMusicSwitchKeepsTheTrackAndResumesIt) {
  g_Audio.EnableMusic(false);
  g_Audio.PlayMusic("menu.wav");
  EXPECT_TRUE(g_Audio.IsMusicActive());
  EXPECT_EQ(g_Audio.CurrentTrack(), "menu.wav");
  EXPECT_EQ(g_Audio.MusicPlayer().File(), "");
  g_Audio.EnableMusic(true);
  EXPECT_EQ(g_Audio.MusicPlayer().File(), Music("menu.wav"));
  std::vector<int16_t> out = device.Render(300);
  EXPECT_EQ(out[2 * 299], 10000);
  g_Audio.EnableMusic(false);
  out = device.Render(300);
  EXPECT_EQ(out[0], 0);
  g_Audio.EnableMusic(true);
  out = device.Render(700);
  EXPECT_EQ(out[2 * 698], 10000);  // resumed at frame 300: 700 frames are left
  out = device.Render(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_FALSE(g_Audio.MusicPlayer().IsPlaying());
}

TEST_F(MusicTest, VolumesOfThePlayers) {
  g_Audio.PlayMusic("menu.wav");
  struct Case {
    int volume;
    int32_t level;
  } cases[] = {{100, 0}, {1, -2970}, {50, -1500}, {0, -10000}, {150, 0}};
  for (const Case& c : cases) {
    g_Audio.SetMusicVolume(c.volume);
    const std::vector<int16_t> out = device.Render(2);
    const int expected =
        c.level <= -10000 ? 0 : static_cast<int>(10000 * std::pow(10.0, c.level / 2000.0));
    EXPECT_NEAR(out[0], expected, 1) << c.volume;
  }
}

TEST_F(MusicTest, SpeechRequests) {
  g_Audio.PlaySpeech("data\\sounds\\speech\\a.wav");
  EXPECT_TRUE(g_Audio.SpeechPlayer().IsPlaying());
  // A busy speech player keeps its speech for PlaySpeechIfIdle.
  g_Audio.PlaySpeechIfIdle("data\\sounds\\speech\\b.wav");
  EXPECT_EQ(g_Audio.SpeechPlayer().File(), "data\\sounds\\speech\\a.wav");
  // A path that does not exist silences the speech.
  g_Audio.PlaySpeech("data\\nonexisting.wav");
  EXPECT_FALSE(g_Audio.SpeechPlayer().IsPlaying());
  EXPECT_EQ(g_Audio.SpeechPlayer().File(), "");
  // ... and a second try of it fails again.
  EXPECT_FALSE(g_Audio.SpeechPlayer().Open("data\\nonexisting.wav"));
  g_Audio.PlaySpeechIfIdle("data\\sounds\\speech\\b.wav");
  EXPECT_TRUE(g_Audio.SpeechPlayer().IsPlaying());
  // An ended speech plays again from its start.
  device.Render(3000);
  EXPECT_FALSE(g_Audio.SpeechPlayer().IsPlaying());
  g_Audio.PlaySpeechIfIdle("data\\sounds\\speech\\b.wav");
  EXPECT_TRUE(g_Audio.SpeechPlayer().IsPlaying());
  device.Render(3000);

  // Closed gate or speech off: dropped. Tunes ignore both.
  g_Audio.CloseSoundGate();
  g_Audio.PlaySpeech("data\\sounds\\speech\\a.wav");
  EXPECT_FALSE(g_Audio.SpeechPlayer().IsPlaying());
  g_Audio.OpenSoundGate();
  g_Audio.m_speechOn = false;
  g_Audio.PlaySpeech("data\\sounds\\speech\\a.wav");
  g_Audio.PlaySpeechIfIdle("data\\sounds\\speech\\a.wav");
  EXPECT_FALSE(g_Audio.SpeechPlayer().IsPlaying());
  g_Audio.CloseSoundGate();
  g_Audio.PlayTune("uvod.wav");
  EXPECT_EQ(g_Audio.SpeechPlayer().File(), Music("uvod.wav"));
  EXPECT_TRUE(g_Audio.SpeechPlayer().IsPlaying());
}

TEST_F(MusicTest, MusicMissingHereIsTakenFromTheMediaRoot) {
  std::filesystem::create_directories("media/data/sounds/music");
  WriteBytes("media/data/sounds/music/brief.wav", mkdata::ToneWav(300, 50));
  g_MediaRoot = "media\\";
  g_Audio.PlayMusic("brief.wav");
  EXPECT_EQ(g_Audio.MusicPlayer().File(), "media\\data\\sounds\\music\\brief.wav");
  EXPECT_TRUE(g_Audio.MusicPlayer().IsPlaying());
  // Found here, the file here is taken; missing in both, the player is silent.
  g_Audio.PlayMusic("menu.wav");
  EXPECT_EQ(g_Audio.MusicPlayer().File(), Music("menu.wav"));
  g_Audio.PlayMusic("statistic.wav");
  EXPECT_FALSE(g_Audio.MusicPlayer().IsPlaying());
  EXPECT_EQ(g_Audio.CurrentTrack(), "statistic.wav");
  g_MediaRoot.Empty();
}

}  // namespace
