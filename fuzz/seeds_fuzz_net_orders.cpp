// Writes the seed corpus of fuzz_net_orders into the folder given: Orders messages from the
// message writer that name the host's world (the client's factory, tanks and Advancer, the
// host's gold mine and tank): one entry of every list, moves and attacks split over messages,
// and a message of the host's own kinds.
#include "mkdata/net_messages.h"
#include "seed_files.h"

namespace {

// Ids as the registry makes them: category, kind bits, side and slot.
constexpr uint32_t Id(uint32_t category, uint32_t kindBits, uint32_t side, uint32_t slot) {
  return category << 22 | kindBits << 19 | side << 16 | slot;
}
constexpr uint32_t kFactory = Id(2, 7, 1, 0), kMine = Id(2, 7, 0, 0);
constexpr uint32_t kTankA = Id(1, 1, 1, 0), kTankB = Id(1, 1, 1, 1), kAdvancer = Id(1, 4, 1, 2);
constexpr uint32_t kEnemy = Id(1, 1, 0, 0);

// The messages, each behind its length.
mkdata::Bytes Messages(const std::vector<mkdata::Bytes>& messages) {
  mkdata::ByteWriter w;
  for (const mkdata::Bytes& m : messages) w.U16(static_cast<uint16_t>(m.size())).Append(m);
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_net_orders");
  if (!dir) return 2;
  const mkdata::Bytes every =
      mkdata::OrdersBytes(1, {
                                 mkdata::PlacementEntry(40, 40, 1, 25),
                                 mkdata::RallyEntry(25, 25, kFactory),
                                 mkdata::MoveEntry(35, 35, {kTankA, kTankB}),
                                 mkdata::AttackEntry(kEnemy, {kTankA}),
                                 mkdata::ScatterEntry({kTankB}),
                                 mkdata::BuildingOrderEntry(5, kAdvancer, kMine),
                                 mkdata::BuildingOrderEntry(6, kAdvancer, kFactory),
                                 mkdata::BuildingOrderEntry(7, kAdvancer, kFactory),
                                 mkdata::StrikeEntry(1600, 1600, 30),
                                 mkdata::ProductionEntry(kFactory, 0),
                             });
  return fuzz::WriteSeeds(
      *dir,
      {
          {"every_list", Messages({every})},
          {"move_then_attack",
           Messages({mkdata::OrdersBytes(1, {mkdata::MoveEntry(50, 49, {kTankA})}),
                     mkdata::OrdersBytes(1, {mkdata::AttackEntry(kMine, {kTankA, kTankB})})})},
          {"capture",
           Messages({mkdata::OrdersBytes(1, {mkdata::BuildingOrderEntry(5, kAdvancer, kMine)})})},
          {"strike_and_production",
           Messages({mkdata::OrdersBytes(
               1, {mkdata::StrikeEntry(300, 3000, 30), mkdata::ProductionEntry(kFactory, 0),
                   mkdata::ProductionEntry(kFactory, 0)})})},
          {"text_and_wait",
           Messages({mkdata::TextBytes(1, "2hello"), mkdata::ControlBytes(5, 1, true),
                     mkdata::ControlBytes(4, 1, true)})},
      });
}
