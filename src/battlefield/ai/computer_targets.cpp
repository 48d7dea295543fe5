#include "battlefield/ai/computer_player.h"

bool FindAirStrikeTarget(int&, int&, int) {
  // Not built yet.
  return false;
}

void ScanReachableEnemies(int, int, int, ObjectId& unitId, ObjectId& buildingId,
                          ObjectId& sentryId) {
  // Not built yet.
  unitId = buildingId = sentryId = 0;
}
