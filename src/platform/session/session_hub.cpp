/*
 * Connects sessions within one process by direct calls, without threads, sockets or locks, and
 * lets a caller hold, drop or inject frames and make calls fail. HubSession passes its transport
 * calls to SessionHub, which keeps the links and the queue of held frames. Both ends of a link
 * share one id, and a frame is delivered inside the sender's own call unless the hub is holding.
 */
#include "platform/session/session_hub.h"

#include <algorithm>

namespace platform {

// One session of the hub: its transport is the hub's routing.
class HubSession : public Session {
 public:
  explicit HubSession(SessionHub* hub) : hub_(hub) {}
  // Links end before Forget, so the peers hear of it while this object still exists. After Orphan
  // there is no hub left to tell.
  ~HubSession() override {
    if (!hub_) return;
    StopTransport();
    hub_->Forget(this);
  }

  using Session::DeliverFrame;
  using Session::LinkClosed;
  using Session::OfferedSession;

  // The hub went first: every call fails from now on.
  void Orphan() { hub_ = nullptr; }
  uint32_t AnyLink() const {
    for (const SessionHub::Link& l : hub_->links_)
      if (l.a == this || l.b == this) return l.id;
    return 0;
  }

 protected:
  // The overrides below that use hub_ do not test it, so a call has to pass here first.
  HRESULT Check(const char* call) override {
    return hub_ ? hub_->Check(call) : DPERR_UNINITIALIZED;
  }
  std::vector<ConnectionDesc> Connections() override { return hub_->connections; }
  HRESULT FindSessions(const SessionGuid&, uint32_t, std::vector<FoundSession>* found) override {
    for (HubSession* s : hub_->sessions_) {
      FoundSession f;
      if (s != this && s->OfferedSession(&f)) found->push_back(f);
    }
    return DP_OK;
  }
  HRESULT StartHosting() override { return DP_OK; }
  // Looks the offer up again by instance, so a session that was found earlier but is no longer
  // offered gives DPERR_NOCONNECTION. The link exists at once, with no handshake.
  HRESULT ConnectTo(const FoundSession& session, LinkId* link) override {
    for (HubSession* s : hub_->sessions_) {
      FoundSession f;
      if (s == this || !s->OfferedSession(&f) || !(f.instance == session.instance)) continue;
      *link = hub_->nextLink_++;
      hub_->links_.push_back({*link, this, s});
      return DP_OK;
    }
    return DPERR_NOCONNECTION;
  }
  void SendFrame(LinkId link, std::vector<uint8_t> frame) override {
    hub_->Route(link, this, std::move(frame));
  }
  void CloseLink(LinkId link, bool graceful) override { hub_->EndLink(link, this, graceful); }
  uint32_t FramesInFlight() override { return static_cast<uint32_t>(hub_->InFlight(this)); }
  void StopTransport() override {
    // EndLink changes the link list, so each pass asks for a remaining link afresh instead of
    // iterating.
    for (uint32_t link = AnyLink(); link != 0; link = AnyLink()) hub_->EndLink(link, this, true);
  }
  uint32_t JoinTimeoutMs() override { return 0; }

 private:
  SessionHub* hub_;
};

SessionHub::SessionHub() {
  ConnectionDesc tcp;
  tcp.provider = DPSPGUID_TCPIP;
  tcp.name = "TCP/IP";
  tcp.blob = {'K', 'V', 'T', 'C', 'P', 'I', 'P', 1};
  connections.push_back(tcp);
  SetSessionService(this);
}

// Sessions may outlive the hub; without this their destructors would call into a destroyed one.
SessionHub::~SessionHub() {
  for (HubSession* s : sessions_) s->Orphan();
}

Session* SessionHub::CreateSession() {
  auto* s = new HubSession(this);
  sessions_.push_back(s);
  return s;
}

// The first fault that matches and is not used up decides. With times at 2 the next two calls fail
// and the third passes; a negative count is not reduced, so it keeps failing.
HRESULT SessionHub::Check(const char* call) {
  for (Fault& f : faults_) {
    if (f.call != call || f.times == 0) continue;
    if (f.times > 0) --f.times;
    return f.result;
  }
  return DP_OK;
}

SessionHub::Link* SessionHub::FindLink(uint32_t id) {
  for (Link& l : links_)
    if (l.id == id) return &l;
  return nullptr;
}

// While holding, a frame is queued without looking at its link. The lookup comes on delivery, and
// a frame whose link has ended by then is dropped.
void SessionHub::Route(uint32_t link, HubSession* from, std::vector<uint8_t> bytes) {
  if (hold_) {
    inFlight_.push_back({link, from, std::move(bytes)});
    return;
  }
  Link* l = FindLink(link);
  if (!l) return;
  HubSession* to = l->a == from ? l->b : l->a;
  to->DeliverFrame(link, bytes.data(), bytes.size());
}

void SessionHub::HoldSendQueue(bool hold) {
  hold_ = hold;
  if (!hold) Deliver();
}

int SessionHub::Deliver() {
  int n = 0;
  const bool held = hold_;
  // With hold_ still set, Route would put every frame back and the loop would not end.
  hold_ = false;
  while (!inFlight_.empty()) {
    Frame f = std::move(inFlight_.front());
    // Removed before routing, because the receiver may send or close links and so change the
    // queue.
    inFlight_.pop_front();
    Route(f.link, f.from, std::move(f.bytes));
    ++n;
  }
  hold_ = held;
  return n;
}

int SessionHub::Drop() {
  const int n = static_cast<int>(inFlight_.size());
  inFlight_.clear();
  return n;
}

int SessionHub::InFlight(const Session* from) const {
  return static_cast<int>(std::count_if(inFlight_.begin(), inFlight_.end(),
                                        [&](const Frame& f) { return f.from == from; }));
}

// Tells only the other side; the closer gets no callback. The link is removed before LinkClosed,
// so a close from within that handler finds nothing and returns.
void SessionHub::EndLink(uint32_t id, HubSession* closer, bool graceful) {
  Link* l = FindLink(id);
  if (!l) return;
  HubSession* other = l->a == closer ? l->b : l->a;
  // A graceful close delivers what the closer still had in flight, as a real link does.
  if (graceful) {
    for (auto it = inFlight_.begin(); it != inFlight_.end();) {
      if (it->link == id && it->from == closer) {
        std::vector<uint8_t> bytes = std::move(it->bytes);
        it = inFlight_.erase(it);
        other->DeliverFrame(id, bytes.data(), bytes.size());
      } else {
        ++it;
      }
    }
  }
  // Drops what remains: the other side's frames and, after an abrupt close, the closer's as well.
  std::erase_if(inFlight_, [&](const Frame& f) { return f.link == id; });
  std::erase_if(links_, [&](const Link& x) { return x.id == id; });
  other->LinkClosed(id, graceful);
}

// The session acts as the closer, so its peers get LinkClosed and it does not.
void SessionHub::Disconnect(Session* session, bool graceful) {
  auto* s = static_cast<HubSession*>(session);
  for (uint32_t link = s->AnyLink(); link != 0; link = s->AnyLink()) EndLink(link, s, graceful);
}

// Bypasses Route, so holding does not delay the frame. The session must be one of the hub's, as
// the cast is unchecked; without a link it gets the frame under the id 0xFFFFFFFF.
void SessionHub::Inject(Session* to, const std::vector<uint8_t>& frame) {
  auto* s = static_cast<HubSession*>(to);
  const uint32_t link = s->AnyLink();
  s->DeliverFrame(link != 0 ? link : 0xFFFFFFFFu, frame.data(), frame.size());
}

void SessionHub::FailCall(const std::string& call, HRESULT result, int times) {
  faults_.push_back({call, result, times});
}

void SessionHub::Forget(HubSession* session) {
  std::erase(sessions_, session);
}

}  // namespace platform
