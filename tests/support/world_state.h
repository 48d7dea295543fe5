// A one-line summary of the running game and a digest of the world tables, for scripts and
// tests that compare two runs: the same level and input must give the same digest.
//
// The digest is FNV-1a (64 bits) over parts, each fed by one function (WorldDigestParts): the
// game values, then each object table side by side and slot by slot through the function of its
// object kind (DigestUnit, DigestBuilding, ...), the effect lists, the map, then the savegame
// body as a save would write it, without the campaign progress and the screens' state-changed
// flag ("savegame": equal for a world and the same world saved and loaded again). To extend it,
// add a new field to its kind's function (or a new global to the "game" part), or append a part
// to the part table.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class CUnit;
class CUnitTurret;
class CUnitChassis;
class CBuilding;
class CUfo;
class CBullet;

namespace harness {

class Digest {
 public:
  void Bytes(const void* data, size_t size);
  template <class T>
  void Add(const T& value) {
    // No padding and no floating point: equal values give equal bytes.
    static_assert(std::has_unique_object_representations_v<T>);
    Bytes(&value, sizeof value);
  }
  template <class... T>
  void Fields(const T&... values) {
    (Add(values), ...);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Fields of one object that decide what happens next (no pointers, no caches).
void DigestUnit(Digest& d, const CUnit& unit);  // with its turret and chassis
void DigestTurret(Digest& d, const CUnitTurret& turret);
void DigestChassis(Digest& d, const CUnitChassis& chassis);
void DigestBuilding(Digest& d, const CBuilding& building);
void DigestAirUnit(Digest& d, const CUfo& ufo);
void DigestBullet(Digest& d, const CBullet& bullet);

struct DigestPart {
  const char* name;
  void (*feed)(Digest& d);
};
// In the order they are fed and printed.
const std::vector<DigestPart>& WorldDigestParts();
// The digest of every part together.
uint64_t WorldDigest();

// frame=F state=S level=L time=SECONDS:TICK credits=B,G,N research=B,G,N units=B,G,N
// buildings=B,G,N airunits=B,G,N bullets=B,G,N selected=N@X,Y tutorial=STEP arrow=X,Y
// view=X,Y campaign=22DIGITS digest=HEX16 parts=NAME:HEX8,... (B, G, N: blue, green and
// neutral; counts are objects present in the side's table; selected: the local player's own
// units it has selected and the centre tile of their bounding box, or 0; STEP is the tutorial's
// step, -1 outside it; arrow: the screen point of the tutorial's arrow while it is shown, else
// -; view: the local player's view origin in map pixels; campaign: the progress of levels 1 to
// 22 as held in memory, 0 locked, 1 passed, 2 open).
std::string StateLine(int frame);

}  // namespace harness
