// The network thread started next to the mouse thread. Its procedure ends at once; shutdown
// still goes through its quit flag, event and wait.
#pragma once

#include <cstdint>

#include "platform/system/sync.h"

extern platform::CriticalSection g_NetLock;
extern platform::Event* g_NetEvent;  // auto-reset
extern platform::Thread* g_NetThread;
extern uint8_t g_NetThreadQuit;

void StartNetThread();
void StopNetThread();
void NetThreadProc();
