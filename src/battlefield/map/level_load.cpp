#include "battlefield/map/level_load.h"

#include <cstdio>

#include "app/error_box.h"
#include "app/game_clock.h"
#include "app/globals.h"
#include "app/launcher_dlg.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/level_script.h"
#include "battlefield/map/map_sprites.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/registry/registry.h"
#include "display/display.h"
#include "display/input/mouse_thread.h"
#include "display/picture.h"
#include "display/sprites.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/panel.h"
#include "saves/options.h"

namespace {

constexpr const char* kLevelFolder = "data\\levels\\";

// The building graphics, in the order of their graphics-set index.
constexpr const char* kBuildingGraphicsNames[kBuildingGraphicsKinds] = {
    "_base", "_light", "_med",  "_heavy",   "_walker",  "_air",
    "_mine", "_rlab",  "_wind", "sentry01", "sentry02", "sentry03",
};

// The carriers that open a campaign level: target, sideways offset of the start, cargo pack.
struct OpeningFlight {
  int level, x, y, xOffset, pack;
};
constexpr OpeningFlight kOpeningFlights[] = {
    {1, 1568, 1760, -200, 12},
    {1, 1760, 1824, 200, 12},
    {4, 864, 224, -300, 17},
};

// The script pass of a level: its ".edt" by base name, or the network level's script.
void ReadScript(const CString& base, const CString& netPath, bool create, bool useNetSettings) {
  CEditorScript script;
  if (netPath.IsEmpty())
    script.Load(kLevelFolder + base, create);
  else
    script.LoadFile(netPath, create, useNetSettings);
}

bool ValidLevel(int level) {
  return level >= 0 && level <= kMaxLevelNumber;
}

// "m00".."m30", or "m01" for any other number.
CString BaseName(int level) {
  if (!ValidLevel(level)) return "m01";
  char text[16];
  std::snprintf(text, sizeof text, "m%02d", level);
  return text;
}

bool FailLoading() {
  EnableMouseThread();
  return false;
}

}  // namespace

CString LevelBaseName(int level) {
  if (!ValidLevel(level)) {
    char text[64];
    std::snprintf(text, sizeof text, "Wrong level to load. Unable to open level %d", level);
    ErrorBox(text);
  }
  return BaseName(level);
}

bool LoadLevelMap(int level, const CString& netPath, bool useNetSettings) {
  DisableMouseThread();
  const CString base = LevelBaseName(level);
  // A failed script read has shown its box; the level loads without its header values.
  ReadScript(base, netPath, false, useNetSettings);
  g_Map.DeleteObjects();
  if (!g_Map.Load(kLevelFolder + base + ".map")) return FailLoading();
  if (g_LevelNumber != level) {
    // The number names the graphics in memory, so it is set only once they have loaded; a
    // failure leaves none that any level could reuse.
    g_LevelNumber = -1;
    if (!LoadLevelGraphics(base)) return FailLoading();
    g_LevelNumber = level;
  }
  for (CPanel2& panel : g_Panels) panel.LayoutMinimap();
  EnableMouseThread();
  return true;
}

bool LoadLevelGraphics(const CString& base) {
  if (g_LevelPicture) g_LevelPicture->Release();
  g_LevelPicture = nullptr;
  if (!g_Map.LoadTileIndex(kLevelFolder + base + ".tmi")) return ErrorBox("Can't load a level gfx");
  const CString picture = kLevelFolder + base + (g_HighDetail ? ".srf" : ".srfa");
  int width = 0, height = 0;
  if (!LoadPicture(&g_LevelPicture, picture, &width, &height, 0))
    return ErrorBox("Can't load a level gfx");
  if (!LoadSpriteFile("levels\\" + base + ".til", g_TileSprites, kMaxTileSprites,
                      &g_TileSpriteBuffer))
    return ErrorBox("Can't load a level gfx");
  return true;
}

bool StartLevel(int level, const CString& netPath, bool useNetSettings) {
  // Without its map the level cannot be played: the caller goes back to the menu.
  if (!LoadLevelMap(level, netPath, useNetSettings)) return false;
  const bool campaign = netPath.IsEmpty();
  if (campaign) ResetGameClock();
  // The map pass has already told of a wrong number.
  ReadScript(BaseName(level), netPath, true, useNetSettings);
  for (int player = 0; player < 3; ++player) {
    g_Controls[player].Reset();
    g_ActionSituation[player].Reset();
    g_Statistic[player].Reset();
  }
  g_Map.m_GroundRedraw = 1;
  g_Map.BuildAllGrids();
  g_Options[g_LocalPlayer].ApplyClouds();
  for (int player = 0; player < 2; ++player)
    g_ActionSituation[player].m_Rows = CArray<CActionSituationRow>();

  if (campaign) {
    for (const OpeningFlight& f : kOpeningFlights)
      if (f.level == level) LaunchCarrier(f.x, f.y, f.pack, f.xOffset);
  } else {
    // The view opens 2 pixels per tile of size from the corner of the local side's last
    // Headquarters.
    const int side = g_LocalPlayer;
    for (int i = 0; i < g_BuildingCount[side]; ++i) {
      const CBuilding* b = g_Buildings[side][i];
      if (!b || b->m_Kind != kKindHeadquarters) continue;
      const int x = b->m_TileX * 32 + 2 * b->m_Width, y = b->m_TileY * 32 + 2 * b->m_Height;
      g_Map.CentreOn(x, y, side);
      g_Map.SetView(x, y, side);
    }
  }
  return true;
}

bool LoadBuildingSprites(int level) {
  if (level == g_LevelNumber) return true;
  for (int i = 0; i < kBuildingGraphicsKinds; ++i) {
    const CString name = kBuildingGraphicsNames[i];
    if (!LoadSpritePackage("builds\\blue\\" + name, g_BuildingSprites.blue[i],
                           kBuildingGraphicsFrames) ||
        !LoadSpritePackage("builds\\green\\" + name, g_BuildingSprites.green[i],
                           kBuildingGraphicsFrames) ||
        !LoadSpritePackage("builds\\mask\\" + name + ".msk", g_BuildingSprites.mask[i],
                           kBuildingGraphicsFrames) ||
        !LoadSpritePackage("builds\\shadow\\" + name + ".sha", g_BuildingSprites.shadow[i],
                           kBuildingGraphicsFrames))
      return false;
  }
  return true;
}
