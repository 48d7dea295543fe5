/*
 * Writes and reads network messages as bit streams and carries them over g_DirectPlay. On the way
 * out a Begin call sets the kind and the start of the body, PutBits and the calls built on it
 * append at m_WritePos, and Send ships the bytes that position covers. On the way in Receive fills
 * the payload, fixes the length that bounds reading and places m_ReadPos at the body; fields must
 * then be read in the order they were written. Both directions share m_Overrun, which sticks
 * through later puts and gets, so one test covers a run of them.
 */
#include "net/net_message.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/error_box.h"
#include "app/globals.h"
#include "datafiles/file_helpers.h"
#include "net/net_session.h"
#include "platform/classlib/file.h"
#include "platform/system/file_ops.h"
#include "platform/system/log.h"

int g_NetPacketCounter = 0;
CString g_NetPacketDumpFolder;

namespace {

struct FieldRange {
  int first;
  int width;
};

// Indexed by NetHeaderField.
constexpr FieldRange kHeaderFields[8] = {
    {0, 4}, {7, 18}, {25, 6}, {31, 12}, {43, 9}, {52, 9}, {61, 6}, {4, 3},
};

constexpr const char* kLevelsFolder = "data\\levels\\";
constexpr int kMaxLevelFileName = 64;

}  // namespace

// The prefix is 12 characters and is compared without case, as the extension is. At least one
// character must stand before ".net": "data\levels\a.net" leaves a 5-character name and passes,
// while "data\levels\.net" leaves 4 and fails.
bool IsAcceptedLevelPath(const CString& path) {
  const int prefix = static_cast<int>(std::strlen(kLevelsFolder));
  if (path.GetLength() <= prefix || path.Left(prefix).CompareNoCase(kLevelsFolder) != 0)
    return false;
  const CString name = path.Mid(prefix);
  if (name.GetLength() > kMaxLevelFileName || name.GetLength() <= 4) return false;
  if (name.Right(4).CompareNoCase(".net") != 0 || name.Find("..") >= 0) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    // Unsigned, because where char is signed a byte of 0x80 or more would be negative and be
    // refused as a control character.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') return false;
  }
  return true;
}

CNetMessage::CNetMessage() {
  std::memset(m_Payload, 0, sizeof m_Payload);
}

// Only the low 18 bits of the seconds and the low 6 of the tick survive, so the header holds at
// most 262143 seconds and tick 63.
void CNetMessage::BeginSnapshot(const CGameTime& time) {
  m_WritePos = kNetSnapshotBody;
  SetHeaderField(kNetFieldSeconds, static_cast<uint32_t>(time.seconds));
  SetHeaderField(kNetFieldTick, static_cast<uint32_t>(time.tick));
  SetHeaderField(kNetFieldKind, kNetSnapshot);
}

void CNetMessage::BeginOrders() {
  m_WritePos = kNetOrdersBody;
  SetHeaderField(kNetFieldKind, kNetOrders);
}

void CNetMessage::BeginLobby() {
  m_WritePos = kNetOrdersBody;
  SetHeaderField(kNetFieldKind, kNetLobby);
}

void CNetMessage::BeginText() {
  m_WritePos = kNetControlBody;
  SetHeaderField(kNetFieldKind, kNetText);
}

void CNetMessage::BeginPause() {
  m_WritePos = kNetControlBody;
  SetHeaderField(kNetFieldKind, kNetPause);
}

void CNetMessage::BeginHostWait() {
  m_WritePos = kNetControlBody;
  SetHeaderField(kNetFieldKind, kNetHostWait);
}

// Borrows the write position so that PutBits does the work, then puts it back. Because PutBits
// clears bits as well as setting them, a field can be filled in after the body is written, as the
// snapshot counts are.
void CNetMessage::SetHeaderField(int field, uint32_t value) {
  if (field < 0 || field > 7) return;
  const int saved = m_WritePos;
  m_WritePos = kHeaderFields[field].first;
  PutBits(value, kHeaderFields[field].width);
  m_WritePos = saved;
}

uint32_t CNetMessage::GetHeaderField(int field) {
  if (field < 0 || field > 7) return 0;
  const int saved = m_ReadPos;
  m_ReadPos = kHeaderFields[field].first;
  const uint32_t value = GetBits(kHeaderFields[field].width);
  m_ReadPos = saved;
  return value;
}

void CNetMessage::StartRead() {
  switch (GetHeaderField(kNetFieldKind)) {
    case kNetSnapshot:
      m_ReadPos = kNetSnapshotBody;
      break;
    case kNetOrders:
    case kNetLobby:
      m_ReadPos = kNetOrdersBody;
      break;
    case kNetText:
    case kNetPause:
    case kNetHostWait:
      m_ReadPos = kNetControlBody;
      break;
    default:
      break;
  }
}

// The value 5 with n = 3 at position 7 sets bit 7 of byte 0, clears bit 0 of byte 1 and sets bit 1
// of byte 1, leaving the position at 10.
void CNetMessage::PutBits(uint32_t value, int n) {
  n &= 0xFF;  // the count is an 8-bit quantity
  if (n > 32) n = 32;
  // The field is refused whole and the position stays, so a later, shorter field can still be
  // written; the flag is what makes Send refuse the message.
  if (m_WritePos < 0 || m_WritePos + n > kNetPayloadBits) {
    // a write past the payload would land beyond the message
    if (n > 0) m_Overrun = true;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int b = m_WritePos++;
    const uint8_t mask = static_cast<uint8_t>(1u << (b & 7));
    if ((value >> i) & 1u) {
      m_Payload[b >> 3] |= mask;
    } else {
      m_Payload[b >> 3] &= static_cast<uint8_t>(~mask);
    }
  }
}

int CNetMessage::ReadLimit() const {
  const int limit = m_ReceivedBytes >= 0 ? m_ReceivedBytes * 8 : m_WritePos;
  return std::clamp(limit, 0, kNetPayloadBits);
}

uint32_t CNetMessage::GetBits(int n) {
  n &= 0xFF;
  if (n > 32) n = 32;
  const int limit = ReadLimit();
  uint32_t result = 0;
  // The limit is tested for each bit, so a field cut by the end keeps the low bits that arrived
  // and has 0 in the rest.
  for (int i = 0; i < n; ++i) {
    if (m_ReadPos < 0 || m_ReadPos >= limit) {
      // bits past the end read as 0 and mark the message
      m_Overrun = true;
      break;
    }
    const int b = m_ReadPos++;
    if (m_Payload[b >> 3] & (1u << (b & 7))) result |= 1u << i;
  }
  return result;
}

void CNetMessage::PutString(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) PutBits(static_cast<uint8_t>(text[i]), 8);
  PutBits(0, 8);
}

CString CNetMessage::GetString() {
  std::string s;
  for (int i = 0; i < kNetPayloadBytes; ++i) {
    const uint32_t c = GetBits(8);
    // A character cut short by the end is dropped, and a flag already set by an earlier read ends
    // the string at once.
    if (c == 0 || m_Overrun) break;
    s.push_back(static_cast<char>(c));
  }
  return CString(std::move(s));
}

void CNetMessage::PutFile(const CString& name) {
  PutString(name);
  const int size = FileSizeByName(name);
  std::unique_ptr<CFile> file = OpenFileOrBox(name, "rb");
  // what fits behind the size field
  const int room = (kNetPayloadBits - m_WritePos - 32) / 8;
  // The room counts whole bytes: at write position 1000 it is (160000 - 1000 - 32) / 8 = 19871. An
  // empty file takes this path too.
  if (!file || size <= 0 || size > room) {
    if (file && size > room)
      platform::LogLine("net", "file '%s' of %d bytes does not fit in a message", name.c_str(),
                        size);
    PutBits(0, 32);
    return;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  unsigned got = 0;
  try {
    got = file->Read(bytes.data(), static_cast<unsigned>(size));
  } catch (const CFileException&) {
    got = 0;
  }
  file->Abort();
  // The size sent is what Read delivered, not the size measured earlier, so it matches the bytes
  // behind it even after a short or failed read.
  PutBits(got, 32);
  for (unsigned i = 0; i < got; ++i) PutBits(bytes[i], 8);
}

CString CNetMessage::GetFile() {
  const CString name = GetString();
  const uint32_t size = GetBits(32);
  if (m_Overrun) return CString();
  if (!IsAcceptedLevelPath(name)) {
    platform::LogLine("net", "level file name from the peer refused");
    return CString();
  }
  if (FileExists(name)) return name;
  const uint32_t left = static_cast<uint32_t>(ReadLimit() - m_ReadPos) / 8;
  // Tested before the buffer is allocated, since a 32-bit size could otherwise ask for almost 4
  // GB.
  if (size == 0 || size > left) {
    platform::LogLine("net", "level file of %u bytes from the peer refused", size);
    return CString();
  }
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(GetBits(8));
  // Written under a new temporary name (never one that exists, nor a link) and renamed only
  // where no file has the name, so a failed write leaves no half level and an existing level
  // is never replaced.
  static int g_TempCounter = 0;
  CString temp;
  bool written = false;
  for (int attempt = 0; attempt < 8 && !written; ++attempt) {
    // The suffix goes on the full name, which keeps the temporary file in the level's own folder;
    // the counter lives on between calls, so a retry gets another name.
    temp.Format("%s.part%d", name.c_str(), g_TempCounter++);
    written = platform::WriteNewFile(temp, bytes.data(), bytes.size());
  }
  if (!written) {
    ErrorBox("Cannot open file '" + temp + "'");
    return CString();
  }
  if (!platform::RenameFileNoReplace(temp, name)) {
    platform::RemoveFile(temp);
    return FileExists(name) ? name : CString();
  }
  return name;
}

bool CNetMessage::Send() {
  if (!g_DirectPlay) return false;
  if (m_Overrun) {
    platform::LogLine("net", "a message that overran its payload is not sent");
    return false;
  }
  // Counts the byte that holds the write position: 67 gives 9 bytes, and a byte boundary such as 8
  // gives 2, one more than is filled. The cap matters at a full payload, where 160000 / 8 + 1 is
  // 20001.
  const uint32_t count = static_cast<uint32_t>(std::min(m_WritePos / 8 + 1, kNetPayloadBytes));
  const HRESULT hr =
      g_DirectPlay->Send(g_LocalDpid, platform::DPID_ALLPLAYERS, 0, m_Payload, count);
  if (!DPErrorBox("Can't send a net-message", hr)) return false;
  CString dumpName;
  dumpName.Format("%s\\packet%4d.pck", g_NetPacketDumpFolder.c_str(), g_NetPacketCounter);
  ++g_NetPacketCounter;
  if (g_LocalPlayer == 1 && !g_NetPacketDumpFolder.IsEmpty()) {
    CFile dump;
    if (dump.Open(dumpName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
      try {
        dump.Write(m_Payload, count);
        dump.Close();
      } catch (const CFileException&) {
        dump.Abort();
      }
    }
  }
  return true;
}

int CNetMessage::Receive() {
  if (!g_DirectPlay) return kNetReceiveNone;
  platform::DPID from = 0, to = 0;
  uint32_t size = kNetPayloadBytes;
  const HRESULT hr = g_DirectPlay->Receive(&from, &to, platform::DPRECEIVE_ALL, m_Payload, &size);
  if (hr == platform::DPERR_BUFFERTOOSMALL && size > kNetPayloadBytes) return kNetReceiveTooLarge;
  if (hr != platform::DP_OK) return kNetReceiveNone;
  // the bytes behind the received ones must not be read as part of it
  std::memset(m_Payload + size, 0, kNetPayloadBytes - size);
  // Must be set before StartRead and the header reads below, which take their limit from it.
  m_ReceivedBytes = static_cast<int>(size);
  m_From = from;
  m_Overrun = false;
  if (from == platform::DPID_SYSMSG) return kNetReceiveSystem;
  StartRead();
  m_Seconds = static_cast<int>(GetHeaderField(kNetFieldSeconds));
  m_Tick = static_cast<int>(GetHeaderField(kNetFieldTick));
  // Only a snapshot has the time fields: a short message of another kind is not overrun by
  // looking for them.
  if (GetHeaderField(kNetFieldKind) != kNetSnapshot) m_Overrun = false;
  m_WritePos = 8 * (static_cast<int>(size) + 1);
  return kNetReceiveGame;
}

void CNetMessage::CopyFrom(const CNetMessage& other) {
  m_Seconds = other.m_Seconds;
  m_Tick = other.m_Tick;
  m_WritePos = other.m_WritePos;
  m_ReadPos = other.m_ReadPos;
  m_ReceivedBytes = other.m_ReceivedBytes;
  m_From = other.m_From;
  m_Overrun = other.m_Overrun;
  // Covers whichever is longer, the written or the received part: a new snapshot at position 67
  // with -1 received bytes gives 9.
  const int count =
      std::clamp(std::max(other.m_WritePos / 8 + 1, other.m_ReceivedBytes), 0, kNetPayloadBytes);
  std::memcpy(m_Payload, other.m_Payload, static_cast<size_t>(count));
  std::memset(m_Payload + count, 0, static_cast<size_t>(kNetPayloadBytes - count));
}

int CNetMessage::SenderPlayer() const {
  if (m_ReceivedBytes < 0 || m_From == platform::DPID_SYSMSG) return -1;
  // A session holds two players and delivers only the peer's messages.
  return m_From == g_LocalDpid ? g_LocalPlayer : 1 - g_LocalPlayer;
}
