// Entry points of subsystems that are not in the game yet. Each answers as a missing service
// would: start-up goes on, screens do nothing and keep the frame loop running. A subsystem that
// arrives defines its functions in its own folder and removes them here.
#include "app/game_app.h"
#include "app/game_frame.h"
