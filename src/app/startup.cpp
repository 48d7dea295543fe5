/*
 * Brings the game's shared state to a known start and gives its resources back at the end.
 * InitGameSystems resets globals, starts the mouse and network threads, fills the lookup and
 * random tables and empties the sprite tables. Loading the random tables is the one step whose
 * failure it returns, and the steps after it are then left undone. ReleaseAll is the counterpart
 * and must come after the last use of those resources.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/error_box.h"
#include "app/game_app.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/map_sprites.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "datafiles/file_helpers.h"
#include "datafiles/mega_file.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/input/direct_input.h"
#include "display/input/mouse_thread.h"
#include "display/sprite_sets.h"
#include "display/sprites.h"
#include "frontend/menu_common.h"
#include "ingame/control.h"
#include "ingame/info_box.h"
#include "net/net_thread.h"
#include "platform/system/system.h"
#include "saves/options.h"
#include "sound/audio.h"

namespace {

// The shared stream must hold at least 50,001 values so that both streams only ever read
// filled entries; a shorter table would make the two machines of a network game disagree.
constexpr int kMinGenericFileSize = 100002;

bool LoadRandomTables() {
  const char* path = "data\\generic.file";
  g_SyncRandom = 0;
  g_SharedRandomTable = static_cast<uint16_t*>(AllocFileBuffer(path));
  g_LocalRandomTable = static_cast<uint16_t*>(AllocFileBuffer(path));
  // A buffer that was allocated stays in its global, where ReleaseAll frees it.
  if (!g_SharedRandomTable || !g_LocalRandomTable) return false;
  const int size = FileSizeByName(path);
  // Entries that the file read or the later local fill does not reach stay 0.
  std::memset(g_SharedRandomTable, 0, static_cast<size_t>(size));
  std::memset(g_LocalRandomTable, 0, static_cast<size_t>(size));
  g_SharedRandomCount = g_LocalRandomCount = size / 2;
  if (size < kMinGenericFileSize) return ErrorBox("File corrupted: 'data\\generic.file' ");
  if (!ReadWholeFile(path, g_SharedRandomTable, static_cast<size_t>(size)))
    ErrorBox("File corrupted: 'data\\generic.file' ");
  // FillLocalRandomTable takes its count from this and is capped by g_LocalRandomCount, so both
  // must be set before the call. The smallest accepted file gives 100002 / 2 - 10 = 49991 values,
  // which fill positions 0 to 49990, exactly the range a stream reads.
  g_GenericFileSize = size;
  FillLocalRandomTable();
  return true;
}

// The level's ground shapes and the sprite sets of the loading screen start empty: none of their
// frames may point into a buffer of an earlier run.
void ClearSpriteTables() {
  // Only forgets the buffer; freeing it is left to ReleaseAll.
  g_TileSpriteBuffer = nullptr;
  std::memset(g_TileSprites, 0, sizeof g_TileSprites);
  // The tables are grouped by type, since one braced list can hold only a single type.
  for (auto* table : {&g_TurretSpritesBlue, &g_TurretSpritesGreen})
    std::memset(*table, 0, sizeof *table);
  for (auto* table :
       {&g_ChassisSpritesBlue, &g_ChassisSpritesGreen, &g_ChassisShadows, &g_ChassisSmokeShadows})
    std::memset(*table, 0, sizeof *table);
  for (auto* table : {&g_ChassisSmokeBlue, &g_ChassisSmokeGreen})
    std::memset(*table, 0, sizeof *table);
  for (auto* table : {&g_BoomSpritesBlue, &g_BoomSpritesGreen})
    std::memset(*table, 0, sizeof *table);
  std::memset(g_MuzzleFlashSprites, 0, sizeof g_MuzzleFlashSprites);
  // SpriteSet returns a bare pointer, so the length comes from the set's capacity and not from
  // sizeof.
  for (int i = 0; i < kSingleSpriteSetCount; ++i) {
    SpriteFrame** frames = SpriteSet(kSingleSpriteSets[i].name);
    std::fill(frames, frames + kSingleSpriteSets[i].capacity, nullptr);
  }
}

}  // namespace

bool InitGameSystems() {
  g_PixelFormat = 0;
  g_LevelNumber = g_TerrainSet = -1;
  g_LoadedBytes = 0;
  StartMouseThread();
  DisableMouseThread();
  StartNetThread();
  g_MegaFile.Open("data\\sprites.inf");
  if (!LoadRandomTables()) return false;
  BuildCircleTables();
  BuildSpeedStepTable();
  BuildSquaresTable();
  InitBlastRingOffsets();
  InitHoverOffsets();
  InitDirectionRays();
  InitKeyCharTable();
  for (int player = 0; player < 3; ++player) g_Controls[player].m_Player = player;
  g_SpritePackageBuffers.RemoveAll();
  g_SpriteFileBuffers.RemoveAll();
  ClearRegistry();
  ClearSpriteTables();
  // g_LocalPlayer must be set before this, as only that player's options are loaded.
  g_Options[g_LocalPlayer].Load();
  return true;
}

void ReleaseAll() {
  g_Audio.CloseSoundGate();
  ReleaseFrontendResources();
  ReleaseInfoBoxPictures();
  ReleaseSpritePackageBuffers();
  ReleaseMegaFileBuffers();
  std::free(g_SharedRandomTable);
  std::free(g_LocalRandomTable);
  // With null tables and counts of 0, SyncRandom and LocalRandom return 0 instead of reading freed
  // memory.
  g_SharedRandomTable = g_LocalRandomTable = nullptr;
  g_SharedRandomCount = g_LocalRandomCount = 0;
  FreeMasks();
  std::free(g_TileSpriteBuffer);
  g_TileSpriteBuffer = nullptr;
  DeleteGameFonts();
  ReleaseDisplaySurfaces();
  ReleaseInputDevices();
  g_Audio.Shutdown();
  ReleaseDirectDraw();
  g_MegaFile.Close();
  // Comes last, because COM objects such as DirectDraw's have to be released before COM is closed.
  platform::System().CoUninitialize();
}
