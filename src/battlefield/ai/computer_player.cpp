#include "battlefield/ai/computer_player.h"

void RunComputerPlayer(int) {
  // Not built yet.
}

void OrderComputerAdvancers(int) {
  // Not built yet.
}
