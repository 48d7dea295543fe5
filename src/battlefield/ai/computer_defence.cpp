#include "battlefield/ai/computer_player.h"

void BuildComputerDefence(int) {
  // Not built yet.
}
