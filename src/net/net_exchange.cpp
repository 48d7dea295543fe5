/*
 * Carries the traffic between the host, player 0, and the client. NetReceiveAll puts new messages
 * at the front of g_NetInQueue and NetDispatchMessages takes them from the back, so they are
 * handled in order of arrival. Handle checks the sender and direction of each before acting on it.
 * During a pause or wait the dispatcher leaves the queue alone, and the polls search it for the
 * end signal. Game messages sent from here carry the local player's number, which Handle compares
 * with the connection on the other side.
 */
#include "net/net_exchange.h"

#include <memory>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "display/input/mouse_thread.h"
#include "ingame/messages.h"
#include "net/net_session.h"
#include "net/net_snapshot.h"
#include "net/order_records.h"
#include "platform/system/log.h"

CArray<CNetMessage> g_NetInQueue;

namespace {

constexpr int kReceiveAttempts = 19;

void OnSystemMessage(CNetMessage& m) {
  // The type is the first 32 bits of a system message, so reading starts at 0 and not behind a
  // game header.
  m.m_ReadPos = 0;
  const uint32_t type = m.GetBits(32);
  if (m.Overrun() || GetGameState() == kStateNetworkMenu) return;
  if (type == platform::DPSYS_DESTROYPLAYERORGROUP) {
    SetGameState(kStateNetGameOver);
    SetStateParam(g_LocalPlayer == 0 ? 0 : 1);
  } else if (type == platform::DPSYS_SESSIONLOST) {
    SetGameState(kStateNetGameOver);
    SetStateParam(2);
  }
}

// The state a pause or wait message of this pass leads to: a 1 starts it, a later 0 of the same
// kind takes it back, so that no wait begins whose end was already consumed.
struct PendingControl {
  int state = 0;
  // Only the latest start is remembered: pause 1, wait 1, pause 0 leaves the wait pending, because
  // the state no longer matches the pause.
  void Apply(int kind, uint32_t bit) {
    const int target = kind == kNetPause ? kStatePause : kStateWaitForHost;
    if (bit)
      state = target;
    else if (state == target)
      state = 0;
  }
};

void Drop(CNetMessage& m, const char* why) {
  platform::LogLine("net", "message of kind %u from player %d dropped: %s",
                    m.GetHeaderField(kNetFieldKind), m.SenderPlayer(), why);
}

void Handle(CNetMessage& m, PendingControl& pending) {
  const int kind = static_cast<int>(m.GetHeaderField(kNetFieldKind));
  const int from = m.SenderPlayer();
  if (from < 0 || static_cast<int>(m.GetHeaderField(kNetFieldSender)) != from)
    return Drop(m, "its header names another sender");
  m.StartRead();
  switch (kind) {
    case kNetText: {
      const CString text = m.GetString();
      if (m.Overrun()) return Drop(m, "the text is cut off");
      AddMessage(text);
      return;
    }
    case kNetPause:
    case kNetHostWait: {
      const uint32_t bit = m.GetBits(1);
      if (m.Overrun()) return Drop(m, "it is empty");
      if (kind == kNetHostWait && from != 0) return Drop(m, "only the host waits");
      pending.Apply(kind, bit);
      return;
    }
    case kNetSnapshot:
      if (from != 0 || g_LocalPlayer == 0) return Drop(m, "snapshots come from the host");
      ApplySnapshotPart(m);
      return;
    case kNetOrders:
      if (from != 1 || g_LocalPlayer != 0) return Drop(m, "orders go to the host");
      ApplyOrders(m, from);
      return;
    default:
      return Drop(m, "no such message in play");
  }
}

// The pause and the host's wait differ only in the begin method passed in. It runs first, then the
// sender and the single flag bit are added.
bool SendControl(void (CNetMessage::*begin)(), int flag) {
  auto m = std::make_unique<CNetMessage>();
  ((*m).*begin)();
  m->SetHeaderField(kNetFieldSender, static_cast<uint32_t>(g_LocalPlayer));
  m->PutBits(flag ? 1 : 0, 1);
  return m->Send();
}

// Searches only when something new has arrived. Starts and cut-off messages of the kind are
// discarded on the way, and the first valid end stops the search.
bool PollControlEnd(int kind) {
  if (!NetReceiveAll()) return false;
  for (int i = 0; i < g_NetInQueue.GetSize();) {
    CNetMessage& m = g_NetInQueue[i];
    if (static_cast<int>(m.GetHeaderField(kNetFieldKind)) != kind) {
      ++i;
      continue;
    }
    m.m_ReadPos = kNetControlBody;
    const uint32_t bit = m.GetBits(1);
    // Both results are taken before RemoveAt, since m refers into the queue. The next message then
    // moves to index i, so i does not advance.
    const bool overrun = m.Overrun();
    g_NetInQueue.RemoveAt(i);
    if (bit == 0 && !overrun) return true;
  }
  return false;
}

}  // namespace

bool IsNetClient(int player) {
  return g_NetGame > 0 && player != 0;
}

bool IsNetHost(int player) {
  return g_NetGame > 0 && player == 0;
}

void NetSendTick() {
  if (g_StepsThisFrame == 0 || !NetSendQueueEmpty()) return;
  if (!IsNetClient(g_LocalPlayer)) {
    SendSnapshot();
    return;
  }
  if (!AnyOrdersQueued()) return;
  auto m = std::make_unique<CNetMessage>();
  m->BeginOrders();
  m->SetHeaderField(kNetFieldSender, static_cast<uint32_t>(g_LocalPlayer));
  PackOrders(*m);
  m->Send();
}

bool NetReceiveAll() {
  bool queued = false;
  for (int attempt = 0; attempt < kReceiveAttempts; ++attempt) {
    // Receives directly into a new front slot, which stays only if it got a game message. System
    // messages use up an attempt but do not end the loop.
    g_NetInQueue.InsertAt(0, CNetMessage());
    const int result = g_NetInQueue[0].Receive();
    if (result == kNetReceiveGame) {
      queued = true;
      continue;
    }
    if (result == kNetReceiveSystem) OnSystemMessage(g_NetInQueue[0]);
    g_NetInQueue.RemoveAt(0);
    if (result == kNetReceiveNone) break;
  }
  return queued;
}

bool NetDispatchMessages() {
  // A pause or wait that an earlier pass of this frame began: its end is for the poll.
  if (GetGameState() == kStatePause || GetGameState() == kStateWaitForHost) return true;
  NetReceiveAll();
  PendingControl pending;
  auto m = std::make_unique<CNetMessage>();
  while (!g_NetInQueue.IsEmpty()) {
    const int last = g_NetInQueue.GetUpperBound();
    // Copied out and removed first, so Handle works without a reference into the queue.
    m->CopyFrom(g_NetInQueue[last]);
    g_NetInQueue.RemoveAt(last);
    Handle(*m, pending);
  }
  // The state changes only after the queue is empty, so messages behind a pause are still handled
  // in this pass.
  if (pending.state != 0) {
    DisableMouseThread();
    SetGameState(pending.state);
  }
  return true;
}

bool NetPollPauseEnd() {
  return PollControlEnd(kNetPause);
}

bool NetPollHostWaitEnd() {
  return PollControlEnd(kNetHostWait);
}

void NetSendText(const CString& text) {
  auto m = std::make_unique<CNetMessage>();
  m->BeginText();
  m->SetHeaderField(kNetFieldSender, static_cast<uint32_t>(g_LocalPlayer));
  m->PutString(text);
  m->Send();
}

bool NetSendPause(int flag) {
  return SendControl(&CNetMessage::BeginPause, flag);
}

bool NetSendHostWait(int flag) {
  return SendControl(&CNetMessage::BeginHostWait, flag);
}
