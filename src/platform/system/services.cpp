/*
 * Holds the one installed system service as a pointer it does not own; System aborts the process
 * when none is set.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/system/system.h"

namespace platform {
namespace {
ISystem* g_system = nullptr;
}

ISystem& System() {
  if (!g_system) {
    std::fprintf(stderr, "korvanth: no system service installed\n");
    std::abort();
  }
  return *g_system;
}

void SetSystem(ISystem* system) {
  g_system = system;
}
bool HasSystem() {
  return g_system != nullptr;
}

}  // namespace platform
