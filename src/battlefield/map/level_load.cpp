#include "battlefield/map/level_load.h"

CString LevelBaseName(int) {
  // Not built yet.
  return CString();
}

bool LoadLevelMap(int, const CString&, bool) {
  // Not built yet.
  return false;
}

bool LoadLevelGraphics(const CString&) {
  // Not built yet.
  return false;
}

bool StartLevel(int, const CString&, bool) {
  // Not built yet.
  return true;
}

bool LoadBuildingSprites(int) {
  // Not built yet.
  return true;
}
