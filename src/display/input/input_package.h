// One player's input of one frame: a bit buffer of key records and one mouse record.
//
// Bit i is bit (i mod 8) of byte i / 8, least significant first. Bits 0-15 are reserved;
// writers start at bit 16. A key record is 11 bits: 0, 1, the down bit, the 8-bit key code
// (most significant first). The mouse record is 36 bits: 1, 0, left, right, dx and dy as
// 16-bit two's complement values, most significant first.
#pragma once

#include <cstdint>

#include "platform/classlib/object.h"

class CInputPackage : public CObject {
 public:
  static constexpr int kBytes = 1000;
  static constexpr int kHeaderBits = 16;

  CInputPackage() = default;
  ~CInputPackage() override = default;

  // No bound check: a full package holds 16 + 16 x 11 + 36 bits, far inside the buffer.
  void WriteBit(int value);
  int ReadBit();
  void SetBit(int index, int value);
  int TestBit(int index) const;
  // kind 1: pressed, 3: released.
  void WriteKey(int code, int kind);
  // False at the end of the data or when the next record is not a key record (the read
  // position is then where it was).
  bool ReadKey(int* code, int* kind);
  // The low 16 bits of dx and dy are written.
  void WriteMouse(int dx, int dy, uint8_t left, uint8_t right);
  // All outputs 0 first; false at the end of the data or when the next record is not a mouse
  // record.
  bool ReadMouse(int* dx, int* dy, uint8_t* left, uint8_t* right);
  void CopyFrom(const CInputPackage& other);
  // Bytes holding data: (write position - 1) / 8 + 1.
  int ByteLength() const;

  uint8_t m_Bits[kBytes] = {};
  int m_ReadPos = 0;
  int m_WritePos = 0;
};

extern CInputPackage g_InputPackages[3];
extern CInputPackage g_LocalInputPackage;
extern CInputPackage g_MenuInputPackage;
