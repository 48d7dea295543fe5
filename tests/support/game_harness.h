// Runs the game headless: the headless system service, a temporary data folder as the current
// directory, the main window, start-up, and frames with an exact number of ticks each.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/game_frame.h"
#include "platform/audio/audio_headless.h"
#include "platform/draw/draw_headless.h"
#include "platform/input/input_headless.h"
#include "platform/media/video_ffmpeg.h"
#include "platform/picture/picture_jpeg.h"
#include "platform/session/session_hub.h"
#include "platform/system/system_headless.h"
#include "support/temp_dir.h"

namespace harness {

// Waits (bounded) until the mouse thread sleeps with nothing to wake it: it has read all the
// mouse input delivered so far and drawn its cursor.
void SettleMouseThread();

class GameHarness {
 public:
  // writeData: write the synthetic data folder before anything starts.
  explicit GameHarness(bool writeData = true);
  // Runs in an existing data folder, which is left as the game leaves it.
  explicit GameHarness(const std::string& dataFolder);
  ~GameHarness();

  // Creates the main window (no launcher) and runs start-up as the application's Run does;
  // on failure shuts the frame down, as Run does, and returns false.
  bool Start();
  // One round of the main loop that runs a frame: queued messages are handled first, then the
  // fake clock is advanced so that the frame's clock advance produces exactly `ticks` ticks,
  // then the frame runs. The mouse thread finishes what the frame's input woke it for before
  // the frame and after it (see SettleMouseThread). Returns the frame's result (false also when
  // no frame could run).
  bool RunFrame(int ticks = 1);
  // Runs up to n frames; returns how many returned true before one returned false.
  int RunFrames(int n, int ticks = 1);
  // Runs frames of one tick while the loading screen (state 3) runs; false when the game ended
  // first or maxFrames did not suffice.
  bool FinishLoading(int maxFrames = 100000);
  // Starts a level as the front end does, once loading is over: the tutorial (level 0) as the
  // main menu starts it (state 5, which plays as state 7), a campaign level as the mission video
  // does (state 7). False when the loading did not finish or the level did not start.
  bool StartCampaignLevel(int level);
  // Starts a network level's script as a single-machine game: its header becomes the lobby's
  // settings as the lobby reads it, then the level starts as the lobby's start does (the
  // computer plays green, no session).
  bool StartNetLevel(const std::string& netPath);
  // Runs frames with a fixed number of ticks each, drawing the ground and the scene into the
  // back buffer or running the world alone; returns the frames that ran, as RunFrames.
  int RunTicks(int frames, int ticksPerFrame, bool draw = true);
  // Handles every queued message; false when the quit message was among them.
  bool PumpMessages();
  // Closes the main window as the player would and handles the messages until the loop ends.
  void Close();
  CGameFrame* Frame() const;
  // Queues a window message just before frame number `frame` (counting from 0) runs.
  void PostAt(int frame, const platform::Message& msg);
  // Frames run so far.
  int FrameNumber() const { return frameNumber_; }

  platform::HeadlessSystem sys;
  platform::HeadlessDraw draw;
  // Scripted keys, mouse, focus and characters, delivered before each frame's messages.
  platform::HeadlessInput input;
  platform::HeadlessSoundDevice sound;
  // Pictures and video clips decode as in the game: the screens show what the data holds.
  platform::JpegPicture picture;
  platform::FfmpegVideo video;
  // Network sessions inside the process: the test plays the peer with a session of its own.
  platform::SessionHub session;
  TempDir dir;

 private:
  std::vector<std::pair<int, platform::Message>> scheduled_;
  int frameNumber_ = 0;
};

// Milliseconds to add to the fake clock so that the next clock advance yields exactly `ticks`.
uint32_t MsForTicks(int ticks);

}  // namespace harness
