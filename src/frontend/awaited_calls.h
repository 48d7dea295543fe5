// Calls into the world, the network and the save screen whose owners have not landed them
// yet. Each stands in for the named entry point and answers as a missing service would; the
// screens call them through this namespace so that nothing clashes with the real definitions
// when they arrive, and each call moves to the real name then.
#pragma once

#include <cstdint>

#include "app/globals.h"
#include "battlefield/projectiles/bullet.h"
#include "platform/classlib/cstring.h"

namespace awaited {

// NewGame: the world and every per-game value reset. Not built yet.
inline void NewGame() {}
// ClearWorld: every world object and effect removed. Not built yet.
inline void ClearWorld() {}
// StartLevel(level, netPath, useNetSettings): loads and starts a level. Not built yet.
inline bool StartLevel(int, const CString&, int) {
  return true;
}
// IsNetHost(player): true on the host of a network game for player 0.
inline bool IsNetHost(int player) {
  return g_NetGame > 0 && player == 0;
}
// NetSendPause / NetSendHostWait: the control messages to the peer. Not built yet.
inline bool NetSendPause(int) {
  return true;
}
inline bool NetSendHostWait(int) {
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

// CBullet::Init(kind, damage, start, end, side): the shot's fields set. Not built yet: the
// stand-in keeps kind and side only.
inline void InitBullet(CBullet* bullet, int kind, int, int, int, int, int, int side) {
  bullet->m_Kind = kind;
  bullet->m_Side = side;
}
// CBullet::Update: false when the shot has arrived. Not built yet: the stand-in never arrives.
inline bool UpdateBullet(CBullet*) {
  return true;
}
// CBullet::Draw(pitch, pixels). Not built yet: nothing is drawn.
inline void DrawBullet(CBullet*, int, uint16_t*) {}

}  // namespace awaited
