#include "support/game_harness.h"

namespace harness {

bool GameHarness::StartCampaignLevel(int) {
  return false;
}
bool GameHarness::StartNetLevel(const std::string&) {
  return false;
}

}  // namespace harness
