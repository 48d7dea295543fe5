// The readers of what the network peer sends: a game message read through the bit stream
// (header fields, bodies of every width, strings, a level file), a raw frame of the session
// service, and the session finder's datagrams. Input: a selector byte, eight bytes of read
// widths, then the message, frame or datagram.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fuzz_net_hub.h"
#include "fuzz_scratch.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/session/session_discovery.h"
#include "platform/session/session_hub.h"
#include "platform/system/log.h"

namespace {

void Drain() {
  CNetMessage m;
  while (m.Receive() != kNetReceiveNone) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  platform::SessionHub& hub = fuzz::JoinedHub();
  if (size < 9) return 0;
  const uint8_t selector = data[0];
  const uint8_t* widths = data + 1;
  const uint8_t* body = data + 9;
  const size_t bodySize = size - 9;
  volatile uint32_t sink = 0;
  switch (selector % 3) {
    case 0: {
      std::vector<uint8_t> frame = {0};
      frame.insert(frame.end(), body, body + bodySize);
      hub.Inject(g_DirectPlay, frame);
      CNetMessage m;
      int result;
      while ((result = m.Receive()) == kNetReceiveSystem) {
      }
      if (result != kNetReceiveGame) break;
      for (int field = 0; field < 9; ++field) sink = sink + m.GetHeaderField(field);
      m.StartRead();
      for (int i = 0; i < 4000 && !m.Overrun(); ++i) sink = sink + m.GetBits(widths[i % 8] % 33);
      m.ClearOverrun();
      m.StartRead();
      sink = sink + static_cast<uint32_t>(m.GetString().GetLength());
      if (selector & 0x80) {
        m.StartRead();
        sink = sink + static_cast<uint32_t>(m.GetFile().GetLength());
      }
      CNetMessage copy;
      copy.CopyFrom(m);
      sink = sink + copy.GetBits(32);
      break;
    }
    case 1:
      hub.Inject(g_DirectPlay, std::vector<uint8_t>(body, body + bodySize));
      break;
    default: {
      platform::SessionQuery query;
      platform::SessionReply reply;
      sink = sink + platform::ParseSessionQuery(body, bodySize, &query);
      if (platform::ParseSessionReply(body, bodySize, &reply))
        sink = sink + static_cast<uint32_t>(reply.name.size());
      break;
    }
  }
  Drain();
  return 0;
}
