// The synthetic levels: for the tutorial (level 0), the 22 campaign levels and three network
// levels, a level script, a map with blocked borders, a ground index, ground occlusion shapes
// and the level picture in both details, all sized to what each level's mission rules need.
// The table of what wins and loses each level is in synthetic_levels.cpp.
#pragma once

#include <string>
#include <vector>

#include "mkdata/level_map.h"
#include "mkdata/level_script.h"

namespace mkdata {

struct DataFolder;

struct SyntheticLevel {
  int number = 0;
  std::string netName;  // empty for the tutorial and the campaign, else the ".net" file's name
  int width = 40, height = 32;
  LevelScriptDesc script;
  const char* wins = "";
  const char* loses = "";
};

// Every synthetic level, campaign levels 0..22 first, then the network levels.
const std::vector<SyntheticLevel>& SyntheticLevels();
// "data\levels\m07.edt" or "data\levels\Duel.net".
std::string LevelScriptPath(const SyntheticLevel& level);
// "data\levels\m07": the base of the map, ground index, occlusion shapes and pictures.
std::string LevelFileBase(int number);
// The cells a building of the kind covers: its footprint rectangle in tiles (0 x 0 for a kind
// that is not a building).
void BuildingSize(int kind, int* width, int* height);
// False with *error when a building or unit lies on the blocked border or outside the map, two
// footprints overlap, a unit stands on a footprint, or the header and records disagree with
// what the mission rules of the level count (every side with a Headquarters, and so on).
bool CheckSyntheticLevel(const SyntheticLevel& level, std::string* error);
// The level's map: blocked border (layers A and B), the ground index pattern in the tile ids.
MapFile SyntheticLevelMap(const SyntheticLevel& level);
// Ground index of a tile: 0 for free ground, 1..3 for a rock of growing size.
int SyntheticGroundShape(int x, int y);

// Writes every level's script, ".map", ".tmi", ".til", ".srf" and ".srfa".
bool WriteLevelsStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
