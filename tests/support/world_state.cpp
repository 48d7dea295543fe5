#include "support/world_state.h"

#include <cinttypes>
#include <cstdio>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"

namespace harness {

void Digest::Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash_ ^= p[i];
    hash_ *= 0x100000001b3ull;
  }
}

void DigestUnit(Digest& d, const CUnit& u) {
  d.Add(u.m_Id);
  d.Add(u.m_Side);
  d.Add(u.m_Kind);
  d.Add(u.m_Slot);
  d.Add(u.m_Selected);
  d.Add(u.m_AttackTarget);
  d.Add(u.m_X);
  d.Add(u.m_Y);
  d.Add(u.m_Flying);
  d.Add(u.m_Dying);
  if (u.m_Chassis) {
    d.Add(u.m_Chassis->tileX);
    d.Add(u.m_Chassis->tileY);
    d.Add(u.m_Chassis->nextTileX);
    d.Add(u.m_Chassis->nextTileY);
  }
}

void DigestBuilding(Digest& d, const CBuilding& b) {
  d.Add(b.m_Id);
  d.Add(b.m_Side);
  d.Add(b.m_Kind);
  d.Add(b.m_Slot);
  d.Add(b.m_Selected);
  d.Add(b.m_TileX);
  d.Add(b.m_TileY);
  d.Add(b.m_Destroyed);
  d.Add(b.m_Level);
  d.Add(b.m_HitPoints);
  d.Add(b.m_MaxHitPoints);
  d.Add(b.m_PendingHitPoints);
  d.Add(b.m_DamagePoints);
  d.Add(b.m_SlotBaseKind);
  d.Add(b.m_SlotAllowedUpgrades);
  d.Add(b.m_ConfiguredSlots);
}

void DigestAirUnit(Digest& d, const CUfo& a) {
  d.Add(a.m_Id);
  d.Add(a.m_Side);
  d.Add(a.m_Kind);
  d.Add(a.m_LaunchTime);
  d.Add(a.m_CatchUp);
}

void DigestBullet(Digest& d, const CBullet& b) {
  d.Add(b.m_Id);
  d.Add(b.m_Side);
  d.Add(b.m_Kind);
  d.Add(b.m_LaunchTime);
  d.Add(b.m_CatchUp);
  d.Add(b.m_NetSent);
}

namespace {

// Every object of a table with its side and slot, through its kind's function.
template <class T, int kSlots>
void FeedTable(Digest& d, T* const (&table)[kMaxSides][kSlots], const int (&count)[kMaxSides],
               void (*feed)(Digest&, const T&)) {
  for (int side = 0; side < kMaxSides; ++side) {
    d.Add(count[side]);
    for (int slot = 0; slot < count[side] && slot < kSlots; ++slot) {
      if (!table[side][slot]) continue;
      d.Add(side);
      d.Add(slot);
      feed(d, *table[side][slot]);
    }
  }
}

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
  d.Add(g_GameTime);
  d.Add(g_SyncRandom);
  d.Add(g_LevelNumber);
  d.Add(g_TerrainSet);
  d.Add(g_ObjectSerials);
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

std::string Triple(const int (&v)[kMaxSides]) {
  return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]);
}

}  // namespace

const std::vector<DigestPart>& WorldDigestParts() {
  static const std::vector<DigestPart> parts = {
      {"game", FeedGame},         {"units", FeedUnits}, {"buildings", FeedBuildings},
      {"airunits", FeedAirUnits}, {"bullets", FeedBullets}, {"map", FeedMap},
  };
  return parts;
}

uint64_t WorldDigest() {
  Digest all;
  for (const DigestPart& part : WorldDigestParts()) part.feed(all);
  return all.Value();
}

std::string StateLine(int frame) {
  int units[kMaxSides], buildings[kMaxSides], air[kMaxSides], bullets[kMaxSides];
  CountTable(g_Units, g_UnitCount, units);
  CountTable(g_Buildings, g_BuildingCount, buildings);
  CountTable(g_AirUnits, g_AirUnitCount, air);
  CountTable(g_Bullets, g_BulletCount, bullets);
  std::string line = "frame=" + std::to_string(frame) + " state=" + std::to_string(g_GameState) +
                     " level=" + std::to_string(g_LevelNumber) +
                     " time=" + std::to_string(g_GameTime.seconds) + ":" +
                     (g_GameTime.tick < 10 ? "0" : "") + std::to_string(g_GameTime.tick);
  line += " units=" + Triple(units) + " buildings=" + Triple(buildings) +
          " airunits=" + Triple(air) + " bullets=" + Triple(bullets);
  char hex[32];
  std::snprintf(hex, sizeof hex, "%016" PRIx64, WorldDigest());
  line += std::string(" digest=") + hex + " parts=";
  bool first = true;
  for (const DigestPart& part : WorldDigestParts()) {
    Digest one;
    part.feed(one);
    std::snprintf(hex, sizeof hex, "%08" PRIx32,
                  static_cast<uint32_t>(one.Value() ^ (one.Value() >> 32)));
    line += std::string(first ? "" : ",") + part.name + ":" + hex;
    first = false;
  }
  return line;
}

}  // namespace harness
