#include "battlefield/units/unit.h"

void CUnit::Attack(ObjectId, bool) {
  // Not built yet.
}

void CUnit::OrderRepair(ObjectId) {
  // Not built yet.
}

void CUnit::OrderUpgrade(ObjectId) {
  // Not built yet.
}

void CUnit::OrderCapture(ObjectId) {
  // Not built yet.
}
