// The in-memory session hub for tests: the sessions it creates find, host and join each other
// inside one process. A frame sent over a link arrives at once, unless the test holds the
// send queue: then frames wait in flight (and count in their sender's send queue) until the
// test delivers or drops them. The test can also cut a session off as if its process died,
// inject raw frames as if the peer had sent them, and fail chosen calls. One thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/session/session.h"

namespace platform {

class HubSession;

class SessionHub : public SessionService {
 public:
  // Installs this hub as the session service; uninstalls in the destructor.
  SessionHub();
  ~SessionHub() override;

  Session* CreateSession() override;

  // While held, sent frames wait in flight; releasing delivers them.
  void HoldSendQueue(bool hold);
  // Delivers (or drops) every frame in flight, oldest first; returns how many.
  int Deliver();
  int Drop();
  // Frames in flight from this session.
  int InFlight(const Session* from) const;
  // Ends every link of the session: gracefully (its player leaves) or as a killed process
  // (the peer's link falls silent). The session itself hears nothing more.
  void Disconnect(Session* session, bool graceful);
  // Hands the session a frame as if its peer had sent it (type byte included).
  void Inject(Session* to, const std::vector<uint8_t>& frame);

  // Calls of that name ("EnumSessions", "Open", "CreatePlayer", "Send", "Receive",
  // "GetMessageQueue", ...) fail with `result`, `times` times (-1: every later call).
  void FailCall(const std::string& call, HRESULT result, int times = -1);
  void ClearFaults() { faults_.clear(); }

  // The connections every session offers (one working "TCP/IP" unless changed).
  std::vector<ConnectionDesc> connections;

 private:
  friend class HubSession;
  struct Link {
    uint32_t id;
    HubSession* a;  // the joiner
    HubSession* b;  // the host
  };
  struct Frame {
    uint32_t link;
    HubSession* from;
    std::vector<uint8_t> bytes;
  };
  struct Fault {
    std::string call;
    HRESULT result;
    int times;
  };
  HRESULT Check(const char* call);
  Link* FindLink(uint32_t id);
  void Route(uint32_t link, HubSession* from, std::vector<uint8_t> bytes);
  void EndLink(uint32_t id, HubSession* closer, bool graceful);
  void Forget(HubSession* session);

  std::vector<HubSession*> sessions_;
  std::vector<Link> links_;
  std::deque<Frame> inFlight_;
  std::vector<Fault> faults_;
  uint32_t nextLink_ = 1;
  bool hold_ = false;
};

}  // namespace platform
