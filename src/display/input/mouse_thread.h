// The mouse thread and the objects it shares with the main thread.
#pragma once

#include <cstdint>

#include "platform/system/sync.h"

extern platform::CriticalSection g_InputLock;
extern platform::Event* g_MouseEvent;         // auto-reset: mouse input arrived
extern platform::Event* g_HwCursorEvent;      // manual-reset: the cursor-thread option is on
extern platform::Event* g_DisplayReadyEvent;  // manual-reset: the display gate
extern uint8_t g_DisplayReady;                // mirror of the gate
extern platform::Thread* g_MouseThread;
extern uint8_t g_MouseThreadQuit;

// Creates the three events (unsignalled) and starts the mouse thread.
void StartMouseThread();
// Sets the quit flag under the lock, wakes the thread, waits for it and closes the events.
void StopMouseThread();
void MouseThreadProc();
// True when there is no mouse thread, or it sleeps in its wait and nothing wakes it: it has
// handled all the input that arrived. The headless tests wait for this after delivering input,
// so that the thread reads the mouse at the same point of every run.
bool MouseThreadIdle();

// The display gate: while it is closed the mouse thread leaves the screen alone.
void EnableMouseThread();
void DisableMouseThread();
