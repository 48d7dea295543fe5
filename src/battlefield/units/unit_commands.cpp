#include "battlefield/units/unit_chassis.h"
#include "battlefield/units/unit_command.h"

KORVANTH_IMPLEMENT_SERIAL(CUnitCommand, 1)

void CUnitCommand::Set(int, int, int, int, int) {
  // Not built yet.
}

void CUnitCommand::Serialize(CArchive&) {
  // Not built yet.
}

void InitDirectionRays() {
  // Not built yet.
}

void CUnitChassis::SetCommand(int, int, int, int, int) {
  // Not built yet.
}

void CUnitChassis::AppendCommand(int, int, int, int, int) {
  // Not built yet.
}

void CUnitChassis::StartCommand() {
  // Not built yet.
}

void CUnitChassis::ApproachTarget(const CGameTime&) {
  // Not built yet.
}

void CUnitChassis::OrderRepair(int, int, ObjectId) {
  // Not built yet.
}

void CUnitChassis::OrderUpgrade(int, int, ObjectId) {
  // Not built yet.
}

void CUnitChassis::OrderCapture(int, int, ObjectId) {
  // Not built yet.
}

void CUnitChassis::ClearAction() {
  // Not built yet.
}

void CUnitChassis::UpdateAdvancer(int, int) {
  // Not built yet.
}
