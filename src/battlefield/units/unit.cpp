#include "battlefield/units/unit.h"

KORVANTH_IMPLEMENT_SERIAL(CUnit, 1)

const UnitTypeRow kUnitTypeTable[kUnitTypes] = {
    {kKindLightAntiAir, 180, kChassisLight, 32, 18, 3, 8, -10, kWeightLight},
    {kKindMediumAntiAir, 400, kChassisMedium, 32, 14, 3, 8, -4, kWeightMedium},
    {kKindHeavyAntiAir, 550, kChassisHeavy, 32, 10, 3, 11, -4, kWeightHeavy},
    {kKindLightArtillery, 180, kChassisLight, 32, 15, 3, 7, -10, kWeightLight},
    {kKindMediumArtillery, 360, kChassisMedium, 32, 12, 3, 8, -4, kWeightMedium},
    {kKindHeavyArtillery, 450, kChassisHeavy, 32, 8, 3, 13, -4, kWeightHeavy},
    {kKindLightPanzer, 180, kChassisLight, 32, 22, 3, 5, -10, kWeightLight},
    {kKindMediumPanzer, 360, kChassisMedium, 32, 18, 3, 6, -4, kWeightMedium},
    {kKindHeavyPanzer, 500, kChassisHeavy, 32, 14, 3, 10, -4, kWeightHeavy},
    {kKindLightFlamer, 240, kChassisLight, 32, 20, 3, 4, -10, kWeightLight},
    {kKindMediumFlamer, 430, kChassisMedium, 32, 17, 3, 8, -4, kWeightMedium},
    {kKindHeavyFlamer, 600, kChassisHeavy, 32, 12, 3, 11, -4, kWeightHeavy},
    {kKindLightSpecial, 210, kChassisLight, 32, 16, 3, 7, -10, kWeightLight},
    {kKindMediumSpecial, 400, kChassisMedium, 32, 15, 3, 8, -4, kWeightMedium},
    {kKindHeavySpecial, 550, kChassisHeavy, 32, 10, 3, 12, -4, kWeightHeavy},
    // The Advancer animates its own body; death threshold 20.
    {kKindAdvancer, 800, kChassisAdvancer, 32, 30, 0, 1000, 0, kWeightNone},
    {kKindKodiak, 1100, kChassisWalker, 16, 20, 10, 8, -16, kWeightHeavy},
    {kKindAAAvenger, 900, kChassisWalker, 16, 15, 10, 6, -16, kWeightHeavy},
    {kKindCougar, 1000, kChassisWalker, 16, 20, 10, 6, -16, kWeightHeavy},
    {kKindGatling, 1100, kChassisWalker, 16, 15, 10, 6, -16, kWeightHeavy},
    {kKindAchilles, 1200, kChassisWalker, 16, 20, 10, 6, -16, kWeightHeavy},
    // Levels 3 and 8: speed 7 and frame delay 13.
    {kKindRogonBomb, 1000, kChassisRogon, 16, 30, 3, 3, -4, kWeightNone},
    {kKindTopSentryG10, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryA20, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryG30, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryG40, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryG50, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
};

const UnitTypeRow* FindUnitType(int type) {
  for (const UnitTypeRow& row : kUnitTypeTable)
    if (row.type == type) return &row;
  return nullptr;
}

void InitHoverOffsets() {
  // Not built yet.
}

int DirectionIndex(int, int, int, int, int) {
  // Not built yet.
  return 0;
}

int StepDirectionToward(int&, int, int) {
  // Not built yet.
  return 0;
}

CUnit::CUnit() = default;
CUnit::~CUnit() = default;

void CUnit::Init(int cellX, int cellY, int side, int type, int slot, ObjectId id) {
  // Partly built: only what the registry and the map grids use so far.
  m_CreationCellX = cellX;
  m_CreationCellY = cellY;
  m_Side = side;
  m_Type = type;
  m_X = static_cast<uint32_t>(cellX * 32 + 16);
  m_Y = static_cast<uint32_t>(cellY * 32 + 16);
  m_Flying = type == kKindAdvancer;
  const bool gunTop = type >= kKindTopSentryG10 && type <= kKindTopSentryG50;
  if (!gunTop) {
    m_Chassis = std::make_unique<CUnitChassis>();
    m_Chassis->m_Owner = this;
    m_Chassis->m_ClaimedX = m_Chassis->m_ReservedNextX = cellX;
    m_Chassis->m_ClaimedY = m_Chassis->m_ReservedNextY = cellY;
  }
  m_Id = id != 0 ? id : MakeObjectId(kCategoryUnit, UnitKindBits(type), side, slot);
}

bool CUnit::Update() {
  // Not built yet.
  return true;
}

void CUnit::IdleTurret() {
  // Not built yet.
}

bool CUnit::IsTargetAlive() {
  // Not built yet.
  return false;
}

bool CUnit::FindTarget(ObjectId&, int, int) {
  // Not built yet.
  return false;
}
