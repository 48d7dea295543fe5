/*
 * Forwards the frame's window handle and music update to g_Audio.
 */
#include "app/game_frame.h"
#include "sound/audio.h"

void CGameFrame::InitAudio() {
  g_Audio.Init(m_hWnd);
}

void CGameFrame::UpdateMusic() {
  g_Audio.UpdateMusic();
}
