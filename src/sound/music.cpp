#include <algorithm>

#include "app/random.h"
#include "datafiles/file_helpers.h"
#include "sound/audio.h"

namespace {

// The groups of level tracks that the rotation walks through; group 0 holds the start tracks.
const char* const kGroup0[] = {"level01.wav", "level02.wav", "level03.wav", "level04.wav"};
const char* const kGroup1[] = {"level05.wav", "level06.wav", "level07.wav"};
const char* const kGroup2[] = {"level08.wav", "level09.wav", "level10.wav"};
const char* const kGroup3[] = {"level11.wav", "level12.wav", "level13.wav"};

struct Group {
  const char* const* tracks;
  int count;
};
const Group kGroups[4] = {{kGroup0, 4}, {kGroup1, 3}, {kGroup2, 3}, {kGroup3, 3}};

// The group of a track (names compared without regard to case), or -1.
int GroupOf(const CString& track) {
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < kGroups[g].count; ++i)
      if (track.CompareNoCase(kGroups[g].tracks[i]) == 0) return g;
  return -1;
}

}  // namespace

CString CAudio::MusicPath(const CString& name) {
  const CString path = "data\\sounds\\music\\" + name;
  if (FileExists(path)) return path;
  return g_MediaRoot + path;
}

void CAudio::PlayMusic(const CString& track) {
  if (!m_ready) return;
  // A running level track is not interrupted by a new start track.
  if (m_musicActive && GroupOf(track) == 0 && GroupOf(m_currentTrack) >= 0) return;
  m_currentTrack = track;
  m_musicActive = true;
  if (!m_musicOn) return;
  if (!m_music.Open(MusicPath(track))) return;
  m_music.SetVolume(GetMusicVolume());
  m_music.Run();
}

void CAudio::StopMusic() {
  m_musicActive = false;
  m_music.Stop();
}

void CAudio::UpdateMusic() {
  if (!m_soundGate || m_music.IsPlaying()) return;
  m_music.ReleaseInterfaces();
  // The very first track that ends after start-up is requested three times in all.
  m_replayCounter = std::min<uint32_t>(m_replayCounter, 2) - 1;
  if (m_replayCounter == 0) {
    m_replayCounter = 1;
    const int group = GroupOf(m_currentTrack);
    if (group >= 0) {
      const Group& next = kGroups[(group + 1) % 4];
      m_currentTrack = next.tracks[LocalRandom(static_cast<uint16_t>(next.count))];
    }
  }
  // kept on purpose: a rotation that arrives at the start tracks is refused by PlayMusic, so
  // the next frame moves on to group 1
  PlayMusic(m_currentTrack);
}

void CAudio::PlaySpeech(const CString& path) {
  if (!m_ready || !m_soundGate || !m_speechOn) return;
  if (!m_speech.Open(path)) return;
  m_speech.SetVolume(GetSpeechVolume());
  m_speech.Run();
}

void CAudio::PlaySpeechIfIdle(const CString& path) {
  if (!m_ready || !m_soundGate || !m_speechOn || m_speech.IsPlaying()) return;
  if (!m_speech.Open(path)) return;
  m_speech.SetVolume(GetSpeechVolume());
  m_speech.Play(0.0);
}

void CAudio::PlayTune(const CString& name) {
  if (!m_ready) return;
  m_speech.Stop();
  m_speech.ReleaseInterfaces();
  if (!m_speech.Open(MusicPath(name))) return;
  m_speech.SetVolume(GetSpeechVolume());
  m_speech.Run();
}
