// The network screen on a started game with the test's own session as the other machine: the
// lobby message's encodings, what the lobby takes from the peer, and whole lobbies that end in
// a started network level on both sides.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/map/level_script.h"
#include "battlefield/map/play_map.h"
#include "frontend/frontend_fixture.h"
#include "frontend/menu_network.h"
#include "ingame/messages.h"
#include "mkdata/net_messages.h"
#include "net/net_exchange.h"
#include "net/net_fixture.h"
#include "net/net_session.h"

namespace {

using frontendtest::FrontendTest;

// Runs the network screen against a second session, peer, with the test acting as the other
// machine. The helpers lead the screen from its connections through the session list into a lobby,
// as host (side 0) or joiner (side 1). Tests then compare the bytes the peer receives with
// messages built from NetLobbyMessage, or send such messages and check g_NetGameSettings, the
// level path and the chat. Lobby traffic moves on exchange ticks, so a test runs Exchange or calls
// SendLobbyMessage and ReceiveLobbyMessages itself, and empties the peer's waiting messages before
// looking for a new one.
class NetworkScreenTest : public FrontendTest {
 protected:
  void TearDown() override {
    // The game's side closes before the peer is released. peer is null in a test that made none or
    // has already let it go.
    NetClose();
    if (peer) peer->Release();
  }

  // A click on the point, its frame and the frame that lets the button go.
  bool Tap(const std::string& point) {
    Click(point);
    // Press and release need separate frames, or the next Tap on the same button would find it
    // still down. A frame that fails ends the tap with false.
    return Frame() && Frame();
  }

  // Two frames, the second of 15 ticks: one of them is a tick of the lobby's exchange.
  bool Exchange() { return Frame(15) && Frame(); }

  // The peer joins the session the game hosts.
  bool PeerJoins() {
    // The pointer is simply replaced, so an earlier peer has to be released first. The game must
    // already be hosting, because the peer joins the first session it finds.
    peer = net_test::NewPeerSession(game.session);
    return net_test::JoinFirstSession(peer);
  }
  // The peer hosts a session for the game to find.
  bool PeerHosts() {
    peer = net_test::NewPeerSession(game.session);
    return net_test::HostPeerSession(peer);
  }
  // The peer's next game message ({} when none).
  std::vector<uint8_t> PeerReceive() { return net_test::PeerReceiveGame(peer); }
  // Every game message waiting at the peer.
  std::vector<std::vector<uint8_t>> PeerReceiveAll() {
    std::vector<std::vector<uint8_t>> all;
    // An empty message marks the end of the queue, so the loop stops at the first one.
    for (std::vector<uint8_t> m = PeerReceive(); !m.empty(); m = PeerReceive()) all.push_back(m);
    return all;
  }
  void PeerSend(const std::vector<uint8_t>& bytes) { net_test::PeerSendGame(peer, bytes); }

  // The network screen, its connection chosen, in the session list.
  void OpenSessionList() {
    // The ASSERT macros return from the function they stand in and need it to be void, which is
    // why these helpers return nothing while Tap and Exchange return a bool.
    Enter(kStateNetworkMenu);
    ASSERT_TRUE(Frame());
    ASSERT_EQ(g_MenuNetwork.m_Phase, CMenuNetwork::kPhaseConnections);
    ASSERT_EQ(g_MenuNetwork.m_SelectedConnection, 0);
    ASSERT_TRUE(Tap("network.ok"));
    ASSERT_EQ(g_MenuNetwork.m_Phase, CMenuNetwork::kPhaseSessions);
  }
  // Hosts through the screen; the peer joins; the lobby has seen it.
  void HostLobbyWithPeer() {
    OpenSessionList();
    // The session has to exist before the peer can join it; JoinPeerLobby goes the other way
    // round, with the peer hosting first.
    ASSERT_TRUE(Tap("network.host"));
    ASSERT_EQ(g_MenuNetwork.m_Phase, CMenuNetwork::kPhaseLobby);
    ASSERT_TRUE(PeerJoins());
    ASSERT_TRUE(Frame(2));  // the lobby's entry, then the peer is seen
    ASSERT_EQ(g_MenuNetwork.m_PeerPresent, 1);
  }
  // Joins the peer's session through the screen.
  void JoinPeerLobby() {
    ASSERT_TRUE(PeerHosts());
    OpenSessionList();
    // The refresh puts the peer's session into the list, and the join acts on the selected entry,
    // which must be entry 0.
    ASSERT_TRUE(Tap("network.refresh"));
    ASSERT_EQ(g_MenuNetwork.m_SelectedSession, 0);
    ASSERT_TRUE(Tap("network.join"));
    ASSERT_EQ(g_MenuNetwork.m_Phase, CMenuNetwork::kPhaseLobby);
    ASSERT_EQ(g_LocalPlayer, 1);
    ASSERT_TRUE(Frame(2));
    ASSERT_EQ(g_MenuNetwork.m_PeerPresent, 1);
  }

  std::string LevelBytes(const std::string& name) {
    std::ifstream in(std::filesystem::path(game.dir.path()) / "data" / "levels" / name,
                     std::ios::binary);
    // A file that cannot be opened gives an empty string, so tests that depend on the contents
    // check for that first.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The lobby's fields of a side in a header.
  static mkdata::NetLobbySide SideOf(const LevelHeader& h, int p) {
    mkdata::NetLobbySide s;
    s.credits = static_cast<uint32_t>(h.values[kHeaderCredits + p]);
    s.research = static_cast<uint32_t>(h.values[kHeaderResearch + p]);
    // The order of the stocks in a lobby side: bomber, meteor, carry-all, tripler, fighter.
    // PutSide uses the same order, and changing one alone would swap stocks between the header and
    // the message.
    const int stocks[5] = {kHeaderBomberStock, kHeaderMeteorStock, kHeaderCarryAllStock,
                           kHeaderTriplerStock, kHeaderFighterStock};
    // Credits, research and stocks are stored as pairs, side 0 at the index and side 1 right
    // behind it.
    for (int k = 0; k < 5; ++k) s.stocks[k] = static_cast<uint32_t>(h.values[stocks[k] + p]);
    // The switch bytes lie side after side instead, so item 2 of side 1 is
    // kHeaderSwitchBytesPerSide + 2 bytes past the first.
    for (int i = 0; i < 5; ++i)
      s.switches[i] = h.Bytes()[kHeaderSwitchBytes + kHeaderSwitchBytesPerSide * p + i] != 0;
    return s;
  }
  // The reverse of SideOf: writes one side's fields into the header and leaves the other side and
  // the rest of the header alone.
  static void PutSide(LevelHeader& h, int p, const mkdata::NetLobbySide& s) {
    h.values[kHeaderCredits + p] = static_cast<int32_t>(s.credits);
    h.values[kHeaderResearch + p] = static_cast<int32_t>(s.research);
    const int stocks[5] = {kHeaderBomberStock, kHeaderMeteorStock, kHeaderCarryAllStock,
                           kHeaderTriplerStock, kHeaderFighterStock};
    for (int k = 0; k < 5; ++k) h.values[stocks[k] + p] = static_cast<int32_t>(s.stocks[k]);
    for (int i = 0; i < 5; ++i)
      h.Bytes()[kHeaderSwitchBytes + kHeaderSwitchBytesPerSide * p + i] = s.switches[i];
  }
  static bool SameSide(const mkdata::NetLobbySide& a, const mkdata::NetLobbySide& b) {
    return a.credits == b.credits && a.research == b.research &&
           std::equal(a.stocks, a.stocks + 5, b.stocks) &&
           std::equal(a.switches, a.switches + 5, b.switches);
  }

  // Owned by the test: made by PeerJoins or PeerHosts and released in TearDown, or earlier by a
  // test that then sets it to null.
  platform::Session* peer = nullptr;
};

mkdata::NetLobbySide Side(uint32_t credits, uint32_t research, std::vector<uint32_t> stocks,
                          std::vector<bool> switches) {
  mkdata::NetLobbySide s;
  s.credits = credits;
  s.research = research;
  // A short list leaves the remaining entries as the record starts them, so {} stands for no
  // values given; entries past the fifth are ignored.
  for (size_t k = 0; k < 5 && k < stocks.size(); ++k) s.stocks[k] = stocks[k];
  for (size_t i = 0; i < 5 && i < switches.size(); ++i) s.switches[i] = switches[i];
  return s;
}

TEST_F(NetworkScreenTest, LobbyMessagesHaveTheirGoldenEncodings) {
  HostLobbyWithPeer();
  PeerReceiveAll();  // the level file of the first frame with the peer
  const mkdata::NetLobbySide blue =
      Side(2500, 300, {1, 2, 3, 4, 20}, {true, false, true, false, true});
  const mkdata::NetLobbySide green =
      Side(19000, 2000, {0, 5, 0, 7, 0}, {false, true, false, true, false});
  PutSide(g_NetGameSettings, 0, blue);
  PutSide(g_NetGameSettings, 1, green);
  g_MenuNetwork.m_LevelPath = "data\\levels\\Duel.net";

  struct Case {
    const char* what;
    int player;
    bool start;
    std::vector<std::string> chat;
  };
  const Case cases[] = {
      {"host's settings", 0, false, {}},
      {"joiner's settings with chat", 1, false, {"2hello", "2second line"}},
      {"start with both sides", 0, true, {"1go"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same lobby speaks for either player, since the sender is taken from g_LocalPlayer. It is
    // set back to 0 after the loop, before the file message goes out as the host.
    g_LocalPlayer = c.player;
    // A chat line starts with its player's number, counted from 1: "1go" is from player 0 and
    // "2hello" from player 1.
    for (const std::string& line : c.chat) g_MenuNetwork.m_OutgoingChat.Add(line.c_str());
    g_MenuNetwork.SendLobbyMessage(c.start, CString());
    mkdata::NetLobbyMessage want;
    want.sender = static_cast<uint32_t>(c.player);
    want.start = c.start;
    // Both sides are filled in for each case, though a settings message carries just the sender's
    // and a start carries both.
    want.sides[0] = blue;
    want.sides[1] = green;
    want.levelPath = "data\\levels\\Duel.net";
    want.chat = c.chat;
    EXPECT_EQ(PeerReceive(), mkdata::LobbyBytes(want));
    // Sending empties the queue, so a line does not go out twice.
    EXPECT_TRUE(g_MenuNetwork.m_OutgoingChat.IsEmpty());
  }
  g_LocalPlayer = 0;

  // A level path sends the file; the settings travel behind it all the same.
  g_MenuNetwork.SendLobbyMessage(false, "data\\levels\\Duel.net");
  mkdata::NetLobbyMessage file;
  file.withFile = true;
  file.fileName = "data\\levels\\Duel.net";
  const std::string bytes = LevelBytes("Duel.net");
  // Without this check a missing level file would be compared as an empty one.
  ASSERT_FALSE(bytes.empty());
  file.fileBytes.assign(bytes.begin(), bytes.end());
  file.sides[0] = blue;
  file.levelPath = "data\\levels\\Duel.net";
  EXPECT_EQ(PeerReceive(), mkdata::LobbyBytes(file));
}

TEST_F(NetworkScreenTest, HostTakesOnlyTheJoinersOwnSideWithinTheArrowLimits) {
  HostLobbyWithPeer();
  const LevelHeader before = g_NetGameSettings;
  const mkdata::NetLobbySide own = SideOf(before, 0);

  auto settings = [&](const mkdata::NetLobbySide& green) {
    mkdata::NetLobbyMessage m;
    m.sender = 1;
    m.sides[0] = Side(9, 9, {9, 9, 9, 9, 9}, {true, true, true, true, true});  // not sent
    m.sides[1] = green;
    m.levelPath = "data\\levels\\Elsewhere.net";
    m.chat = {"2hi there"};
    return m;
  };
  struct Case {
    const char* what;
    mkdata::NetLobbySide sent, taken;
  };
  // The ceilings are one arrow step past the last value that still allows a step: credits 18999 +
  // 500 = 19499, research 1999 + 100 = 2099, stocks 19 + 1 = 20. So 21 and 255 both become 20, and
  // 20 stays.
  const Case cases[] = {
      {"within the limits", Side(3000, 400, {1, 2, 3, 4, 5}, {true, false, false, true, false}),
       Side(3000, 400, {1, 2, 3, 4, 5}, {true, false, false, true, false})},
      {"above every limit",
       Side(65535, 65535, {255, 21, 200, 20, 99}, {true, true, true, true, true}),
       Side(19499, 2099, {20, 20, 20, 20, 20}, {true, true, true, true, true})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PeerSend(mkdata::LobbyBytes(settings(c.sent)));
    g_MenuNetwork.ReceiveLobbyMessages();
    EXPECT_TRUE(SameSide(SideOf(g_NetGameSettings, 1), c.taken));
    EXPECT_TRUE(SameSide(SideOf(g_NetGameSettings, 0), own));  // the host's side is its own
    // The joiner named Elsewhere.net; the host keeps the level it chose.
    EXPECT_EQ(g_MenuNetwork.m_LevelPath, CString("data\\levels\\Crossroads.net"));
    // The newest line is at index 0.
    ASSERT_FALSE(g_MenuNetwork.m_ShownChat.IsEmpty());
    EXPECT_EQ(g_MenuNetwork.m_ShownChat[0], CString("2hi there"));
  }

  // Refused whole: a header naming the host, another kind, a start, a file or a cut message
  // from the joiner.
  const LevelHeader taken = g_NetGameSettings;
  const int chatLines = g_MenuNetwork.m_ShownChat.GetSize();
  // Each refused message offers a side of ones, far from the ceiling values taken above, so a
  // single field let through would show in the memcmp below.
  mkdata::NetLobbyMessage claimed = settings(Side(1, 1, {1, 1, 1, 1, 1}, {}));
  claimed.sender = 0;
  mkdata::NetLobbyMessage start = settings(Side(1, 1, {1, 1, 1, 1, 1}, {}));
  start.start = true;
  mkdata::NetLobbyMessage file = settings(Side(1, 1, {1, 1, 1, 1, 1}, {}));
  file.withFile = true;
  file.fileName = "data\\levels\\Sent.net";
  file.fileBytes = {1, 2, 3, 4};
  mkdata::Bytes cut = mkdata::LobbyBytes(settings(Side(1, 1, {1, 1, 1, 1, 1}, {})));
  // The message loses its last four bytes, so its end is missing while its beginning is still well
  // formed.
  cut.resize(cut.size() - 4);
  mkdata::Bytes otherKind = mkdata::LobbyBytes(settings(Side(1, 1, {1, 1, 1, 1, 1}, {})));
  // Changes just the low four bits of the first byte, which hold the kind, and leaves the rest of
  // the message as it was.
  otherKind[0] = static_cast<uint8_t>((otherKind[0] & 0xF0) | 1);
  for (const mkdata::Bytes& bad : {mkdata::LobbyBytes(claimed), mkdata::LobbyBytes(start),
                                   mkdata::LobbyBytes(file), cut, otherKind, mkdata::Bytes{0x02}}) {
    PeerSend(bad);
    g_MenuNetwork.ReceiveLobbyMessages();
  }
  EXPECT_EQ(std::memcmp(&g_NetGameSettings, &taken, sizeof taken), 0);
  EXPECT_EQ(g_MenuNetwork.m_ShownChat.GetSize(), chatLines);
  // Still in the lobby, so the joiner's start began no level.
  EXPECT_EQ(g_GameState, kStateNetworkMenu);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(game.dir.path()) / "data" / "levels" /
                                       "Sent.net"));
  // The refused messages are used up and not left waiting for the game.
  EXPECT_TRUE(g_NetInQueue.IsEmpty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetworkScreenTest, JoinerRefusesLevelPathsOutsideTheLevelsFolder) {
  JoinPeerLobby();
  mkdata::NetLobbyMessage good;
  good.sender = 0;
  good.levelPath = "data\\levels\\Duel.net";
  // A valid path is accepted first, so the checks in the loop have a known value that a refused
  // path must leave in place.
  PeerSend(mkdata::LobbyBytes(good));
  g_MenuNetwork.ReceiveLobbyMessages();
  ASSERT_EQ(g_MenuNetwork.m_LevelPath, CString("data\\levels\\Duel.net"));
  // In turn: climbing out of the folder, a subfolder behind a forward slash, a drive path, a wrong
  // extension and another data folder.
  for (const char* path : {"data\\levels\\..\\..\\x.net", "data\\levels\\sub/x.net", "c:\\x.net",
                           "data\\levels\\Duel.edt", "data\\pictures\\x.net"}) {
    SCOPED_TRACE(path);
    mkdata::NetLobbyMessage bad = good;
    bad.levelPath = path;
    // The credits show that a bad path refuses the whole message: they stay at 0 with the path.
    bad.sides[0].credits = 1000;
    PeerSend(mkdata::LobbyBytes(bad));
    g_MenuNetwork.ReceiveLobbyMessages();
    EXPECT_EQ(g_MenuNetwork.m_LevelPath, CString("data\\levels\\Duel.net"));
    EXPECT_EQ(g_NetGameSettings.values[kHeaderCredits], 0);
  }
}

TEST_F(NetworkScreenTest, ArrowsAndSwitchesChangeOnlyTheOwnSide) {
  HostLobbyWithPeer();
  PeerReceiveAll();
  // A reference, so the loop sets the lobby's live settings and sees what the clicks do to them.
  LevelHeader& s = g_NetGameSettings;
  struct Case {
    const char* arrow;
    int index;
    int32_t from, to;
  };
  // Odd arrows raise and even ones lower. A raise is allowed while the value is under the limit
  // and is not cut back: 18999 is under 19000 and becomes 19499. A lowering stops at 0: 300 - 500
  // gives 0. The joiner's arrows sit 14 further on, so 25 matches 11.
  const Case cases[] = {
      {"network.arrow11", kHeaderCredits, 18500, 19000},
      {"network.arrow11", kHeaderCredits, 19000, 19000},  // at the limit
      {"network.arrow11", kHeaderCredits, 18999, 19499},  // just below it: one more step
      {"network.arrow10", kHeaderCredits, 300, 0},        // never below 0
      {"network.arrow10", kHeaderCredits, 0, 0},
      {"network.arrow13", kHeaderResearch, 1900, 2000},
      {"network.arrow1", kHeaderFighterStock, 19, 20},
      {"network.arrow1", kHeaderFighterStock, 20, 20},
      {"network.arrow8", kHeaderMeteorStock, 1, 0},
      {"network.arrow25", kHeaderCredits + 1, 500, 500},  // the joiner's arrow: inactive here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
    s.values[c.index] = c.from;
    ASSERT_TRUE(Tap(c.arrow));
    EXPECT_EQ(s.values[c.index], c.to);
  }
  ASSERT_TRUE(Tap("network.switch2"));
  EXPECT_EQ(s.Bytes()[kHeaderSwitchBytes + 2], 1);
  ASSERT_TRUE(Tap("network.switch2"));
  EXPECT_EQ(s.Bytes()[kHeaderSwitchBytes + 2], 0);
  // Switches 0 to 4 are side 0's and 5 to 9 side 1's, so switch 7 is the joiner's item 2 and must
  // not react at the host.
  ASSERT_TRUE(Tap("network.switch7"));
  EXPECT_EQ(s.Bytes()[kHeaderSwitchBytes + kHeaderSwitchBytesPerSide + 2], 0);
}

TEST_F(NetworkScreenTest, HostedLobbyStartsTheLevelOnBothSidesWithTheSameSettings) {
  HostLobbyWithPeer();
  // The peer's arrival sent the first level's file.
  std::vector<std::vector<uint8_t>> got = PeerReceiveAll();
  ASSERT_FALSE(got.empty());
  mkdata::NetLobbyMessage first;
  first.withFile = true;
  first.fileName = "data\\levels\\Crossroads.net";
  const std::string crossroads = LevelBytes("Crossroads.net");
  first.fileBytes.assign(crossroads.begin(), crossroads.end());
  first.sides[0] = SideOf(g_NetGameSettings, 0);
  first.levelPath = first.fileName;
  EXPECT_EQ(got[0], mkdata::LobbyBytes(first));

  // The host picks Duel, raises its credits and switches a sentry item on; the joiner sends
  // its settings and a line; the host types one.
  ASSERT_TRUE(Tap("network.level1"));
  EXPECT_EQ(g_MenuNetwork.m_LevelPath, CString("data\\levels\\Duel.net"));
  EXPECT_EQ(g_MenuNetwork.m_LevelNumber, 23);
  // Read after the level is picked, so that the check below measures the one arrow step of 500.
  const int32_t credits = g_NetGameSettings.values[kHeaderCredits];
  ASSERT_TRUE(Tap("network.arrow11"));
  ASSERT_TRUE(Tap("network.switch0"));
  mkdata::NetLobbyMessage joiner;
  joiner.sender = 1;
  joiner.sides[1] = Side(4000, 600, {1, 0, 2, 0, 3}, {false, true, true, false, false});
  joiner.chat = {"2ready"};
  PeerSend(mkdata::LobbyBytes(joiner));
  // The joiner's message is taken in here, before the host types, which puts "2ready" below "1go"
  // in the chat.
  ASSERT_TRUE(Exchange());
  // The carriage return ends the line and hands it to the chat.
  for (const char c : std::string("go\r")) game.input.CharAt(game.FrameNumber(), c);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_NetGameSettings.values[kHeaderCredits], credits + 500);
  EXPECT_TRUE(SameSide(SideOf(g_NetGameSettings, 1), joiner.sides[1]));
  ASSERT_GE(g_MenuNetwork.m_ShownChat.GetSize(), 3);
  EXPECT_EQ(g_MenuNetwork.m_ShownChat[0], CString("1go"));
  EXPECT_EQ(g_MenuNetwork.m_ShownChat[1], CString("2ready"));

  // The next periodic message carries the host's side and its line.
  PeerReceiveAll();
  ASSERT_TRUE(Exchange());
  // A copy of the lobby's settings from before the start, used to check both the level that begins
  // and the message the joiner gets.
  const LevelHeader settings = g_NetGameSettings;
  mkdata::NetLobbyMessage periodic;
  periodic.sides[0] = SideOf(settings, 0);
  periodic.levelPath = "data\\levels\\Duel.net";
  periodic.chat = {"1go"};
  got = PeerReceiveAll();
  ASSERT_FALSE(got.empty());
  // The first message is the one to compare: the chat line travels once, so a later periodic
  // message would lack it.
  EXPECT_EQ(got[0], mkdata::LobbyBytes(periodic));
  ASSERT_TRUE(Tap("network.start"));
  EXPECT_EQ(g_GameState, kStatePlay);
  EXPECT_EQ(g_NetGame, 1);
  EXPECT_EQ(g_TextEntryActive, 0);
  EXPECT_EQ(g_LevelNumber, 23);
  for (int p = 0; p < 2; ++p) EXPECT_TRUE(SameSide(SideOf(g_LevelHeader, p), SideOf(settings, p)));

  // The joiner's start: both sides as the host holds them, the level path.
  got = PeerReceiveAll();
  ASSERT_FALSE(got.empty());
  mkdata::NetLobbyMessage start;
  start.start = true;
  start.sides[0] = SideOf(settings, 0);
  // The host passes back the joiner's side as it took it, so both machines begin with the same
  // values.
  start.sides[1] = joiner.sides[1];
  start.levelPath = "data\\levels\\Duel.net";
  bool found = false;
  // Other messages may lie before or after the start, so it is searched for among all that
  // arrived.
  for (const auto& m : got) found = found || m == mkdata::LobbyBytes(start);
  EXPECT_TRUE(found);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetworkScreenTest, JoinedLobbyTakesTheHostsLevelAndStartsWithItsSettings) {
  JoinPeerLobby();
  // The joiner may change its own switches, from 5 on, and not the host's.
  EXPECT_TRUE(g_MenuNetwork.m_Switches[0].m_Inactive);
  EXPECT_FALSE(g_MenuNetwork.m_Switches[5].m_Inactive);
  // The host's level arrives under a name this machine lacks.
  const std::string duel = LevelBytes("Duel.net");
  mkdata::NetLobbyMessage file;
  file.withFile = true;
  file.fileName = "data\\levels\\Sent Duel.net";
  file.fileBytes.assign(duel.begin(), duel.end());
  file.levelPath = file.fileName;
  PeerSend(mkdata::LobbyBytes(file));
  ASSERT_TRUE(Exchange());
  // The received file is on disk byte for byte, under the name the host gave it.
  EXPECT_EQ(LevelBytes("Sent Duel.net"), duel);
  EXPECT_EQ(g_MenuNetwork.m_LevelPath, CString("data\\levels\\Sent Duel.net"));
  EXPECT_EQ(g_MenuNetwork.m_LevelNumber, 23);

  // The joiner sets its side; its periodic message carries it.
  g_NetGameSettings.values[kHeaderResearch + 1] = 0;
  // One step of research, from 0 to 100.
  ASSERT_TRUE(Tap("network.arrow27"));
  // Messages sent before the click still carry the old research value and have to go first.
  PeerReceiveAll();
  ASSERT_TRUE(Exchange());
  std::vector<std::vector<uint8_t>> got = PeerReceiveAll();
  ASSERT_FALSE(got.empty());
  mkdata::NetLobbyMessage mine;
  mine.sender = 1;
  mine.sides[1] = SideOf(g_NetGameSettings, 1);
  mine.levelPath = "data\\levels\\Sent Duel.net";
  EXPECT_EQ(got.back(), mkdata::LobbyBytes(mine));
  EXPECT_EQ(mine.sides[1].research, 100u);

  // The host starts: both sides as it sends them, then its first game message waits for play.
  mkdata::NetLobbyMessage start;
  start.start = true;
  start.sides[0] = Side(7000, 200, {2, 2, 2, 2, 2}, {true, true, false, false, true});
  start.sides[1] = mine.sides[1];
  start.levelPath = "data\\levels\\Sent Duel.net";
  PeerSend(mkdata::LobbyBytes(start));
  // Sent right behind the start, so both messages are waiting when the lobby reads.
  PeerSend(mkdata::TextBytes(0, "1after the start"));
  // One call meets both messages. It must stop after the start and leave the text in g_NetInQueue,
  // where the level picks it up; reading on would lose it to the lobby.
  g_MenuNetwork.ReceiveLobbyMessages();
  EXPECT_EQ(g_GameState, kStatePlay);
  EXPECT_EQ(g_NetGame, 1);
  EXPECT_EQ(g_LevelNumber, 23);
  for (int p = 0; p < 2; ++p) EXPECT_TRUE(SameSide(SideOf(g_LevelHeader, p), start.sides[p]));
  EXPECT_EQ(g_NetInQueue.GetSize(), 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetworkScreenTest, PeerLeavingKeepsTheHostAndSendsTheJoinerBack) {
  for (const bool host : {true, false}) {
    SCOPED_TRACE(host ? "host" : "joiner");
    if (host)
      HostLobbyWithPeer();
    else
      JoinPeerLobby();
    peer->Close();
    peer->Release();
    // Cleared so that TearDown does not release it again and the next round can make its own.
    peer = nullptr;
    ASSERT_TRUE(Frame(2));
    if (host) {
      EXPECT_EQ(g_GameState, kStateNetworkMenu);
      EXPECT_EQ(g_MenuNetwork.m_PeerPresent, 0);
      ASSERT_FALSE(g_MenuNetwork.m_ShownChat.IsEmpty());
      EXPECT_EQ(g_MenuNetwork.m_ShownChat[0], CString("2Green player has left the game"));
      // The host stays in its lobby, so it leaves by hand; the joiner is already on its way to the
      // main menu. Both rounds meet in the same state below.
      Press(platform::DIK_ESCAPE);
      ASSERT_TRUE(Frame());
    }
    EXPECT_EQ(g_GameState, kStateMainMenu);
    ASSERT_TRUE(Frame());
  }
}

}  // namespace
