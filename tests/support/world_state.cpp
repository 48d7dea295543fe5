/*
 * Hashes the game's global state into a 64-bit value and prints it with readable counts as one
 * line of text. WorldDigestParts is the table of named feeders: WorldDigest runs them in order
 * over one hash, and StateLine also runs each over a fresh hash, so a difference between two lines
 * can be traced to a part. The object feeders walk arrays indexed by side and slot and pass each
 * object to its Digest function. The savegame part runs the save code itself into a file that
 * hashes, with several globals replaced meanwhile and put back afterwards.
 */
#include "support/world_state.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_script.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/turret.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "battlefield/units/unit_command.h"
#include "battlefield/units/weapon.h"
#include "battlefield/world.h"
#include "ingame/panel.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "saves/passed_levels.h"
#include "saves/savegame.h"

namespace harness {

// FNV-1a: each byte is XORed in before the multiplication, which wraps at 64 bits. The result
// depends on the order of the bytes, so the order of fields in the functions below is part of the
// digest's value.
void Digest::Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash_ ^= p[i];
    hash_ *= 0x100000001b3ull;
  }
}

void DigestUnit(Digest& d, const CUnit& u) {
  d.Fields(u.m_CreationCellX, u.m_CreationCellY, u.m_X, u.m_Y, u.m_BoxLeft, u.m_BoxTop,
           u.m_BoxWidth, u.m_BoxHeight, u.m_Dying, u.m_MaxHitPoints, u.m_HitPoints,
           u.m_DeathThreshold, u.m_Id, u.m_Type, u.m_Side, u.m_Selected, u.m_Flying, u.m_AntiAir,
           u.m_RevealRadius, u.m_Reserved1, u.m_Reserved2, u.m_HitCountdown, u.m_SecondHitCountdown,
           u.m_HealthBarOffset, u.m_OwningBuilding, u.m_Flashing, u.m_FlashCountdown,
           u.m_FlashVisible, u.m_FlashesLeft, u.m_AttackTarget, u.m_AirTarget, u.m_HoverPhase,
           u.m_HoverHeight, u.m_IdleCountdown, u.m_DyingCountdown, u.m_WreckWeight, u.m_BurstsDone,
           u.m_NetConfirm);
  // The presence byte is fed even for a null pointer, so a unit without a turret differs from one
  // with a turret, and the bytes that follow cannot be taken for the other case.
  d.Add(static_cast<uint8_t>(u.m_Turret != nullptr));
  if (u.m_Turret) DigestTurret(d, *u.m_Turret);
  d.Add(static_cast<uint8_t>(u.m_Chassis != nullptr));
  if (u.m_Chassis) DigestChassis(d, *u.m_Chassis);
}

// The weapon's fields go in ahead of the turret's own, since the weapon is held by value and is
// there whenever the turret is.
void DigestTurret(Digest& d, const CUnitTurret& t) {
  const CWeapon& w = t.m_Weapon;
  d.Fields(w.m_Enabled, w.m_UnitType, w.m_Side, w.m_RangeMin, w.m_RangeMax, w.m_Spread,
           w.m_Countdown, w.m_Reload, w.m_Jitter, w.m_Bursts, w.m_BulletKind, w.m_Damage,
           w.m_OffsetX, w.m_OffsetY, w.m_State, w.m_MuzzleSet);
  d.Fields(t.m_Headings, t.m_TurretSet, t.m_FlashSet, t.m_MountDx, t.m_MountDy, t.m_BoxWidth,
           t.m_BoxHeight, t.m_Heading, t.m_DesiredHeading, t.m_TurnCountdown, t.m_TurnDelay,
           t.m_Target, t.m_ScanCountdown, t.m_TargetX, t.m_TargetY, t.m_IdleFrameIndex,
           t.m_IdleFrameCount, t.m_IdleFrames, t.m_IdleCountdown, t.m_IdleDelay, t.m_BarrelIndex,
           t.m_BarrelCount, t.m_Barrels, t.m_BarrelCountdown, t.m_BarrelDelay, t.m_Firing);
}

void DigestChassis(Digest& d, const CUnitChassis& c) {
  d.Fields(c.m_Headings, c.m_Type, c.m_Side, c.m_Id, c.m_Speed, c.m_ChassisKind, c.m_FrameExtentX,
           c.m_FrameExtentY, c.m_DrawOffsetX, c.m_DrawOffsetY, c.m_Heading, c.m_DesiredHeading,
           c.m_TurnCountdown, c.m_TurnDelay, c.m_SpriteIndex, c.m_AnimFrame, c.m_AnimFrames,
           c.m_AnimCountdown, c.m_AnimDelay, c.m_AdvancerFrameCountdown, c.m_Reserved, c.m_DestX,
           c.m_DestY, c.m_TileLeftX, c.m_TileLeftY, c.m_ClaimedX, c.m_ClaimedY, c.m_ReservedNextX,
           c.m_ReservedNextY, c.m_Waiting, c.m_ReplanCountdown);
  // The size goes in before the points. Without it, moving the last point of the long path to the
  // front of the fine path would feed the same bytes.
  for (const CArray<PathPoint>* path : {&c.m_LongPath, &c.m_FinePath}) {
    d.Add(path->GetSize());
    for (int i = 0; i < path->GetSize(); ++i) d.Fields((*path)[i].x, (*path)[i].y);
  }
  d.Add(c.m_CommandQueue.GetSize());
  for (int i = 0; i < c.m_CommandQueue.GetSize(); ++i) {
    const CUnitCommand& k = c.m_CommandQueue[i];
    d.Fields(k.m_Valid, k.m_Kind, k.m_X, k.m_Y, k.m_Spare1, k.m_Spare2);
  }
  // The command being carried out is kept apart from the queue and is fed even when its m_Valid is
  // clear.
  const CUnitCommand& k = c.m_CurrentCommand;
  d.Fields(k.m_Valid, k.m_Kind, k.m_X, k.m_Y, k.m_Spare1, k.m_Spare2);
  d.Fields(c.m_ActionX, c.m_ActionY, c.m_Action, c.m_ActionBuilding, c.m_UpgradeMark,
           c.m_IdleCounter, c.m_AttackRange, c.m_AttackingBuilding, c.m_RaySoundCountdown,
           c.m_TrackCountdown, c.m_MoveTime.seconds, c.m_MoveTime.tick, c.m_HeadingAtMoveStart);
}

void DigestBuilding(Digest& d, const CBuilding& b) {
  d.Fields(b.m_TileX, b.m_TileY, b.m_Right, b.m_Bottom, b.m_Width, b.m_Height, b.m_DrawOffsetX,
           b.m_DrawOffsetY, b.m_GraphicsSet, b.m_FrameTable, b.m_AnimState, b.m_FrameInState,
           b.m_FrameShown, b.m_FrameCountdown, b.m_FrameDelay, b.m_RallyFlagFrame,
           b.m_RallyFlagCountdown, b.m_Constructing, b.m_Destroyed, b.m_PendingHitPoints,
           b.m_MaxHitPoints, b.m_HitPoints, b.m_HitPointsPerBarPixel, b.m_DamagePoints,
           b.m_Selected, b.m_Side, b.m_Id, b.m_Kind, b.m_OccupancyMask, b.m_AdvancerId,
           b.m_DamageBurstsDone, b.m_DestructionBurstsDone, b.m_BurstMode, b.m_BurstCount,
           b.m_BurstsLeft, b.m_BurstCountdown, b.m_SatelliteProtection, b.m_Alarm,
           b.m_AlarmCooldown, b.m_HealthBarY, b.m_SpawnDx, b.m_SpawnDy, b.m_Exit1Dx, b.m_Exit1Dy,
           b.m_Exit2Dx, b.m_Exit2Dy, b.m_Reserved1, b.m_SlotsConfigured, b.m_Level,
           b.m_UpgradeProgress, b.m_Flashing, b.m_FlashCountdown, b.m_FlashVisible,
           b.m_FlashesLeft);
  for (const CBuildSlot& s : b.m_Slots)
    d.Fields(s.m_Kind, s.m_BaseKind, s.m_Cost, s.m_Progress, s.m_SpeedRow, s.m_Ready,
             s.m_UpgradePrice, s.m_UpgradesDone, s.m_UpgradesAllowed);
  d.Fields(b.m_RingPointX, b.m_RingPointY, b.m_AiScore, b.m_AiThreat, b.m_LensFlareX,
           b.m_LensFlareY, b.m_LensFlareVisible, b.m_RallyX, b.m_RallyY, b.m_Silent,
           b.m_SmokePuffCount, b.m_Reserved2, b.m_Confirmed);
}

void DigestAirUnit(Digest& d, const CUfo& a) {
  d.Fields(a.m_X, a.m_Y, a.m_TargetX, a.m_TargetY, a.m_Altitude, a.m_XOffset, a.m_Id, a.m_Side,
           a.m_Speed, a.m_Kind, a.m_HitPoints, a.m_Drawn, a.m_Direction, a.m_CrashCountdown,
           a.m_CrashTimer, a.m_Frame, a.m_FrameCount, a.m_FrameCountdown, a.m_FrameDelay,
           a.m_AnimAFrame, a.m_AnimACount, a.m_AnimACountdown, a.m_AnimADelay, a.m_AnimBFrame,
           a.m_AnimBCount, a.m_AnimBCountdown, a.m_AnimBDelay, a.m_ShotCountdown, a.m_Stage,
           a.m_BombOffset, a.m_DrawOffsetX, a.m_DrawOffsetY, a.m_Firing, a.m_Pack, a.m_Flags,
           a.m_FighterSoundPending, a.m_StartX, a.m_StartY, a.m_LaunchTime.seconds,
           a.m_LaunchTime.tick, a.m_FirstUpdatePending);
}

void DigestBullet(Digest& d, const CBullet& b) {
  d.Fields(b.m_X, b.m_Y, b.m_SparkDx, b.m_SparkDy, b.m_SparkFrame, b.m_Height);
  // Only the points of the path in use; the rest of the tables is not part of the flight.
  const int end = std::clamp(b.m_PathEnd, 0, 2 * kMaxBulletPathPoints);
  // `end` counts path entries, two for each height: an m_PathEnd of 10 feeds ten path values and
  // five heights. The clamp turns a negative end into 0 and caps a too large one, so the sizes
  // below cannot go negative or run past that limit.
  d.Add(end);
  d.Bytes(b.m_Path, sizeof(int32_t) * static_cast<size_t>(end));
  d.Bytes(b.m_Heights, sizeof(int32_t) * static_cast<size_t>(end / 2));
  d.Fields(b.m_PathIndex, b.m_TrailCountdown, b.m_TrailPeriod, b.m_Heading, b.m_Kind, b.m_Reserved1,
           b.m_Damage, b.m_Speed, b.m_Reserved2, b.m_Side, b.m_Frame, b.m_FrameCount,
           b.m_FrameCountdown, b.m_FrameDelay, b.m_PictureSet, b.m_Reserved3, b.m_Target,
           b.m_Variant, b.m_Id, b.m_StartX, b.m_StartY, b.m_EndX, b.m_EndY, b.m_StartOffset,
           b.m_LaunchTime.seconds, b.m_LaunchTime.tick, b.m_FirstUpdatePending, b.m_Sent,
           b.m_RaySoundPlayed, b.m_ChainBudget, b.m_ChainStep);
}

namespace {

// Every object of a table with its side and slot, through its kind's function.
template <class T, int kSlots>
void FeedTable(Digest& d, T* const (&table)[kMaxSides][kSlots], const int (&count)[kMaxSides],
               void (*feed)(Digest&, const T&)) {
  for (int side = 0; side < kMaxSides; ++side) {
    // The count is the range of slots in use, not the number of objects, as slots inside it may be
    // null. It is fed for a side without objects too.
    d.Add(count[side]);
    for (int slot = 0; slot < count[side] && slot < kSlots; ++slot) {
      if (!table[side][slot]) continue;
      // Side and slot go in with the object, so the same object in another slot gives another
      // digest.
      d.Add(side);
      d.Add(slot);
      feed(d, *table[side][slot]);
    }
  }
}

// Counts the objects really present: with a count of 3 and slot 1 empty, the result is 2. The slot
// loop has the same bounds as FeedTable's.
template <class T, int kSlots>
void CountTable(T* const (&table)[kMaxSides][kSlots], const int (&count)[kMaxSides],
                int (&out)[kMaxSides]) {
  for (int side = 0; side < kMaxSides; ++side) {
    out[side] = 0;
    for (int slot = 0; slot < count[side] && slot < kSlots; ++slot)
      if (table[side][slot]) ++out[side];
  }
}

void FeedGame(Digest& d) {
  // g_SyncRandom is among these, so two runs in which it has drifted apart differ here even while
  // their objects still agree.
  d.Fields(g_GameTime.seconds, g_GameTime.tick, g_SyncRandom, g_LevelNumber, g_TerrainSet,
           g_NetGame, g_LocalPlayer, g_Credits, g_Research, g_WindTrapPower, g_AdvancerRate,
           g_NoAdvancer, g_CountdownActive, g_CountdownMinutes, g_CountdownSeconds,
           g_CountdownFired, g_CountdownOutcome, g_ObjectSerials);
}

// The number of entries of each effect list.
void FeedEffects(Digest& d) {
  // An effect that moves or changes its frame leaves this part as it was; only a change in a
  // list's length shows.
  d.Fields(g_AnimSpritesA.GetSize(), g_AnimSpritesB.GetSize(), g_AnimSpritesC.GetSize(),
           g_AnimSpritesD.GetSize(), g_TrackMarks.GetSize(), g_Clouds.GetSize(),
           g_Craters.GetSize(), g_SmokeList.GetSize());
}

void FeedUnits(Digest& d) {
  FeedTable(d, g_Units, g_UnitCount, DigestUnit);
}
void FeedBuildings(Digest& d) {
  FeedTable(d, g_Buildings, g_BuildingCount, DigestBuilding);
}
void FeedAirUnits(Digest& d) {
  FeedTable(d, g_AirUnits, g_AirUnitCount, DigestAirUnit);
}
void FeedBullets(Digest& d) {
  FeedTable(d, g_Bullets, g_BulletCount, DigestBullet);
}

void FeedMap(Digest& d) {
  const CPlayMap& m = g_Map;
  d.Add(m.m_Width);
  d.Add(m.m_Height);
  // The view and scroll fields are fed as well, so two runs that differ just in where a player is
  // looking have different map parts and different world digests.
  d.Add(m.m_ViewX);
  d.Add(m.m_ViewY);
  d.Add(m.m_ScrollActive);
  d.Add(m.m_ScrollTargetX);
  d.Add(m.m_ScrollTargetY);
  d.Add(m.m_LayerA);
  d.Add(m.m_LayerB);
  d.Add(m.m_LayerC);
  d.Add(m.m_LayerD);
  d.Add(m.m_LayerE);
  d.Add(m.m_LayerF);
  for (const CPlayMapObject* o : m.m_Objects) {
    d.Add(o->m_X);
    d.Add(o->m_Y);
    d.Add(o->m_Mode);
    d.Add(o->m_Frame);
    d.Add(o->m_GraphicsKind);
    d.Add(o->m_BuildingId);
    d.Add(o->m_HidePicture);
    d.Add(o->m_HideShadow);
  }
}

// A file that feeds what is written into a digest.
class DigestFile : public CFile {
 public:
  // Keeps a reference, so the digest has to outlive the file.
  explicit DigestFile(Digest& d) : d_(d) {}
  // The archive hands over its data in blocks. The hash works byte by byte, so where one block
  // ends and the next begins does not affect the result.
  void Write(const void* buffer, unsigned count) override { d_.Bytes(buffer, count); }
  // Nothing is stored, so there is nothing to flush, close or undo.
  void Flush() override {}
  void Close() override {}
  void Abort() override {}

 private:
  Digest& d_;
};

// The savegame body as a save would write it now, but with a blank campaign progress block
// and the state-changed flag clear: the progress is the progress file's, which a load merges,
// and the flag is the screens' (the load screen sets it going back to play), neither is the
// world's. The progress block takes filler bytes from the local stream: for the digest they
// come from a table of zeros, so that the digest depends on the world alone and the stream is
// left where it was. Storing the map sets the map size globals from the map: a test may have
// set them apart from it, so they are kept as they were.
void FeedSavegame(Digest& d) {
  static CPassedLevels blank;
  const int mapWidth = g_MapWidth, mapHeight = g_MapHeight;
  const uint8_t stateChanged = g_StateChanged;
  g_StateChanged = 0;
  static uint16_t zeros[1] = {0};
  uint16_t* const table = g_LocalRandomTable;
  const int count = g_LocalRandomCount, position = g_LocalRandom;
  // Table, count and position are replaced together: the old count or position would reach past
  // the end of a table with one entry.
  g_LocalRandomTable = zeros;
  g_LocalRandomCount = 1;
  g_LocalRandom = 0;
  DigestFile file(d);
  try {
    CArchive ar(&file, CArchive::store, 4096);
    StoreSavegameBody(ar, blank);
    // Passes on what is still in the archive's buffer. It stays inside the try so that an
    // exception from this last write is handled like one from the body.
    ar.Close();
  } catch (const CException&) {
    // A save that throws leaves this marker after the bytes already hashed. The handler then falls
    // through, so the globals below are restored in this case too.
    d.Add(uint8_t{0xFF});
  }
  g_LocalRandomTable = table;
  g_LocalRandomCount = count;
  g_LocalRandom = position;
  g_StateChanged = stateChanged;
  g_MapWidth = mapWidth;
  g_MapHeight = mapHeight;
}

// Prints the first three sides, so {5, 0, 12} becomes "5,0,12".
std::string Triple(const int (&v)[kMaxSides]) {
  return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]);
}

}  // namespace

// The order here is the order in which WorldDigest hashes and StateLine prints. Moving an entry
// changes the world digest though the world is the same; the values of the single parts stay as
// they were.
const std::vector<DigestPart>& WorldDigestParts() {
  static const std::vector<DigestPart> parts = {
      {"game", FeedGame},         {"units", FeedUnits},       {"buildings", FeedBuildings},
      {"airunits", FeedAirUnits}, {"bullets", FeedBullets},   {"effects", FeedEffects},
      {"map", FeedMap},           {"savegame", FeedSavegame},
  };
  return parts;
}

uint64_t WorldDigest() {
  // One hash runs through all the parts, so the result cannot be worked out from the part values
  // that StateLine prints.
  Digest all;
  for (const DigestPart& part : WorldDigestParts()) part.feed(all);
  return all.Value();
}

namespace {

// The local player's own units that it has selected: their number and the centre tile of their
// tiles' bounding box ("0" alone when there are none).
std::string SelectionText() {
  const int p = g_LocalPlayer;
  int count = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int slot = 0; slot < g_UnitCount[p] && slot < kMaxUnits; ++slot) {
    const CUnit* u = g_Units[p][slot];
    // Selection is kept for each player, so this asks for the local player's own mark on the unit.
    if (!u || !u->m_Selected[p]) continue;
    // A tile is 32 units wide: an m_X of 70 lies in tile 2.
    const int x = static_cast<int>(u->m_X / 32), y = static_cast<int>(u->m_Y / 32);
    // While `count` is 0 the first unit sets the box. Comparing with the initial zeros would
    // stretch the box to the map's corner.
    minX = count ? std::min(minX, x) : x;
    maxX = count ? std::max(maxX, x) : x;
    minY = count ? std::min(minY, y) : y;
    maxY = count ? std::max(maxY, y) : y;
    ++count;
  }
  if (!count) return "0";
  // The centre is that of the box, not the average of the units: tiles 3, 4 and 9 give (3 + 9) / 2
  // = 6. An odd sum rounds down, so 3 and 8 give 5.
  return std::to_string(count) + "@" + std::to_string((minX + maxX) / 2) + "," +
         std::to_string((minY + maxY) / 2);
}

}  // namespace

std::string StateLine(int frame) {
  int units[kMaxSides], buildings[kMaxSides], air[kMaxSides], bullets[kMaxSides];
  CountTable(g_Units, g_UnitCount, units);
  CountTable(g_Buildings, g_BuildingCount, buildings);
  CountTable(g_AirUnits, g_AirUnitCount, air);
  CountTable(g_Bullets, g_BulletCount, bullets);
  // The tick is padded to two digits, so second 12, tick 7 prints as "12:07".
  std::string line = "frame=" + std::to_string(frame) + " state=" + std::to_string(g_GameState) +
                     " level=" + std::to_string(g_LevelNumber) +
                     " time=" + std::to_string(g_GameTime.seconds) + ":" +
                     (g_GameTime.tick < 10 ? "0" : "") + std::to_string(g_GameTime.tick);
  line += " credits=" + Triple(g_Credits) + " research=" + Triple(g_Research);
  line += " units=" + Triple(units) + " buildings=" + Triple(buildings) +
          " airunits=" + Triple(air) + " bullets=" + Triple(bullets);
  line += " selected=" + SelectionText();
  line += " tutorial=" + std::to_string(g_TutorialStep);
  // The screen point of the tutorial's arrow while it waits for its click.
  const CPanel2& panel = g_Panels[g_LocalPlayer];
  // A dash stands in when no arrow is shown, which keeps the field in the line.
  line += " arrow=";
  line += g_TutorialStep != -1 && panel.m_TutorialArrowShown
              ? std::to_string(panel.m_TutorialArrow.ScreenX()) + "," +
                    std::to_string(panel.m_TutorialArrow.ScreenY())
              : "-";
  line += " view=" + std::to_string(g_Map.m_ViewX[g_LocalPlayer]) + "," +
          std::to_string(g_Map.m_ViewY[g_LocalPlayer]);
  line += " campaign=";
  // One digit a level, starting at level 1, so the tutorial, level 0, has none. States above 9
  // print as 9, which keeps each level at a fixed place in the text.
  for (int level = 1; level <= CPassedLevels::kFinalLevel; ++level)
    line += static_cast<char>('0' + std::min<int>(g_PassedLevels.GetState(level), 9));
  char hex[32];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, WorldDigest());
  line += std::string(" digest=") + hex + " parts=";
  bool first = true;
  for (const DigestPart& part : WorldDigestParts()) {
    // A fresh digest for each part makes its value independent of the parts before it. The feeders
    // therefore run a second time after WorldDigest, the savegame included, and agree with it
    // because each leaves the world as it found it.
    Digest one;
    part.feed(one);
    // Folds the 64 bits to 32 by XORing the upper half into the lower, so a difference in either
    // half can show in the eight digits.
    std::snprintf(hex, sizeof hex, "%08" PRIx32,
                  static_cast<uint32_t>(one.Value() ^ (one.Value() >> 32)));
    line += std::string(first ? "" : ",") + part.name + ":" + hex;
    first = false;
  }
  return line;
}

}  // namespace harness
