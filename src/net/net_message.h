// One network message: a payload of at most 20,000 bytes written and read as a stream of bits,
// least significant bit first (stream bit b is bit b % 8 of byte b / 8), with a header of fixed
// bit fields at its front. Writers and readers use the same widths in the same order; nothing
// in the stream says how wide a field is.
//
// Reads never pass the message's end: the received bytes for a received message, the write
// position for one written here. A read past it gives 0 bits and sets the overrun flag, which
// the reader tests before it uses what it read; a write past the payload sets it too and
// writes nothing.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"
#include "platform/session/session.h"

enum NetMessageKind {
  kNetSnapshot = 0,  // host to client
  kNetOrders = 1,    // client to host
  kNetLobby = 2,
  kNetText = 3,
  kNetPause = 4,
  kNetHostWait = 5,
};

// Header fields: stream bits and widths.
enum NetHeaderField {
  kNetFieldKind = 0,           // bits 0-3
  kNetFieldSeconds = 1,        // bits 7-24, snapshot only
  kNetFieldTick = 2,           // bits 25-30, snapshot only
  kNetFieldUnitCount = 3,      // bits 31-42, snapshot only
  kNetFieldBuildingCount = 4,  // bits 43-51, snapshot only
  kNetFieldBulletCount = 5,    // bits 52-60, snapshot only
  kNetFieldAirCount = 6,       // bits 61-66, snapshot only
  kNetFieldSender = 7,         // bits 4-6: the writing machine's g_LocalPlayer
};

constexpr int kNetPayloadBytes = 20000;
constexpr int kNetPayloadBits = kNetPayloadBytes * 8;
// Where the body of each kind starts.
constexpr int kNetSnapshotBody = 67;
constexpr int kNetOrdersBody = 7;
constexpr int kNetControlBody = 8;  // text, pause and host-wait (bit 7 unused)

// What CNetMessage::Receive returns.
enum NetReceiveResult {
  kNetReceiveNone = 0,      // nothing waiting, or a failure
  kNetReceiveTooLarge = 1,  // a message above 20,000 bytes
  kNetReceiveGame = 2,      // a game message, ready to read
  kNetReceiveSystem = 3,    // a system message; its first 32-bit word is the type
};

class CNetMessage : public CObject {
 public:
  // Both positions and the time fields 0, the payload zeroed.
  CNetMessage();

  // Write position 67, header field 1 the time's seconds, field 2 its tick, kind 0. The
  // caller sets the sender and, after the records, the four counts.
  void BeginSnapshot(const CGameTime& time);
  void BeginOrders();    // write position 7, kind 1
  void BeginLobby();     // write position 7, kind 2
  void BeginText();      // write position 8, kind 3
  void BeginPause();     // write position 8, kind 4
  void BeginHostWait();  // write position 8, kind 5

  // Writes the value's low bits into the field and keeps the write position; an unknown
  // field writes nothing.
  void SetHeaderField(int field, uint32_t value);
  // The field's value; keeps the read position; 0 for an unknown field.
  uint32_t GetHeaderField(int field);
  // Reads the kind and moves the read position to that kind's body; a kind above 5 leaves it.
  void StartRead();

  // Appends the low n bits (n 0..32; 0 writes nothing).
  void PutBits(uint32_t value, int n);
  // The next n bits (0..32) as an unsigned value, no sign extended.
  uint32_t GetBits(int n);
  // The characters, 8 bits each, then a 0 byte.
  void PutString(const CString& text);
  // The characters up to a 0 byte (consumed, not kept); at most 20,000; stops at an overrun.
  CString GetString();

  // The name, the file's size as 32 bits and its bytes. A file that cannot be opened (after
  // its box) or that would not fit in the message goes with size 0 and no bytes.
  void PutFile(const CString& name);
  // Reads a file written by PutFile. Only "data\levels\" followed by a plain name ending in
  // ".net" is taken (no separators, "..", ":" or control characters, at most 64 characters)
  // whose bytes all arrived. An existing file of that name is kept and its name returned
  // without reading the bytes. Otherwise the bytes go to a new temporary file that is renamed
  // to the name, and the name is returned; "" for anything refused or not written (a box only
  // when the file cannot be created). After a file nothing more is read from the message.
  CString GetFile();

  // Sends the written bytes (write position / 8 + 1, at most 20,000) to every player; false
  // without an interface, for a message whose writing overran, and after the box "Can't send
  // a net-message" when the session refuses.
  bool Send();
  // Takes the oldest waiting message (NetReceiveResult). A game message is ready to read at
  // its body, with its sender's time in m_Seconds and m_Tick.
  int Receive();
  // Copies the time fields, the positions, the received length, the sender and the written
  // or received bytes.
  void CopyFrom(const CNetMessage& other);

  // A read passed the end of the message or a write passed the payload.
  bool Overrun() const { return m_Overrun; }
  // Bytes received (-1 for a message written here).
  int ReceivedBytes() const { return m_ReceivedBytes; }
  // The player index of the machine the message came from, taken from the connection it
  // arrived on (the header's sender field is the peer's claim only); -1 when not received.
  int SenderPlayer() const;
  // Drops the overrun flag (a reader that tested it and goes on with a new record).
  void ClearOverrun() { m_Overrun = false; }

  int m_Seconds = 0;
  int m_Tick = 0;
  uint8_t m_Payload[kNetPayloadBytes];
  int m_WritePos = 0;
  int m_ReadPos = 0;

 private:
  // The bit where reading ends.
  int ReadLimit() const;

  int m_ReceivedBytes = -1;
  platform::DPID m_From = 0;
  bool m_Overrun = false;
};

// A level file a peer may name: "data\levels\" and a plain name ending in ".net" (no
// separators, "..", ":" or control characters, at most 64 characters).
bool IsAcceptedLevelPath(const CString& path);

// Sent messages are counted (the dump file names carry the count); never reset.
extern int g_NetPacketCounter;
// A folder (game path) that receives a copy of every message the joining machine sends, for
// debugging; empty (the default) writes nothing.
extern CString g_NetPacketDumpFolder;
