/*
 * Starts a thread whose procedure returns at once, and stops it by setting the quit flag under the
 * lock, signalling the event, joining, and only then deleting thread and event.
 */
#include "net/net_thread.h"

platform::CriticalSection g_NetLock;
platform::Event* g_NetEvent = nullptr;
platform::Thread* g_NetThread = nullptr;
uint8_t g_NetThreadQuit = 0;

void StartNetThread() {
  g_NetThreadQuit = 0;
  g_NetEvent = new platform::Event(false);
  g_NetThread = new platform::Thread();
  g_NetThread->Start(NetThreadProc);
}

void StopNetThread() {
  if (g_NetThread) {
    g_NetLock.Enter();
    g_NetThreadQuit = 1;
    g_NetLock.Leave();
    if (g_NetEvent) g_NetEvent->Set();
    g_NetThread->Join();
    delete g_NetThread;
    g_NetThread = nullptr;
  }
  delete g_NetEvent;
  g_NetEvent = nullptr;
}

void NetThreadProc() {}
