// The game's global objects and numbers, constructed before start-up in this order and
// destroyed at exit in the reverse order, after the main loop has released every resource.
#include "app/globals.h"

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_state.h"

// Services and single objects.
CGameApp g_theApp;
CGameTime g_GameTime;
CGameTime g_PrevGameTime;

// Game state.
int g_GameState = kStateNone;
int g_StateParam = 0;
uint8_t g_StateChanged = 0;
int g_TutorialStep = -1;

// Clock.
int g_StepsThisFrame = 0;
int g_StepTicks[kMaxStepsPerFrame];
int g_TickInSecond = 0;
uint32_t g_TimeAccumulator = 0;
uint32_t g_FrameTimerLast = 0;
int g_FrameCount = 0;
int g_Fps = 0;

uint8_t g_ForceNoFlip = 0;
int g_NetGame = 0;
int g_LocalPlayer = 0;
