#include "battlefield/units/unit.h"

CUnit::CUnit() = default;
CUnit::~CUnit() = default;

void CUnit::Init(int cellX, int cellY, int side, int kind, int slot, ObjectId id) {
  m_Side = side;
  m_Kind = kind;
  m_Slot = slot;
  m_X = cellX * 32 + 16;
  m_Y = cellY * 32 + 16;
  m_Flying = kind == kKindAdvancer;
  const bool gunTop = kind >= kKindTopSentryG10 && kind <= kKindTopSentryG50;
  if (!gunTop) {
    m_Chassis = std::make_unique<CChassis>();
    m_Chassis->tileX = m_Chassis->nextTileX = cellX;
    m_Chassis->tileY = m_Chassis->nextTileY = cellY;
  }
  m_Id = id != 0 ? id : MakeObjectId(kCategoryUnit, UnitKindBits(kind), side, slot);
}

void CUnit::Remove() {
  m_Chassis.reset();
}
