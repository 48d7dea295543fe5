// The chassis' set-up and savegame record. The record: schema 2, magic 0x3462; int32
// headings, type, side, id, speed, chassis kind, frame extent x, y, draw offset x, y, heading,
// desired heading, turn countdown, turn delay, sprite index, animation frame, animation
// frames, animation countdown, animation delay, Advancer frame countdown, reserved,
// destination x, y, tile left x, y, claimed x, y, reserved next x, y, re-plan countdown, action
// x, y, action, action building, idle counter, attack range, move time seconds, tick, heading
// at move start; bytes waiting, upgrade mark, attacking a building (schema 1: only the first
// two); the current command; the queue (count, records); the long path and the fine path
// (count, x, y pairs); for the Advancer the tool's record.
#include <initializer_list>

#include "app/numeric.h"
#include "battlefield/map/play_map.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "display/sprite_sets.h"

KORVANTH_IMPLEMENT_SERIAL(CUnitChassis, kChassisSchema)

namespace {

constexpr int kAdvancerSpeed = 30;
constexpr int kRogonSlowSpeed = 7, kRogonSlowDelay = 13;
// The Advancer's tool: ray bullet kind 21 (capture) until an order picks another.
constexpr int kToolBulletKind = 21, kToolReload = 10, kToolSpread = 1, kToolDamage = 1;

// The fifth and sixth 16-bit words of a frame, each plus 2; 0 without a frame.
int FrameExtent(const SpriteFrame* frame, int word) {
  return frame ? ReadU16(FrameBytes(frame) + 2 * word) + 2 : 0;
}

}  // namespace

bool CUnitChassis::Init(int side, int type, ObjectId id) {
  m_Type = type;
  m_Side = side;
  m_Id = id;
  m_ChassisKind = kChassisNone;
  m_DrawOffsetX = m_DrawOffsetY = 0;
  m_AnimFrame = 0;
  m_AnimFrames = 0;
  m_AnimDelay = 1000;
  m_SpriteIndex = 0;
  m_TurnCountdown = m_TurnDelay = 4;
  m_ReplanCountdown = 0;
  m_ActionX = m_ActionY = 0;
  m_Action = kActionNone;
  m_ActionBuilding = 0;
  m_Tool.m_Enabled = 0;
  m_UpgradeMark = 0;
  m_IdleCounter = 0;
  m_Headings = 32;
  m_Waiting = 0;
  m_AttackingBuilding = 0;

  const UnitTypeRow* row = FindUnitType(type);
  if (!row || row->chassisKind == kChassisNone) return false;
  m_ChassisKind = row->chassisKind;
  m_Headings = row->headings;
  m_Speed = row->speed;
  m_AnimFrames = row->bodyFrames;
  m_AnimDelay = row->frameDelay;
  if (type == kKindAdvancer) {
    m_Speed = kAdvancerSpeed;
    m_TurnCountdown = m_TurnDelay = 0;
    m_AdvancerFrameCountdown = 0;
    m_Tool.Init(kKindAdvancer, side);
    m_Tool.m_Enabled = 1;
    m_Tool.m_BulletKind = kToolBulletKind;
    m_Tool.SetReload(kToolReload, 0);
    m_Tool.m_Spread = kToolSpread;
    m_Tool.m_Damage = kToolDamage;
  } else if (type == kKindRogonBomb && (g_LevelNumber == 3 || g_LevelNumber == 8)) {
    m_Speed = kRogonSlowSpeed;
    m_AnimDelay = kRogonSlowDelay;
  }

  m_DrawOffsetY = row->bodyYOffset;
  m_Heading = 8;  // pointing right
  m_AnimCountdown = m_AnimDelay;
  m_DesiredHeading = 0;
  const SpriteFrame* first = g_ChassisSpritesBlue[m_ChassisKind * kChassisFrames];
  m_FrameExtentX = FrameExtent(first, 4);
  m_FrameExtentY = FrameExtent(first, 5);
  StartCommand();
  return true;
}

void CUnitChassis::SetSpriteIndex(int index) {
  if (m_Type != kKindAdvancer) m_SpriteIndex = index;
}

bool CUnitChassis::IsFlying() const {
  return m_Owner && m_Owner->m_Flying;
}

namespace {

[[noreturn]] void Refuse() {
  throw CArchiveException(CArchiveException::badIndex);
}

bool InRange(int64_t v, int64_t low, int64_t high) {
  return v >= low && v <= high;
}

// The long path runs over at most 1000 tiles; the fine path is a line across at most the
// 4096 pixels of the map, with its first point.
constexpr int kMaxLongPath = 1000;
constexpr int kMaxFinePath = 4097;
// No order gives a unit more commands than this; a longer queue is a broken record.
constexpr int kMaxQueuedCommands = 1000;
constexpr int kMapPixels = kMapSize * 32;

// A path's count and points; a loaded point outside the map is refused (units stand on these
// points, and their tiles index the grids).
void TransferPath(CArchive& ar, CArray<PathPoint>& path, int maxPoints, int limit) {
  int32_t count = path.GetSize();
  ar.Exchange(count);
  if (ar.IsStoring()) {
    for (PathPoint& p : path) {
      ar.Exchange(p.x);
      ar.Exchange(p.y);
    }
    return;
  }
  if (!InRange(count, 0, maxPoints)) Refuse();
  CArray<PathPoint> loaded;
  loaded.SetSize(count);
  for (PathPoint& p : loaded) {
    ar.Exchange(p.x);
    ar.Exchange(p.y);
    if (!InRange(p.x, 0, limit - 1) || !InRange(p.y, 0, limit - 1)) Refuse();
  }
  path = std::move(loaded);
}

bool IsHeadingCount(int headings) {
  return headings == 8 || headings == 16 || headings == 32;
}

// Counters beyond this would overflow as the chassis counts with them.
constexpr int kCountLimit = 1 << 30;

bool Countable(std::initializer_list<int32_t> values) {
  for (const int32_t v : values)
    if (!InRange(v, -kCountLimit, kCountLimit)) return false;
  return true;
}

// Refuses what movement and drawing would use as an index out of range: tiles index the
// grids, the speed and the move tick the speed-step tables, headings the direction steps, the
// animation frame the body frames; and counters that would overflow.
void Check(const CUnitChassis& c) {
  const bool tiles =
      InRange(c.m_TileLeftX, 0, kMapSize - 1) && InRange(c.m_TileLeftY, 0, kMapSize - 1) &&
      InRange(c.m_ClaimedX, 0, kMapSize - 1) && InRange(c.m_ClaimedY, 0, kMapSize - 1) &&
      InRange(c.m_ReservedNextX, 0, kMapSize - 1) && InRange(c.m_ReservedNextY, 0, kMapSize - 1);
  if (!tiles || !IsHeadingCount(c.m_Headings) || !InRange(c.m_Heading, 0, c.m_Headings - 1) ||
      !InRange(c.m_DesiredHeading, 0, c.m_Headings - 1) ||
      !InRange(c.m_ChassisKind, kChassisNone, kChassisRogon) ||
      !InRange(c.m_Speed, 0, kSpeedStepRows - 1) || !InRange(c.m_MoveTime.tick, 0, 59) ||
      !InRange(c.m_AnimFrames, 0, kChassisFrames) || !InRange(c.m_AnimFrame, 0, kChassisFrames))
    Refuse();
  // Offsets and extents are added to screen positions when drawing.
  constexpr int kDrawLimit = 1 << 16;
  for (const int32_t v : {c.m_FrameExtentX, c.m_FrameExtentY, c.m_DrawOffsetX, c.m_DrawOffsetY})
    if (!InRange(v, -kDrawLimit, kDrawLimit)) Refuse();
  if (!Countable({c.m_TurnCountdown, c.m_TurnDelay, c.m_AnimCountdown, c.m_AnimDelay,
                  c.m_AdvancerFrameCountdown, c.m_ReplanCountdown, c.m_IdleCounter, c.m_AttackRange,
                  c.m_MoveTime.seconds}))
    Refuse();
}

}  // namespace

void CUnitChassis::Serialize(CArchive& ar) {
  const uint16_t schema = ar.ClassHeader(kChassisMagic, kChassisSchema);
  int32_t id = static_cast<int32_t>(m_Id);
  int32_t building = static_cast<int32_t>(m_ActionBuilding);
  int32_t destX = static_cast<int32_t>(m_DestX), destY = static_cast<int32_t>(m_DestY);
  for (int32_t* v : {&m_Headings,
                     &m_Type,
                     &m_Side,
                     &id,
                     &m_Speed,
                     &m_ChassisKind,
                     &m_FrameExtentX,
                     &m_FrameExtentY,
                     &m_DrawOffsetX,
                     &m_DrawOffsetY,
                     &m_Heading,
                     &m_DesiredHeading,
                     &m_TurnCountdown,
                     &m_TurnDelay,
                     &m_SpriteIndex,
                     &m_AnimFrame,
                     &m_AnimFrames,
                     &m_AnimCountdown,
                     &m_AnimDelay,
                     &m_AdvancerFrameCountdown,
                     &m_Reserved,
                     &destX,
                     &destY,
                     &m_TileLeftX,
                     &m_TileLeftY,
                     &m_ClaimedX,
                     &m_ClaimedY,
                     &m_ReservedNextX,
                     &m_ReservedNextY,
                     &m_ReplanCountdown,
                     &m_ActionX,
                     &m_ActionY,
                     &m_Action,
                     &building,
                     &m_IdleCounter,
                     &m_AttackRange,
                     &m_MoveTime.seconds,
                     &m_MoveTime.tick,
                     &m_HeadingAtMoveStart})
    ar.Exchange(*v);
  m_Id = static_cast<ObjectId>(id);
  m_ActionBuilding = static_cast<ObjectId>(building);
  m_DestX = static_cast<uint32_t>(destX);
  m_DestY = static_cast<uint32_t>(destY);
  if (ar.IsLoading()) Check(*this);

  ar.Exchange(m_Waiting);
  ar.Exchange(m_UpgradeMark);
  if (ar.IsStoring() || schema >= 2)
    ar.Exchange(m_AttackingBuilding);
  else
    m_AttackingBuilding = 0;

  m_CurrentCommand.Serialize(ar);
  int32_t queued = m_CommandQueue.GetSize();
  ar.Exchange(queued);
  if (ar.IsStoring()) {
    for (CUnitCommand& command : m_CommandQueue) command.Serialize(ar);
  } else {
    if (!InRange(queued, 0, kMaxQueuedCommands)) Refuse();
    m_CommandQueue.RemoveAll();
    for (int i = 0; i < queued; ++i) {
      CUnitCommand command;
      command.Serialize(ar);
      m_CommandQueue.Add(command);
    }
  }
  TransferPath(ar, m_LongPath, kMaxLongPath, kMapSize);
  TransferPath(ar, m_FinePath, kMaxFinePath, kMapPixels);
  if (m_Type == kKindAdvancer) m_Tool.Serialize(ar);
}
