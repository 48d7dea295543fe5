#include "support/game_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_state.h"
#include "display/input/mouse_thread.h"
#include "mkdata/data_folder.h"

namespace harness {

GameHarness::GameHarness(bool writeData) {
  // Nothing can ever arrive on an empty headless queue: a wait there would hang the test.
  sys.onStall = [] { ADD_FAILURE() << "the game waited for a message that no script posts"; };
  std::string error;
  if (writeData && !mkdata::WriteAll(dir.path(), &error)) {
    std::fprintf(stderr, "korvanth test: synthetic data: %s\n", error.c_str());
    std::abort();
  }
}

GameHarness::GameHarness(const std::string& dataFolder) : dir(dataFolder) {
  sys.onStall = [] { ADD_FAILURE() << "the game waited for a message that no script posts"; };
}

GameHarness::~GameHarness() {
  if (g_theApp.m_pMainWnd) Close();
}

CGameFrame* GameHarness::Frame() const {
  return static_cast<CGameFrame*>(g_theApp.m_pMainWnd);
}

bool GameHarness::Start() {
  auto* frame = new CGameFrame();
  g_theApp.m_pMainWnd = frame;
  frame->ShowWindow(platform::SW_SHOWNORMAL);
  if (!frame->Initialize()) {
    frame->Shutdown();
    g_theApp.m_pMainWnd = nullptr;
    delete frame;
    return false;
  }
  g_theApp.SetRunning();
  StartFrameTimer();
  return true;
}

uint32_t MsForTicks(int ticks) {
  // The frame timer counts 100 units a millisecond; a tick is produced for every 1666 units
  // past the first, so the smallest step above ticks x 1666 units yields exactly ticks.
  if (ticks <= 0) return 0;
  const uint64_t need = static_cast<uint64_t>(ticks) * kUnitsPerTick + 1;
  const uint64_t have = g_TimeAccumulator;
  if (have >= need) return 0;
  return static_cast<uint32_t>((need - have + 99) / 100);
}

bool GameHarness::PumpMessages() {
  platform::Message m;
  while (sys.PeekMessage(&m, false)) {
    if (!g_theApp.PumpMessage()) return false;
  }
  return true;
}

void GameHarness::PostAt(int frame, const platform::Message& msg) {
  scheduled_.emplace_back(frame, msg);
}

void SettleMouseThread() {
  // The thread's pass is short; the bound only keeps a fault from hanging the test.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!MouseThreadIdle() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

bool GameHarness::RunFrame(int ticks) {
  for (const auto& [frame, msg] : scheduled_)
    if (frame == frameNumber_) sys.PostMessage(msg);
  if (g_theApp.m_pMainWnd) input.RunScript(frameNumber_, g_theApp.m_pMainWnd->m_hWnd);
  // The mouse thread reads what the script delivered before the frame does, and a pass that
  // the frame itself woke it for (the gate opening) ends with the frame: every run reads the
  // mouse in the same order, so a click is seen in the same frames.
  SettleMouseThread();
  ++frameNumber_;
  if (!PumpMessages() || !g_theApp.m_pMainWnd || !g_theApp.IsRunning()) return false;
  sys.AdvanceMs(MsForTicks(ticks));
  const bool ran = Frame()->Frame();
  SettleMouseThread();
  if (ran) return true;
  g_theApp.ClearRunning();
  QuitGame();
  return false;
}

int GameHarness::RunFrames(int n, int ticks) {
  int ok = 0;
  while (ok < n && RunFrame(ticks)) ++ok;
  return ok;
}

bool GameHarness::FinishLoading(int maxFrames) {
  for (int i = 0; i < maxFrames && g_GameState == kStateLoading; ++i)
    if (!RunFrame(1)) return false;
  return g_GameState != kStateLoading;
}

void GameHarness::Close() {
  if (g_theApp.m_pMainWnd) g_theApp.m_pMainWnd->PostMessage(platform::WM_CLOSE);
  while (PumpMessages() && !sys.QueueEmpty()) {
  }
  platform::Message m;
  while (sys.PeekMessage(&m, true)) {
  }
}

}  // namespace harness
