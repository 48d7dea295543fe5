/*
 * Pins down the bit stream that carries network messages, first in memory and then through the
 * session hub. Values enter with PutBits at the write position and leave with GetBits at the read
 * position, low bit first, so a test must read fields in the order and widths it wrote them.
 * Header fields have fixed places and can be set after the body has begun, while StartRead moves
 * the read position to where the kind's body starts. Going past the end sets an overrun flag that
 * Send respects. The later tests use the fixture's peer to check sizes, failures and level files,
 * with file access inside the temporary folder.
 */
#include "net/net_message.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "net/net_fixture.h"

namespace {

using net_test::NetFixture;

// Copies from the start of the payload whatever the two positions are; count must stay within the
// payload, as nothing here checks it.
std::vector<uint8_t> Bytes(const CNetMessage& m, int count) {
  return std::vector<uint8_t>(m.m_Payload, m.m_Payload + count);
}

TEST(NetMessageBits, RoundTripsEveryWidthAtEveryAlignment) {
  for (int width = 1; width <= 32; ++width) {
    for (int offset = 0; offset < 8; ++offset) {
      CNetMessage m;
      // The prefix pushes the values off the byte boundary, so wide ones straddle up to five
      // bytes. At offset 0 it writes nothing.
      m.PutBits(0x5A, offset);
      // Width 32 has its own case because shifting a 32-bit one by 32 is undefined in C++.
      const uint32_t all = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
      const uint32_t values[] = {0, all, 0x9E3779B9u & all, 1u << (width - 1)};
      for (uint32_t v : values) m.PutBits(v, width);
      // A closing 1 bit shows that the last value neither spilled over nor left the positions out
      // of step.
      m.PutBits(1, 1);
      // Only the low bits of the prefix were kept: at offset 3, 0x5A & 7 gives 2.
      EXPECT_EQ(m.GetBits(offset), 0x5Au & ((1u << offset) - 1));
      for (uint32_t v : values) EXPECT_EQ(m.GetBits(width), v) << width << " at " << offset;
      EXPECT_EQ(m.GetBits(1), 1u);
      EXPECT_FALSE(m.Overrun());
    }
  }
}

TEST(NetMessageBits, WidthCutsValuesAndZeroWidthDoesNothing) {
  CNetMessage m;
  // 300 needs nine bits, so eight keep 300 - 256 = 44. In six bits 60 fits, but 64 loses its only
  // set bit and reads as 0. The positions advance by 8 + 6 + 6 = 20.
  m.PutBits(300, 8);
  m.PutBits(60, 6);
  m.PutBits(64, 6);
  m.PutBits(0xFFFFFFFF, 0);
  EXPECT_EQ(m.m_WritePos, 20);
  EXPECT_EQ(m.GetBits(0), 0u);
  EXPECT_EQ(m.m_ReadPos, 0);
  EXPECT_EQ(m.GetBits(8), 44u);
  EXPECT_EQ(m.GetBits(6), 60u);
  EXPECT_EQ(m.GetBits(6), 0u);
  // Bits clear as well as set: a 0 written over ones reads back as 0.
  m.m_WritePos = 0;
  m.PutBits(0, 8);
  // The read position stood at 20, beyond the rewound write position of 8, so it has to go back
  // too.
  m.m_ReadPos = 0;
  EXPECT_EQ(m.GetBits(8), 0u);
}

TEST(NetMessageBits, PayloadStartsZeroedAndReadsStopAtTheEnd) {
  CNetMessage m;
  for (uint8_t b : m.m_Payload) ASSERT_EQ(b, 0);
  m.PutBits(0x7, 3);
  // A read that is too long still returns the bits it found, in the low end, and stops at the
  // write position instead of moving on by the full width.
  EXPECT_EQ(m.GetBits(5), 0x7u);  // only the three written bits are there
  EXPECT_TRUE(m.Overrun());
  EXPECT_EQ(m.m_ReadPos, 3);
  EXPECT_EQ(m.GetBits(32), 0u);
}

TEST(NetMessageBits, WritesPastThePayloadAreRefused) {
  CNetMessage m;
  // Four free bits remain. Filling them exactly is no overrun; the next bit is refused and leaves
  // the position where it was. Low bits go first, so the last four bits are the high half of the
  // last byte: 0xF0.
  m.m_WritePos = kNetPayloadBits - 4;
  m.PutBits(0xF, 4);
  EXPECT_FALSE(m.Overrun());
  m.PutBits(1, 1);
  EXPECT_TRUE(m.Overrun());
  EXPECT_EQ(m.m_WritePos, kNetPayloadBits);
  EXPECT_EQ(m.m_Payload[kNetPayloadBytes - 1], 0xF0);
}

TEST(NetMessageHeader, FieldsLandInTheirBitRanges) {
  CNetMessage m;
  // The largest values expose a field that is too narrow or overlaps its neighbour: 262143 is
  // eighteen 1 bits, 4095 twelve, 511 nine and 63 six.
  m.BeginSnapshot(CGameTime{262143, 59});
  m.SetHeaderField(kNetFieldSender, 0);
  m.PutBits(0xABC, 12);
  // The counts are set after the body has begun, as they are known only once the entries are
  // written. The body starts at bit 67, so its 12 bits end at 79.
  m.SetHeaderField(kNetFieldUnitCount, 4095);
  m.SetHeaderField(kNetFieldBuildingCount, 511);
  m.SetHeaderField(kNetFieldBulletCount, 3);
  m.SetHeaderField(kNetFieldAirCount, 63);
  m.SetHeaderField(99, 0xFFFF);  // unknown: nothing
  EXPECT_EQ(m.m_WritePos, 79);   // the header writes kept the body's position
  EXPECT_EQ(m.GetHeaderField(kNetFieldKind), 0u);
  EXPECT_EQ(m.GetHeaderField(kNetFieldSeconds), 262143u);
  EXPECT_EQ(m.GetHeaderField(kNetFieldTick), 59u);
  EXPECT_EQ(m.GetHeaderField(kNetFieldUnitCount), 4095u);
  EXPECT_EQ(m.GetHeaderField(kNetFieldBuildingCount), 511u);
  EXPECT_EQ(m.GetHeaderField(kNetFieldBulletCount), 3u);
  EXPECT_EQ(m.GetHeaderField(kNetFieldAirCount), 63u);
  EXPECT_EQ(m.GetHeaderField(99), 0u);
  EXPECT_EQ(m.m_ReadPos, 0);
  m.StartRead();
  EXPECT_EQ(m.m_ReadPos, 67);
  // The body value is intact although header fields were written after it.
  EXPECT_EQ(m.GetBits(12), 0xABCu);
  // Bit 7 onwards is the seconds field: its low bit is stream bit 7, byte 0's top bit.
  EXPECT_EQ(m.m_Payload[0] & 0x80, 0x80);
}

TEST(NetMessageHeader, EachKindStartsItsBody) {
  // The begin methods are held as member pointers so that one loop can run them all; body is the
  // bit where the first body value goes.
  struct Case {
    void (CNetMessage::*begin)();
    int kind;
    int body;
  };
  const Case cases[] = {
      {&CNetMessage::BeginOrders, kNetOrders, 7},     {&CNetMessage::BeginLobby, kNetLobby, 7},
      {&CNetMessage::BeginText, kNetText, 8},         {&CNetMessage::BeginPause, kNetPause, 8},
      {&CNetMessage::BeginHostWait, kNetHostWait, 8},
  };
  for (const Case& c : cases) {
    CNetMessage m;
    (m.*c.begin)();
    m.SetHeaderField(kNetFieldSender, 1);
    m.PutBits(1, 1);
    EXPECT_EQ(m.m_WritePos, c.body + 1);
    EXPECT_EQ(m.GetHeaderField(kNetFieldKind), static_cast<uint32_t>(c.kind));
    EXPECT_EQ(m.GetHeaderField(kNetFieldSender), 1u);
    m.StartRead();
    EXPECT_EQ(m.m_ReadPos, c.body);
  }
  // Kind 9 has no body start, so StartRead must leave the read position alone. It starts at 5, a
  // value that no body start in the table has, so any move would show.
  CNetMessage odd;
  odd.SetHeaderField(kNetFieldKind, 9);
  odd.m_WritePos = 16;
  odd.m_ReadPos = 5;
  odd.StartRead();
  EXPECT_EQ(odd.m_ReadPos, 5);
}

// An orders message holding one rally order: kind 1, sender 1, no placements, one rally
// entry (x 7 bits, y 7 bits, id 32 bits), then the eight empty lists: 64 bits, 9 bytes.
TEST(NetMessageGolden, RallyOrderMessage) {
  CNetMessage m;
  m.BeginOrders();
  m.SetHeaderField(kNetFieldSender, 1);
  // Each list is a chain of 1 bits, one before each entry, closed by a 0 bit; an empty list is
  // just the 0.
  m.PutBits(0, 1);
  m.PutBits(1, 1);
  m.PutBits(5, 7);
  m.PutBits(100, 7);
  m.PutBits(0x00A10C07, 32);
  m.PutBits(0, 1);
  for (int list = 0; list < 8; ++list) m.PutBits(0, 1);
  // Byte 1 is the entry bit plus 5 shifted by one, 0x0B. Byte 2 is 100 (0x64) with the id's lowest
  // bit on top, 0xE4. The rest of the id, 0x00A10C07 >> 1 = 0x00508603, follows as 03 86 50 00.
  // The ninth byte holds no written bits, but the send size of position / 8 + 1 includes it.
  ASSERT_EQ(m.m_WritePos, 64);
  // bits 0-3 kind 1, 4-6 sender 1, 7 no placement, 8 entry, 9-15 x 5, 16-22 y 100,
  // 23-54 the id, 55-63 nine 0 bits.
  const std::vector<uint8_t> golden = {0x11, 0x0B, 0xE4, 0x03, 0x86, 0x50, 0x00, 0x00, 0x00};
  EXPECT_EQ(Bytes(m, 9), golden);
}

TEST(NetMessageStrings, RoundTripAndBounds) {
  CNetMessage m;
  m.BeginText();
  // An empty string still takes its closing zero byte, without which the next string would be read
  // in its place.
  m.PutString("");
  m.PutString("1hello");
  m.StartRead();
  EXPECT_EQ(m.GetString(), "");
  EXPECT_EQ(m.GetString(), "1hello");
  EXPECT_FALSE(m.Overrun());
  // A string cut off by the end of the message stops there.
  CNetMessage cut;
  // No closing zero is written, so GetString can stop only at the write position, keeping the
  // characters it has and flagging the overrun.
  cut.PutBits('a', 8);
  cut.PutBits('b', 8);
  EXPECT_EQ(cut.GetString(), "ab");
  EXPECT_TRUE(cut.Overrun());
}

TEST(NetMessageCopy, CopiesWrittenBytesPositionsAndTime) {
  CNetMessage a;
  a.BeginPause();
  a.PutBits(1, 1);
  a.m_Seconds = 12;
  a.m_Tick = 34;
  a.m_ReadPos = 8;
  CNetMessage b;
  // A leftover byte far past the nine bits of the source must not survive the copy.
  b.m_Payload[100] = 0xEE;
  b.CopyFrom(a);
  EXPECT_EQ(b.m_WritePos, 9);
  EXPECT_EQ(b.m_ReadPos, 8);
  EXPECT_EQ(b.m_Seconds, 12);
  EXPECT_EQ(b.m_Tick, 34);
  EXPECT_EQ(b.m_Payload[100], 0);
  EXPECT_EQ(b.GetBits(1), 1u);
}

// Sending and receiving through the session layer, with the test's own session as the peer.
class NetMessageSendTest : public NetFixture {};

TEST_F(NetMessageSendTest, SendsWritePositionOverEightPlusOneBytes) {
  ASSERT_TRUE(HostWithPeer());
  CNetMessage m;
  m.BeginText();
  EXPECT_TRUE(m.Send());
  EXPECT_EQ(PeerReceive().size(), 2u);  // write position 8: 2 bytes
  m.PutBits(0, 32);
  m.PutBits(0, 27);  // 67 bits
  EXPECT_TRUE(m.Send());
  EXPECT_EQ(PeerReceive().size(), 9u);
  // The size formula would give one byte more than the payload holds here, so Send has to cap it.
  m.m_WritePos = kNetPayloadBits;  // every bit used: still 20,000 bytes
  EXPECT_TRUE(m.Send());
  EXPECT_EQ(PeerReceive().size(), 20000u);
  EXPECT_EQ(g_NetPacketCounter, 3);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetMessageSendTest, OverrunMessageIsNotSent) {
  ASSERT_TRUE(HostWithPeer());
  CNetMessage m;
  m.m_WritePos = kNetPayloadBits;
  // The refused bit sets the overrun flag, and Send then returns false without a message box,
  // unlike a failure of the session layer.
  m.PutBits(1, 1);
  EXPECT_FALSE(m.Send());
  EXPECT_TRUE(PeerReceive().empty());
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetMessageSendTest, WithoutInterfaceNothingHappens) {
  CNetMessage m;
  m.BeginText();
  EXPECT_FALSE(m.Send());
  EXPECT_EQ(m.Receive(), kNetReceiveNone);
}

TEST_F(NetMessageSendTest, SendFailureShowsTheBox) {
  ASSERT_TRUE(HostWithPeer());
  hub.FailCall("Send", platform::DPERR_BUSY, 1);
  CNetMessage m;
  m.BeginText();
  EXPECT_FALSE(m.Send());
  ASSERT_EQ(sys.boxes.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the text and leaves its end open.
  EXPECT_EQ(sys.boxes[0].text.rfind("DirectPlay: Can't send a net-message\n\nDPERR_BUSY", 0), 0u);
}

TEST_F(NetMessageSendTest, ReceiveBoundsReadsByTheReceivedBytes) {
  ASSERT_TRUE(HostWithPeer());
  // A snapshot cut to 3 bytes: its header's later fields lie past the end.
  PeerSend({0x00, 0x80, 0x01});
  CNetMessage m;
  ASSERT_EQ(ReceiveGameMessage(m), kNetReceiveGame);
  EXPECT_EQ(m.ReceivedBytes(), 3);
  // The write position becomes (3 + 1) * 8 = 32, matching the sender's size formula, but reads are
  // bounded by the 24 bits that arrived.
  EXPECT_EQ(m.m_WritePos, 32);
  // The header's sender bits are 0, so player 1 comes from the session layer's sender id.
  EXPECT_EQ(m.SenderPlayer(), 1);
  EXPECT_TRUE(m.Overrun());  // the seconds (bits 7-24) and the tick lie past the end
  // Of the 18 bits of the seconds, 17 arrived: 0x018000 >> 7 = 0x300. The missing top bit reads as
  // 0.
  EXPECT_EQ(m.m_Seconds, 0x300);
  EXPECT_EQ(m.m_Tick, 0);
  // The flag stays set until cleared, so it has to go before the next reads can be judged.
  m.ClearOverrun();
  m.m_ReadPos = 8;
  EXPECT_EQ(m.GetBits(16), 0x0180u);
  EXPECT_FALSE(m.Overrun());
  EXPECT_EQ(m.GetBits(1), 0u);
  EXPECT_TRUE(m.Overrun());
}

TEST_F(NetMessageSendTest, LargestMessageArrivesAndLargerOnesNeverDo) {
  ASSERT_TRUE(HostWithPeer());
  std::vector<uint8_t> big(20000, 0x13);
  PeerSend(big);
  CNetMessage m;
  ASSERT_EQ(ReceiveGameMessage(m), kNetReceiveGame);
  // (20000 + 1) * 8 lies beyond the payload's own bits, so CopyFrom cannot take the write position
  // as the number of bytes to copy.
  EXPECT_EQ(m.m_WritePos, 160008);
  EXPECT_EQ(m.ReceivedBytes(), 20000);
  CNetMessage copy;
  copy.CopyFrom(m);
  EXPECT_EQ(copy.m_Payload[19999], 0x13);
  // The peer's service refuses a larger one; a raw frame of that size is dropped on arrival.
  big.push_back(0);
  EXPECT_EQ(peer->Send(platform::kJoinerPlayerId, 0, 0, big.data(), 20001),
            platform::DPERR_SENDTOOBIG);
  std::vector<uint8_t> frame = {0};
  frame.insert(frame.end(), big.begin(), big.end());
  hub.Inject(g_DirectPlay, frame);
  EXPECT_EQ(m.Receive(), kNetReceiveNone);
}

TEST_F(NetMessageSendTest, SystemMessageKeepsPositions) {
  ASSERT_TRUE(HostWithPeer());
  // Closing before the first receive queues both system messages, the player's arrival and its
  // departure, in that order.
  peer->Close();
  CNetMessage m;
  m.m_ReadPos = 3;
  ASSERT_EQ(m.Receive(), kNetReceiveSystem);  // the peer's player was created
  EXPECT_EQ(m.m_Payload[0], platform::DPSYS_CREATEPLAYERORGROUP);
  ASSERT_EQ(m.Receive(), kNetReceiveSystem);
  EXPECT_EQ(m.m_ReadPos, 3);
  EXPECT_EQ(m.m_Payload[0], platform::DPSYS_DESTROYPLAYERORGROUP);
  EXPECT_EQ(m.SenderPlayer(), -1);
}

TEST_F(NetMessageSendTest, PacketDumpsOnlyWhenTheSettingNamesAFolder) {
  ASSERT_TRUE(JoinPeerHost());
  CNetMessage m;
  m.BeginOrders();
  EXPECT_TRUE(m.Send());
  for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find("packet"), std::string::npos);
  std::filesystem::create_directories("dumps");
  g_NetPacketDumpFolder = "dumps";
  EXPECT_TRUE(m.Send());
  // The file takes the packet counter before this send raises it, padded to four places. The first
  // send had already counted, though it wrote no file.
  EXPECT_TRUE(std::filesystem::exists("dumps/packet   1.pck"));
  // Orders without a body end at bit 7, and 7 / 8 + 1 is one byte.
  EXPECT_EQ(std::filesystem::file_size("dumps/packet   1.pck"), 1u);
}

// Files inside messages.
class NetMessageFileTest : public NetFixture {};

TEST_F(NetMessageFileTest, LevelFileTravelsAndIsWrittenOnce) {
  WriteText("data/levels/Duel.net", "LEVEL-BYTES");
  CNetMessage m;
  m.BeginLobby();
  m.PutFile("data\\levels\\Duel.net");
  // With the local file gone, GetFile has to create it from the bytes in the message.
  std::filesystem::remove("data/levels/Duel.net");
  m.StartRead();
  EXPECT_EQ(m.GetFile(), "data\\levels\\Duel.net");
  EXPECT_EQ(ReadText("data/levels/Duel.net"), "LEVEL-BYTES");
  EXPECT_FALSE(std::filesystem::exists("data/levels/Duel.net.part"));

  // The same name again keeps the local file and reads nothing after the size.
  WriteText("data/levels/Duel.net", "MINE");
  m.m_ReadPos = 7;
  EXPECT_EQ(m.GetFile(), "data\\levels\\Duel.net");
  // The name is 20 characters and a closing zero, 21 bytes, followed by the 32-bit size. The 11
  // content bytes stay unread, so a caller cannot go on reading after the file as if they had been
  // skipped.
  EXPECT_EQ(m.m_ReadPos, 7 + 8 * 21 + 32);
  EXPECT_EQ(ReadText("data/levels/Duel.net"), "MINE");
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetMessageFileTest, RefusedNamesAndShortFilesWriteNothing) {
  const char* names[] = {
      "data\\levels\\..\\Korvanth.cfg",
      "data\\levels\\a\\b.net",
      "data\\levels\\x/y.net",
      "data\\levels\\c:.net",
      "data\\other\\Duel.net",
      "data\\levels\\Duel.map",
      "data\\levels\\.net",
      "data\\levels\\a\tb.net",
      "data\\levels\\a..net",
  };
  for (const char* name : names) {
    CNetMessage m;
    m.BeginLobby();
    // The message is complete apart from its name, with a size of 3 and three bytes, so only the
    // name can be the reason for the refusal.
    m.PutString(name);
    m.PutBits(3, 32);
    m.PutBits('x', 8);
    m.PutBits('y', 8);
    m.PutBits('z', 8);
    m.StartRead();
    EXPECT_EQ(m.GetFile(), "") << name;
  }
  // A size beyond the bytes that arrived.
  CNetMessage cut;
  cut.BeginLobby();
  cut.PutString("data\\levels\\Cut.net");
  // The size claims 1000 bytes and one follows; GetFile returns an empty name, and the empty
  // folder shows that no partial file stays behind.
  cut.PutBits(1000, 32);
  cut.PutBits('x', 8);
  cut.StartRead();
  EXPECT_EQ(cut.GetFile(), "");
  EXPECT_TRUE(std::filesystem::is_empty("data/levels"));
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(NetMessageFileTest, UnopenableOrOversizedFileGoesWithSizeZero) {
  CNetMessage m;
  m.BeginLobby();
  m.PutFile("data\\levels\\Missing.net");
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_EQ(sys.boxes[0].text, "Korvanth: Cannot open file 'data\\levels\\Missing.net'");
  m.StartRead();
  EXPECT_EQ(m.GetString(), "data\\levels\\Missing.net");
  EXPECT_EQ(m.GetBits(32), 0u);
  // Nothing follows a size of 0, so the reader ends exactly where the writer did.
  EXPECT_EQ(m.m_ReadPos, m.m_WritePos);

  // The content alone would fill the payload, leaving no room for the header, name and size.
  // PutFile must find this out before writing the size, or the message would overrun and could not
  // be sent.
  WriteText("data/levels/Huge.net", std::string(20000, 'h'));
  CNetMessage big;
  big.BeginLobby();
  big.PutFile("data\\levels\\Huge.net");
  EXPECT_FALSE(big.Overrun());
  big.StartRead();
  big.GetString();
  EXPECT_EQ(big.GetBits(32), 0u);
}

}  // namespace
