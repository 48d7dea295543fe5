/*
 * Finds, opens and closes the two-player session that messages travel over. NetEnumConnections
 * fills a list, NetInitConnection opens g_DirectPlay on one of its entries, and then either
 * NetHostSession or NetEnumSessions followed by NetJoinSession opens a session; both ways end in
 * NetCreatePlayer, which supplies the id that sending uses. Callers pass indexes into the lists,
 * so an index holds only until that list is rebuilt. g_NetSessionDesc is shared by enumerating,
 * hosting and joining, and each of them resets it first.
 */
#include "net/net_session.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/error_box.h"
#include "app/globals.h"
#include "net/net_thread.h"
#include "platform/system/system.h"

platform::Session* g_DirectPlay = nullptr;
platform::DPID g_LocalDpid = 0;
CString g_NetPlayerName;
platform::SessionDesc g_NetSessionDesc;
// {2F90D641-C8EA-11D3-9FCC-004F4C056CB5}
const platform::SessionGuid g_NetAppGuid = {{0x41, 0xD6, 0x90, 0x2F, 0xEA, 0xC8, 0xD3, 0x11, 0x9F,
                                             0xCC, 0x00, 0x4F, 0x4C, 0x05, 0x6C, 0xB5}};
int g_NetSessionNameFromUser = 0;

namespace {

constexpr const char* kDefaultSessionName = "Korvanth session";
// The hosted session's name, which g_NetSessionDesc points to.
char g_HostSessionName[200];

// Resets the whole description, so that the flags, player limit and name pointer of an earlier
// hosting do not carry over into a later search or join.
void ClearSessionDesc() {
  g_NetSessionDesc = platform::SessionDesc{};
  g_NetSessionDesc.dwSize = 80;
}

// Does nothing when no interface is open, so it can be called repeatedly. The pointer is nulled
// because the other functions take null as the sign that there is no interface.
void ReleaseInterface() {
  if (!g_DirectPlay) return;
  g_DirectPlay->Close();
  g_DirectPlay->Release();
  g_DirectPlay = nullptr;
}

}  // namespace

// The caller frees the copy with free. The text must not be null, and the result is null when the
// allocation fails; "abc" takes 4 bytes.
char* StrDupMalloc(const char* text) {
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

CNetSessionInfo& CNetSessionInfo::operator=(const CNetSessionInfo& other) {
  // Without this test, assigning an entry to itself would free the strings it is about to copy.
  if (this == &other) return *this;
  FreeStrings();
  m_Desc = other.m_Desc;
  // The description copied above still holds the other entry's pointers. Both are replaced by
  // separate copies here, or two entries would free the same memory.
  m_Desc.lpszSessionNameA =
      other.m_Desc.lpszSessionNameA ? StrDupMalloc(other.m_Desc.lpszSessionNameA) : nullptr;
  m_Desc.lpszPasswordA =
      other.m_Desc.lpszPasswordA ? StrDupMalloc(other.m_Desc.lpszPasswordA) : nullptr;
  m_Timeout = other.m_Timeout;
  m_Flags = other.m_Flags;
  return *this;
}

CNetSessionInfo::~CNetSessionInfo() {
  FreeStrings();
}

void CNetSessionInfo::FreeStrings() {
  std::free(const_cast<char*>(m_Desc.lpszSessionNameA));
  std::free(const_cast<char*>(m_Desc.lpszPasswordA));
  // Nulled so that the destructor, or a second call, does not free the strings again.
  m_Desc.lpszSessionNameA = m_Desc.lpszPasswordA = nullptr;
}

platform::Session* NetCreateDirectPlay() {
  platform::Session* session = nullptr;
  const HRESULT hr = platform::SessionCreate(&session);
  if (!DPErrorBox("Cannot create IDirectPlay4A interface", hr)) return nullptr;
  return session;
}

bool NetEnumConnections() {
  g_NetConnections.RemoveAll();
  platform::Session* probe = NetCreateDirectPlay();
  if (!probe) return false;
  // Each provider is listed only when a fresh interface initialises with it.
  const auto callback = [](const platform::SessionGuid& provider, const void* connection,
                           uint32_t size, const platform::DPNAME& name, uint32_t flags) {
    platform::Session* trial = nullptr;
    // False ends the enumeration, while the true given below for a provider that fails to
    // initialise only skips that provider.
    if (platform::SessionCreate(&trial) != platform::DP_OK) return false;
    const HRESULT init = trial->InitializeConnection(connection, size, 0);
    trial->Release();
    if (init != platform::DP_OK) return true;
    CNetConnection c;
    c.m_Guid = provider;
    const auto* bytes = static_cast<const uint8_t*>(connection);
    // The bytes themselves are kept, because NetInitConnection hands them to a new interface long
    // after this callback has returned.
    c.m_Connection.assign(bytes, bytes + size);
    c.m_Name = name.lpszShortNameA;
    c.m_Flags = flags;
    g_NetConnections.Add(c);
    return true;
  };
  const HRESULT hr = probe->EnumConnections(&g_NetAppGuid, callback, 0);
  probe->Release();
  return DPErrorBox("Cannot enumerate connections", hr);
}

int NetGetConnectionCount() {
  return g_NetConnections.GetSize();
}

CString NetGetConnectionName(int index) {
  if (index < 0 || index >= g_NetConnections.GetSize()) return CString();
  return g_NetConnections[index].m_Name;
}

bool NetInitConnection(int index) {
  if (index < 0 || index >= g_NetConnections.GetSize()) return false;
  // Comes after the index test, so a bad index leaves the open interface alone.
  ReleaseInterface();
  g_DirectPlay = NetCreateDirectPlay();
  if (!g_DirectPlay) return false;
  const CNetConnection& c = g_NetConnections[index];
  const HRESULT hr = g_DirectPlay->InitializeConnection(
      c.m_Connection.data(), static_cast<uint32_t>(c.m_Connection.size()), 0);
  return DPErrorBox("Cannot initialize connection", hr);
}

bool NetEnumSessions() {
  g_NetSessions.RemoveAll();
  if (!g_DirectPlay) return DPErrorBox("Can't enumerate sessions.", platform::DPERR_UNINITIALIZED);
  ClearSessionDesc();
  g_NetSessionDesc.guidApplication = g_NetAppGuid;
  const auto callback = [](const platform::SessionDesc* desc, uint32_t* timeout, uint32_t flags) {
    // The timeout call carries no session to add; returning false ends the search instead of
    // waiting for another round.
    if (flags & platform::DPESC_TIMEDOUT) return false;
    CNetSessionInfo info;
    info.m_Desc = *desc;
    // Replaces the service's pointer at once, since info frees its strings when it goes out of
    // scope. A missing name becomes "", which gives NetGetSessionName a string to return.
    info.m_Desc.lpszSessionNameA =
        StrDupMalloc(desc->lpszSessionNameA ? desc->lpszSessionNameA : "");
    info.m_Desc.lpszPasswordA = desc->lpszPasswordA ? StrDupMalloc(desc->lpszPasswordA) : nullptr;
    info.m_Timeout = *timeout;
    info.m_Flags = flags;
    g_NetSessions.InsertAt(0, info);
    return true;
  };
  const HRESULT hr =
      g_DirectPlay->EnumSessions(g_NetSessionDesc, 0, callback, platform::DPENUMSESSIONS_AVAILABLE);
  // E_FAIL passes as success without a box; the list then holds whatever the callback added,
  // possibly nothing.
  if (hr >= 0 || hr == platform::E_FAIL) return true;
  return DPErrorBox("Can't enumerate sessions.", hr);
}

int NetGetSessionCount() {
  return g_NetSessions.GetSize();
}

CString NetGetSessionName(int index) {
  if (index < 0 || index >= g_NetSessions.GetSize()) return CString();
  return g_NetSessions[index].m_Desc.lpszSessionNameA;
}

bool NetHostSession() {
  if (!g_DirectPlay) return DPErrorBox("Cannot open new session.", platform::DPERR_UNINITIALIZED);
  ClearSessionDesc();
  g_NetSessionDesc.dwFlags = platform::DPSESSION_MIGRATEHOST | platform::DPSESSION_KEEPALIVE |
                             platform::DPSESSION_DIRECTPLAYPROTOCOL |
                             platform::DPSESSION_NOPRESERVEORDER |
                             platform::DPSESSION_OPTIMIZELATENCY;
  g_NetSessionDesc.guidApplication = g_NetAppGuid;
  g_NetSessionDesc.dwMaxPlayers = 2;
  std::string user;
  // Filled in first, so the default name stands when the user name is not wanted, cannot be had or
  // is empty.
  std::strcpy(g_HostSessionName, kDefaultSessionName);
  if (g_NetSessionNameFromUser && platform::System().GetUserName(&user) && !user.empty()) {
    std::strncpy(g_HostSessionName, user.c_str(), sizeof g_HostSessionName - 1);
    // strncpy writes no terminator when the name has 199 characters or more; a name of 250 is cut
    // to 199 and ended here.
    g_HostSessionName[sizeof g_HostSessionName - 1] = '\0';
  }
  g_NetSessionDesc.lpszSessionNameA = g_HostSessionName;
  const HRESULT hr = g_DirectPlay->Open(g_NetSessionDesc, platform::DPOPEN_CREATE);
  if (!DPErrorBox("Cannot open new session.", hr)) return false;
  // Set only once the session is open, and the player name before NetCreatePlayer, which registers
  // the player under it.
  g_LocalPlayer = 0;
  g_NetPlayerName = "Player1";
  return NetCreatePlayer();
}

bool NetJoinSession(int index) {
  if (index < 0 || index >= g_NetSessions.GetSize()) return false;
  const CString name = NetGetSessionName(index);
  if (!g_DirectPlay)
    return DPErrorBox("Cannot open session " + name, platform::DPERR_UNINITIALIZED);
  ClearSessionDesc();
  g_NetSessionDesc.guidInstance = g_NetSessions[index].m_Desc.guidInstance;
  const HRESULT hr = g_DirectPlay->Open(g_NetSessionDesc, platform::DPOPEN_JOIN);
  if (!DPErrorBox("Cannot open session " + name, hr)) return false;
  g_LocalPlayer = 1;
  g_NetPlayerName = "Player2";
  return NetCreatePlayer();
}

bool NetCreatePlayer() {
  if (!g_DirectPlay)
    return DPErrorBox("Can't create the net-player", platform::DPERR_UNINITIALIZED);
  platform::DPNAME name;
  name.dwSize = 16;
  name.lpszShortNameA = g_NetPlayerName;
  platform::DPID id = 0;
  const HRESULT hr = g_DirectPlay->CreatePlayer(&id, &name, g_NetEvent, nullptr, 0, 0);
  if (!DPErrorBox("Can't create the net-player", hr)) return false;
  // Stored only on success; Send and NetSendQueueEmpty name the local player by this id.
  g_LocalDpid = id;
  return true;
}

int NetEnumPlayers() {
  g_NetPlayers.RemoveAll();
  if (!g_DirectPlay) return 0;
  g_DirectPlay->EnumPlayers(
      nullptr,
      [](platform::DPID id, uint32_t type, const platform::DPNAME& name, uint32_t flags) {
        CNetPlayerInfo p;
        p.m_Id = id;
        p.m_Type = type;
        p.m_Name = name.lpszShortNameA;
        p.m_Flags = flags;
        // Inserting at the front reverses the order in which the service reports the players.
        g_NetPlayers.InsertAt(0, p);
        return true;
      },
      platform::DPENUMPLAYERS_REMOTE);
  return g_NetPlayers.GetSize();
}

// A caller that waits for true needs another way out, because without an interface the answer
// stays false, and each failed query shows a box.
bool NetSendQueueEmpty() {
  if (!g_DirectPlay) return false;
  uint32_t messages = 0;
  const HRESULT hr = g_DirectPlay->GetMessageQueue(
      g_LocalDpid, platform::DPID_ALLPLAYERS, platform::DPMESSAGEQUEUE_SEND, &messages, nullptr);
  if (!DPErrorBox("Can't send network message", hr)) return false;
  return messages == 0;
}

// Afterwards the index-based calls find empty lists and give false or an empty name.
// g_LocalPlayer, g_LocalDpid and the player name keep their last values.
void NetClose() {
  g_NetConnections.RemoveAll();
  g_NetSessions.RemoveAll();
  g_NetPlayers.RemoveAll();
  ReleaseInterface();
}
