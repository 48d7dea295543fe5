#include "battlefield/units/weapon.h"

KORVANTH_IMPLEMENT_SERIAL(CWeapon, 1)

void CWeapon::Init(int, int) {
  // Not built yet.
}

void CWeapon::SetParams(int, int, int, int) {
  // Not built yet.
}

void CWeapon::SetReload(int, int) {
  // Not built yet.
}

void CWeapon::Tick() {
  // Not built yet.
}

void CWeapon::StartReload() {
  // Not built yet.
}

CBullet* CWeapon::Fire(int, int, int, int, ObjectId, int, int, int) {
  // Not built yet.
  return nullptr;
}

void CWeapon::Serialize(CArchive&) {
  // Not built yet.
}
