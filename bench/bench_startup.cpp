// Start-up on the synthetic data folder, from a fresh process to the end of the loading screen
// (the game state leaving 3), without the launcher and its 500 ms pause. Every iteration forks
// a child that starts the game as the application does, so the game's globals start fresh.
// - Startup/headless: the headless platform (its display keeps every present).
// - Startup/sdl: the SDL platform as the game runs it; registered only with
//   KORVANTH_BENCH_SDL=1 and a display, e.g. without one:
//     KORVANTH_BENCH_SDL=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
//     build/release/bench/bench_startup --benchmark_filter=sdl --benchmark_repetitions=5
// Counters: the frame budget ratio (time over 16.7 ms), the presents the display showed during
// loading and the shortest time between two of them.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "mkdata/data_folder.h"
#include "platform/audio/audio_headless.h"
#include "platform/draw/draw_headless.h"
#include "platform/input/input_headless.h"
#include "platform/media/video_ffmpeg.h"
#include "platform/picture/picture_jpeg.h"
#include "platform/session/session_hub.h"
#include "platform/system/system_headless.h"
#ifdef KORVANTH_BENCH_HAS_SDL
#include "platform/audio/audio_sdl.h"
#include "platform/draw/draw_sdl.h"
#include "platform/input/input_sdl.h"
#include "platform/system/system_sdl.h"
#include "platform/text/text_freetype.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
  double seconds = -1;  // below 0: the start-up failed
  int presents = 0;
  double closestMs = 0;  // the shortest time between two shown presents, 0 with fewer than two
};

// The synthetic data folder, written once; the benchmark runs in it.
void DataFolder() {
  static const bool done = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvanth-startup-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    static std::string folder = pattern;
    std::string error;
    if (!mkdata::WriteAll(folder, &error) || ::chdir(folder.c_str()) != 0) {
      std::fprintf(stderr, "bench_startup: %s\n", error.c_str());
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return true;
  }();
  (void)done;
}

// Starts the game as the application's Run does and runs frames until loading is over; the
// time counts from `start`. `frame` runs one round of the main loop.
template <class RunFrame>
double LoadGame(Clock::time_point start, RunFrame&& runFrame) {
  auto* frame = new CGameFrame();
  g_theApp.m_pMainWnd = frame;
  frame->ShowWindow(platform::SW_SHOWNORMAL);
  if (!frame->Initialize()) return -1;
  g_theApp.SetRunning();
  StartFrameTimer();
  for (int i = 0; i < 1000 && g_GameState == kStateLoading; ++i)
    if (!runFrame(frame)) return -1;
  if (g_GameState == kStateLoading) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Result Headless(Clock::time_point start) {
  platform::HeadlessSystem sys;
  platform::HeadlessDraw draw;
  platform::HeadlessInput input;
  platform::HeadlessSoundDevice sound;
  platform::JpegPicture picture;
  platform::FfmpegVideo video;
  platform::SessionHub session;
  draw.keepPresents = 0;
  Result r;
  r.seconds = LoadGame(start, [&](CGameFrame* frame) {
    platform::Message m;
    while (sys.PeekMessage(&m, false))
      if (!g_theApp.PumpMessage()) return false;
    sys.AdvanceMs(17);
    return frame->Frame();
  });
  r.presents = draw.presentCount;
  return r;
}

#ifdef KORVANTH_BENCH_HAS_SDL
Result Sdl(Clock::time_point start) {
  platform::SdlSystem sys;
  platform::SdlDraw draw(sys);
  platform::SdlInput input;
  platform::FreeTypeText text;
  platform::JpegPicture picture;
  platform::FfmpegVideo video;
  platform::SdlSoundDevice sound;
  platform::SessionHub session;
  Result r;
  r.seconds = LoadGame(start, [&](CGameFrame* frame) {
    platform::Message m;
    while (sys.PeekMessage(&m, false))
      if (!g_theApp.PumpMessage()) return false;
    return frame->Frame();
  });
  r.presents = draw.ShownCount();
  r.closestMs = draw.ClosestShownMs();
  return r;
}
#endif

// One start-up in a child process; the child reports through a pipe and leaves at once.
Result InChild(Result (*run)(Clock::time_point)) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  std::fflush(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    ::close(fds[0]);
    const Result r = run(start);
    if (::write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  Result r;
  if (::read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r.seconds = -1;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return r;
}

void Run(benchmark::State& state, Result (*run)(Clock::time_point)) {
  DataFolder();
  Result last;
  for (auto _ : state) {
    last = InChild(run);
    if (last.seconds < 0) {
      state.SkipWithError("start-up or loading failed");
      break;
    }
    state.SetIterationTime(last.seconds);
  }
  state.counters["presents"] = last.presents;
  if (last.closestMs > 0) state.counters["closest_presents_ms"] = last.closestMs;
  state.counters["x_frame_budget"] = last.seconds / (1.0 / 60);
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("Startup/headless", [](benchmark::State& s) { Run(s, Headless); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
#ifdef KORVANTH_BENCH_HAS_SDL
  const char* sdl = std::getenv("KORVANTH_BENCH_SDL");
  if (sdl && std::strcmp(sdl, "1") == 0)
    benchmark::RegisterBenchmark("Startup/sdl", [](benchmark::State& s) { Run(s, Sdl); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
#endif
  return true;
}();

}  // namespace
