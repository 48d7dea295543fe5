/*
 * Plays one sound file at a time through a stream player that it owns. Open creates the graph that
 * the other calls act on. ReleaseInterfaces ends the stream but keeps the closed graph object, and
 * Run and Stop then return false until the next Open.
 */
#include "sound/music_player.h"

#include "platform/media/stream_player.h"

CMusicPlayer::CMusicPlayer() = default;

CMusicPlayer::~CMusicPlayer() {
  Close();
}

bool CMusicPlayer::Open(const CString& path) {
  if (!m_file.IsEmpty() && path == m_file) return true;
  Close();
  m_graph = std::make_unique<platform::StreamPlayer>();
  m_hasInterfaces = true;
  if (m_graph->Open(path.str()) != platform::S_OK) return false;
  // Remembered only once it rendered, so that a failed open is not taken for the current file.
  m_file = path;
  return true;
}

bool CMusicPlayer::Play(double seconds) {
  if (!m_graph || !m_graph->IsOpen()) return false;
  m_graph->SetPosition(seconds);
  return Run();
}

bool CMusicPlayer::Run() {
  if (!m_graph || !m_hasInterfaces) return false;
  return m_graph->Run() == platform::S_OK;
}

bool CMusicPlayer::Stop() {
  if (!m_graph || !m_hasInterfaces) return false;
  return m_graph->Stop() == platform::S_OK;
}

bool CMusicPlayer::IsPlaying() {
  if (!m_graph || !m_graph->IsOpen()) return false;
  double position = 0, duration = 0;
  if (m_graph->GetPosition(&position) != platform::S_OK ||
      m_graph->GetDuration(&duration) != platform::S_OK)
    return false;
  return position < duration;
}

bool CMusicPlayer::SetVolume(int volume) {
  if (!m_graph || !m_graph->IsOpen()) return false;
  // Volume 50 gives -(100 - 50) * 30 = -1500, and 1 gives -2970; 0 skips the formula, which would
  // only reach -3000.
  const int32_t level = volume <= 0 ? -10000 : -(100 - volume) * 30;
  return m_graph->SetVolume(level) == platform::S_OK;
}

void CMusicPlayer::ReleaseInterfaces() {
  // Stop must come first, because it does nothing once m_hasInterfaces is false.
  Stop();
  if (m_graph) m_graph->Close();
  m_hasInterfaces = false;
  m_file.Empty();
}

void CMusicPlayer::Close() {
  ReleaseInterfaces();
  m_graph.reset();
}
