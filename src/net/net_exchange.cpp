#include "net/net_exchange.h"

#include "app/globals.h"

bool IsNetClient(int player) {
  return g_NetGame > 0 && player != 0;
}

bool IsNetHost(int player) {
  return g_NetGame > 0 && player == 0;
}

void NetSendTick() {
  // Not built yet.
}

bool NetDispatchMessages() {
  // Not built yet.
  return true;
}
