// The per-tick exchange of network play as the rest of the game calls it: who this machine is,
// the dispatcher of received messages and the send of the tick.
#pragma once

// True in a network game for a player other than the host (callers pass g_LocalPlayer).
bool IsNetClient(int player);
// True in a network game for player 0.
bool IsNetHost(int player);
// Sends the client's orders or the host's snapshot.
void NetSendTick();
// Handles every queued message; always true.
bool NetDispatchMessages();
