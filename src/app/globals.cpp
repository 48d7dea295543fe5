// The game's global objects, constructed before start-up in this order and destroyed at exit in
// the reverse order, after the main loop has released every resource. Keeping them in one file
// fixes that order.
#include "app/globals.h"

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_state.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/air/ufo.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_script.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/units/scanners.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "datafiles/huffcomp.h"
#include "datafiles/mega_file.h"
#include "display/input/input_package.h"
#include "display/save_under.h"
#include "display/sprites.h"
#include "display/video_clip.h"
#include "frontend/menu_briefing.h"
#include "frontend/menu_copyright.h"
#include "frontend/menu_game.h"
#include "frontend/menu_main.h"
#include "frontend/menu_missiles.h"
#include "frontend/menu_options.h"
#include "frontend/menu_statistic.h"
#include "frontend/simple_screens.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/info_box.h"
#include "ingame/messages.h"
#include "ingame/panel.h"
#include "ingame/tutorial.h"
#include "net/net_session.h"
#include "net/order_records.h"
#include "saves/options.h"
#include "saves/passed_levels.h"
#include "sound/audio.h"
#include "sound/music_player.h"

// Services and single objects.
CGameApp g_theApp;
// A constructor here must not rely on an object defined further down, which has not been
// constructed yet at that point.
CAudio g_Audio;
CVideoClip g_VideoClip;
CMegaFile g_MegaFile;
CHuffcomp g_Huffcomp;
CPassedLevels g_PassedLevels;
CInputPackage g_LocalInputPackage;
CInputPackage g_MenuInputPackage;
CString g_MediaRoot;
CGameTime g_GameTime;
// AdvanceGameClock copies the current time here before adding ticks, so the difference between the
// two is what the last advance added.
CGameTime g_PrevGameTime;

// Per-player objects: 0 blue, 1 green, 2 neutral.
CControl g_Controls[3];
CActionSituation g_ActionSituation[3];
// The display size is read from the entry at g_LocalPlayer, so that index must stay within 0..2.
COptions g_Options[3];
CInputPackage g_InputPackages[3];
CStatistic g_Statistic[3];
CPanel2 g_Panels[3];

// Growable lists.
CArray<RECT> g_SavedRects;
// A CPtrArray holds untyped pointers, so its destructor cannot free what they point to; the owner
// has to do that before exit.
CPtrArray g_Po1Data;
CPtrArray g_Po2Data;
CDWordArray g_Po1Counts;
CPtrArray g_SpritePackageBuffers;
CPtrArray g_SpriteFileBuffers;
CPtrArray g_MenuMissiles;
// Elements are held by value and an append may move them, so a pointer to one must not be kept
// across an append.
CArray<CNetConnection> g_NetConnections;
CArray<CNetSessionInfo> g_NetSessions;
CArray<CNetPlayerInfo> g_NetPlayers;
CArray<PlacementOrder> g_PlacementOrders;
CArray<RallyOrder> g_RallyOrders;
CArray<MoveOrder> g_MoveOrders;
CArray<AttackOrder> g_AttackOrders;
CArray<ScatterOrder> g_ScatterOrders;
// Capture, repair and upgrade orders share one record type, so the list an order sits in tells
// which action is meant.
CArray<BuildingOrder> g_CaptureOrders;
CArray<BuildingOrder> g_RepairOrders;
CArray<BuildingOrder> g_UpgradeOrders;
CArray<StrikeOrder> g_StrikeOrders;
CArray<ProductionOrder> g_ProductionOrders;
CArray<CUnitChassis*> g_ControlTempList;
CArray<int32_t> g_TextInputChars;
CStringArray g_TextInputLines;
CStringArray g_MessageTexts;
CArray<int32_t> g_MessageTimes;

// Texts of the tutorial.
CString g_TutorialTexts[kTutorialTextCount];
CString g_TutorialBoxLines[kTutorialBoxLines];

// Screens and their texts.
CMenuMain g_MenuMain;
CMenuGame g_MenuGame;
CMenuOptions g_MenuOptions;
CMenuBriefing g_MenuBriefing;
CMenuStatistic g_MenuStatistic;
CMenuCopyright g_MenuCopyright;
CString g_CreditsLines[kCreditsLineCapacity];

// Game state.
int g_GameState = kStateNone;
int g_StateParam = 0;
// SetGameState raises this on every call, even when the new state equals the current one.
uint8_t g_StateChanged = 0;
// Starting the tutorial sets step 0, so 0 is a real step and only -1 can mean that it is off.
int g_TutorialStep = -1;

// Clock.
int g_StepsThisFrame = 0;
// Only the first g_StepsThisFrame entries belong to the current frame; those behind them are left
// from earlier ones. The full list covers 60001 * 1666 units, about 1000 seconds.
int g_StepTicks[kMaxStepsPerFrame];
// The number the next tick will get, 0..59. From 58, three ticks are numbered 58, 59 and 0, and 1
// remains here.
int g_TickInSecond = 0;
// Holds the time not yet turned into ticks. Starting from 0, one second adds 100000 units, which
// gives 60 ticks and leaves 40.
uint32_t g_TimeAccumulator = 0;
uint32_t g_FrameTimerLast = 0;
// Resetting the game clock leaves this count alone, since the frame rate is computed from its
// growth between two samples.
int g_FrameCount = 0;
int g_Fps = 0;

uint8_t g_ForceNoFlip = 0;
// Zero outside a network game. It is also the last player index whose keys are cleared on
// activation, so it must not exceed 2, the end of g_Controls.
int g_NetGame = 0;
int g_LocalPlayer = 0;

// In-game interface.
CUnitChassis* g_MoveReserveGrid[128 * 128];
int32_t g_MinimapStyle = 0;
int32_t g_MinimapBlink = 0;
int32_t g_InfoPictureOffset = 0;
// Starting at -1 keeps the initial value distinct from a kind numbered 0.
int32_t g_InfoObjectPictureKind = -1;
int32_t g_InfoRowPictureKind = -1;
// Static storage starts zeroed, so these pointers are null until set; the arrays below without an
// initializer rely on the same rule.
SpriteFrame* g_InfoObjectPicture[kInfoPictureFrames];
SpriteFrame* g_InfoRowPicture[kInfoPictureFrames];
void* g_InfoObjectPictureBuffer = nullptr;
void* g_InfoRowPictureBuffer = nullptr;
uint8_t g_TextEntryActive = 0;
uint8_t g_ChatLineOpen = 0;
uint8_t g_ShowShortcutHelp = 0;
uint8_t g_ShowFps = 0;
int32_t g_HintState = 0;
int32_t g_TutorialLineCount = 0;
int32_t g_TutorialBoxWidth = 0;
uint8_t g_TutorialStepEntered = 0;
uint8_t g_TutorialFlags[kTutorialFlagCount];
int32_t g_TutorialIconFrame = 0, g_TutorialIconCountdown = 0;
int32_t g_TutorialArrowFrame = 0, g_TutorialArrowCountdown = 0;
uint8_t g_AdvancerReplaced = 0;

// Battlefield: resources, level header values, countdown and tables.
int32_t g_Credits[kMaxSides];
// Arrays by side are sized by kMaxSides, a separate limit from the 3 of the per-player objects, so
// an index valid in one group must be checked for the other.
int32_t g_Research[kMaxSides];
int32_t g_WindTrapPower[kMaxSides];
int32_t g_NewGameMark = 0;
uint8_t g_SceneDrawing = 1;
LevelHeader g_LevelHeader;
LevelHeader g_NetGameSettings;
int32_t g_AdvancerRate[kMaxSides];
int32_t g_NoAdvancer[kMaxSides];
int32_t g_CountdownActive = 0;
int32_t g_CountdownMinutes = 0;
int32_t g_CountdownSeconds = 0;
uint8_t g_CountdownFired = 0;
int32_t g_CountdownOutcome = 0;
// There are two rows beyond kBlastRingOffsets, so the last valid row is kBlastRingOffsets + 1.
int32_t g_BlastRingOffsets[kBlastRingOffsets + 2][2];
DebrisPath g_DebrisPaths[kDebrisPaths];
int32_t g_HoverOffsets[kHoverOffsets];
// This table and the next have the same shape, so one pair of indexes, 0..7 and 0..31, serves
// both.
int32_t g_DirRayX[8][32];
int32_t g_DirRayY[8][32];
int32_t g_CarrierPackCounter = 0;
int32_t g_AiStrikeCountdown = 0;
int32_t g_AiStrikeGrid[kAiStrikeGridCells];
// One byte per map cell, so a stored value cannot exceed 255.
uint8_t g_CraterGrid[kMapCells];

// Battlefield lists; the effect lists own their entries, which ClearWorld destroys.
CArray<AnimSprite*> g_AnimSpritesB;
// Destroying such a list drops only its pointers, so the entries must be destroyed through
// ClearWorld before exit.
CArray<AnimSprite*> g_AnimSpritesA;
CArray<AnimSprite*> g_AnimSpritesD;
CArray<AnimSprite*> g_AnimSpritesC;
CArray<CUnitFoot*> g_TrackMarks;
CArray<CCloud*> g_Clouds;
CArray<Crater*> g_Craters;
CArray<Smoke*> g_SmokeList;
CArray<ObjectId> g_ScanUnits;
CArray<ObjectId> g_ScanBuildings;
// The first index picks the side's own growable list and the second an entry in it; each list has
// its own length.
CArray<int32_t> g_AdvancerLossX[kMaxSides];
// Defined last, this is destroyed first at exit, while g_theApp, defined first, outlives
// everything else here.
CArray<int32_t> g_AdvancerLossY[kMaxSides];
