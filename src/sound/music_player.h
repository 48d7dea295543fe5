// A player of one streamed sound file: a music track, a spoken message or a tune. The stream
// object stands for the graph that renders the file; it exists from the first open on.
#pragma once

#include <memory>

#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

namespace platform {
class StreamPlayer;
}

// The directory prefix under which music, tunes and video clips are looked for when they are
// missing below the current directory. Empty by default.
extern CString g_MediaRoot;

class CMusicPlayer : public CObject {
 public:
  CMusicPlayer();
  ~CMusicPlayer() override;
  CMusicPlayer(const CMusicPlayer&) = delete;
  CMusicPlayer& operator=(const CMusicPlayer&) = delete;

  // The current file again: true with no change. Else closes the old stream and renders the
  // path; the path becomes the current file only when it rendered.
  bool Open(const CString& path);
  // Plays from the position in seconds.
  bool Play(double seconds);
  // Starts a new file at its beginning, or resumes where Stop left the stream.
  bool Run();
  bool Stop();
  // True while the position is before the end, also when stopped part-way.
  bool IsPlaying();
  // 0..100: silence for 0, else -(100 - v) x 30 hundredths of a decibel.
  bool SetVolume(int volume);
  // Stops, drops the stream and forgets the current file.
  void ReleaseInterfaces();
  // ReleaseInterfaces, then drops the graph.
  void Close();

  const CString& File() const { return m_file; }

 private:
  std::unique_ptr<platform::StreamPlayer> m_graph;
  bool m_hasInterfaces = false;
  CString m_file;
};
