/*
 * Turns orders for a unit into its state. On a net client an order is just queued as a record;
 * elsewhere it takes effect at once, an attack through ApproachTarget, work through the chassis'
 * action and a move command. The three work orders share OrderWork, which ignores any unit but an
 * Advancer with a chassis.
 */
#include "app/game_clock.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "net/net_exchange.h"
#include "net/order_records.h"
#include "sound/audio.h"

namespace {

constexpr int kSfxAdvancerOrder = 55;

bool RogonIgnoresOrders() {
  return g_LevelNumber == 3 || g_LevelNumber == 8;
}

}  // namespace

void CUnit::Attack(ObjectId targetId, bool keep) {
  if (IsNetClient(g_LocalPlayer)) {
    QueueAttackOrder(targetId, m_Id);
    return;
  }
  if (m_Type == kKindRogonBomb && RogonIgnoresOrders()) return;
  m_AttackTarget = targetId;
  if (m_Chassis) {
    m_Chassis->m_AttackingBuilding = 0;
    m_Chassis->ApproachTarget(g_GameTime);
  }
  // Without keep the target serves for one approach and is then dropped, while a move it started
  // goes on; the bomb's target is not dropped here.
  if (!keep && m_Type != kKindRogonBomb) m_AttackTarget = 0;
}

void CUnit::OrderWork(int action, ObjectId buildingId) {
  if (m_Type != kKindAdvancer || !m_Chassis) return;
  CBuilding* building = FindBuildingById(buildingId);
  if (!building) return;
  if (IsNetClient(g_LocalPlayer)) {
    if (action == kActionRepair)
      QueueRepairOrder(m_Id, buildingId);
    else if (action == kActionUpgrade)
      QueueUpgradeOrder(m_Id, buildingId);
    else
      QueueCaptureOrder(m_Id, buildingId);
    // Elsewhere the chassis plays this sound as it takes the order; a client does not get that
    // far.
    if (m_Side == g_LocalPlayer) g_Audio.PlaySfx(kSfxAdvancerOrder, -1, -1, false, false);
  } else {
    m_AttackTarget = buildingId;
    const int x = building->CentreTileX() * 32 + 16;
    const int y = building->DoorTileY() * 32 + 16;
    if (action == kActionRepair)
      m_Chassis->OrderRepair(x, y, buildingId);
    else if (action == kActionUpgrade)
      m_Chassis->OrderUpgrade(x, y, buildingId);
    else
      m_Chassis->OrderCapture(x, y, buildingId);
    // Must be the action's own point, since UpdateAdvancer compares the two for equality. A centre
    // tile of 10 gives x = 336.
    m_Chassis->SetCommand(kCommandMove, x, y, g_GameTime.seconds, g_GameTime.tick);
  }
  if (m_Side == g_LocalPlayer) building->Flash();
}

void CUnit::OrderRepair(ObjectId buildingId) {
  OrderWork(kActionRepair, buildingId);
}

void CUnit::OrderUpgrade(ObjectId buildingId) {
  OrderWork(kActionUpgrade, buildingId);
}

void CUnit::OrderCapture(ObjectId buildingId) {
  OrderWork(kActionCapture, buildingId);
}
