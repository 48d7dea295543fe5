// Calls into the network exchange and the save screen whose owners have not landed them yet.
// Each stands in for the named entry point and answers as a missing service would; the screens
// call them through this namespace so that nothing clashes with the real definitions when they
// arrive, and each call moves to the real name then.
#pragma once

#include "platform/classlib/cstring.h"

namespace awaited {

// NetSendPause / NetSendHostWait: the control messages to the peer. Not built yet.
inline bool NetSendPause(int) {
  return true;
}
inline bool NetSendHostWait(int) {
  return true;
}
// NetSendText: a chat line to the peer. Not built yet.
inline bool NetSendText(const CString&) {
  return true;
}
// NetPollPauseEnd / NetPollHostWaitEnd: the peer ended its pause or its wait. Not built yet.
inline bool NetPollPauseEnd() {
  return false;
}
inline bool NetPollHostWaitEnd() {
  return false;
}
// CMenuLoad::GrabPreview: the save screen's thumbnail of the game picture. Not built yet.
inline void GrabSavePreview() {}

}  // namespace awaited
