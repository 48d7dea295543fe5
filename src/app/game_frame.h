// The main window: start-up, the frame loop with the state dispatch, and the entry points of
// every screen and service that the frame calls. Each subsystem defines its own members in its
// own folder; app/ defines the frame itself.
#pragma once

#include <cstdint>

#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"
#include "platform/classlib/wnd.h"

class CInputPackage;

class CGameFrame : public CWnd, public CObject {
  KORVANTH_DECLARE_SERIAL(CGameFrame)

 public:
  // Registers the window class and creates the 640 x 480 pop-up window "Korvanth".
  CGameFrame();
  ~CGameFrame() override;

  int64_t WindowProc(uint32_t message, uint64_t wparam, int64_t lparam) override;

  // Start-up and shutdown.
  bool Initialize();
  void Shutdown();

  // One frame of the main loop; false quits the game.
  bool Frame();

  // Message handlers.
  void OnActivateApp(bool active);
  bool OnEraseBkgnd();
  void OnSysCommand(uint32_t command, int64_t lparam);
  void OnDestroy();
  void OnChar(uint32_t ch, uint32_t repeat, uint32_t flags);

  // Display.
  bool InitDirectDraw();
  bool SetDisplayMode(int width, int height);
  bool RestoreSurfaces();
  // Software cursor, copy of the back buffer to the screen, flip, thread-drawn cursor and the
  // restore of the save-under rectangles.
  void PresentFrame();
  bool LoadFontSprites();
  bool LoadGameSprites();

  // Input.
  bool InitDirectInput();
  bool ReadDeviceInput(CInputPackage* package);
  void StoreLocalInput();
  void ApplyLocalInput();

  // Play.
  bool GameTick();
  bool DrawGameScene();
  void CheckMissionEnd();
  void RunMissionScript();
  void RunMissionCountdown();
  void DrawCountdown();
  void DrawFps(int x, int y);
  void DrawMessages();
  void DrawMission1Hints();
  void DrawMission6Hint();
  void DrawShortcutHelp();
  void DrawTutorialBox();
  void MarkCountdownDirty();
  void MarkHintsDirty();
  void MarkMessagesDirty();
  void MarkShortcutHelpDirty();
  void MarkTutorialBoxDirty();
  void UpdateTutorial();

  // Screens.
  bool RunIntroVideo();
  bool RunOutroVideo();
  bool RunCredits();
  bool RunMissionEnd();
  bool RunMissionVideo();
  bool RunLoadMenu();
  bool RunSaveMenu();
  bool RunOptionsMenu();
  bool RunPause();
  bool RunWaitForHost();
  bool RunEscapeMenu();
  bool RunNetworkMenu();
  bool RunStatisticMenu();
  bool RunCopyright();
  bool RunBriefingCampaign();
  bool RunBriefingFromGame();
  bool RunBriefingRestart();
  bool RunMainMenu();
  bool RunNetGameOver();

  // Saved games.
  bool SaveGame(const CString& name, int slot);
  bool LoadGame(int slot);
  void Serialize(CArchive& ar) override;
  void SerializeInfo(CArchive& ar);

  // Fields, in their stored order.
  uint32_t m_hIcon = 0;
  CString m_SaveName;
  CString m_TimeTexts[3];
  uint32_t m_DataByteSum = 0;
  int32_t m_VideoMemory = 0;
  int32_t m_ScreenTickCounter = 0;

 protected:
  void PostNcDestroy() override;

 private:
  // Steps of start-up and of the frame that call into other subsystems.
  bool CreateGameFonts();
  void InitAudio();
  void SwitchToPlaySize();
  void UpdateMusic();
  void RequestKeyClears();
};
