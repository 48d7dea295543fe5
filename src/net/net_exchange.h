// The per-tick exchange of network play: who this machine is, the send of the tick (the client's
// orders, the host's snapshot), the receive queue and its dispatcher, and the text, pause and
// host-wait messages.
#pragma once

#include "net/net_message.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"

// Received game messages, the newest at index 0. Emptied only by the dispatcher, the two polls
// and the lobby.
extern CArray<CNetMessage> g_NetInQueue;

// True in a network game for a player other than the host (callers pass g_LocalPlayer).
bool IsNetClient(int player);
// True in a network game for player 0.
bool IsNetHost(int player);

// Nothing when no tick is due in this frame or the session still holds a message to send or
// have acknowledged. Else the client sends its queued orders (nothing when none is queued) and
// the host a snapshot of the world.
void NetSendTick();
// Moves up to 19 waiting messages into g_NetInQueue; true when at least one game message was
// queued. A message above 20,000 bytes is dropped; the peer's player leaving sets state 30 with
// parameter 0 on the host and 1 on the client, a lost session parameter 2 (outside the lobby,
// which watches the players itself).
bool NetReceiveAll();
// Receives, then handles every queued message, oldest first: text lines join the messages, a
// pause or the host's wait begins at the end of the pass unless a later message of the pass
// ended it again, the host carries out orders from player 1 and the client snapshots from the
// host. Anything else (a message whose header names another sender than the connection it came
// on, orders to the client, snapshots or waits to the host, lobby and unknown kinds, damaged
// messages) is dropped with a log line. While a pause or wait begun earlier in this frame is on,
// the queue is left for its poll. Always true.
bool NetDispatchMessages();
// True when the peer ended its pause (or the host its wait): a newly received message of the
// kind with bit 0. Messages of other kinds stay queued.
bool NetPollPauseEnd();
bool NetPollHostWaitEnd();

// A text line to the peer; it begins with its colour digit.
void NetSendText(const CString& text);
// The pause (the host's wait) begins (1) or ends (0) on the peer; the send's result.
bool NetSendPause(int flag);
bool NetSendHostWait(int flag);
