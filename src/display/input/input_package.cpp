/*
 * Packs key and mouse records into a bit array and reads them back through separate write and read
 * positions, both counted in bits. Two tag bits open a record, 0 1 for a key and 1 0 for the
 * mouse, and values follow highest bit first. Readers must take the fields in the order the
 * writers put them.
 */
#include "display/input/input_package.h"

#include <cstring>

#include "app/error_box.h"

void CInputPackage::SetBit(int index, int value) {
  // Bit 10 is byte 1, mask 4.
  const uint8_t mask = static_cast<uint8_t>(1u << (index % 8));
  if (value)
    m_Bits[index / 8] |= mask;
  else
    m_Bits[index / 8] &= static_cast<uint8_t>(~mask);
}

int CInputPackage::TestBit(int index) const {
  return (m_Bits[index / 8] >> (index % 8)) & 1;
}

void CInputPackage::WriteBit(int value) {
  SetBit(m_WritePos++, value);
}

int CInputPackage::ReadBit() {
  return TestBit(m_ReadPos++);
}

void CInputPackage::WriteKey(int code, int kind) {
  if (kind != 1 && kind != 3) {
    // Nothing is written for a kind no caller passes, so the package stays readable.
    ErrorBox("Problem with writting keystroke to message package.");
    return;
  }
  WriteBit(0);
  WriteBit(1);
  WriteBit(kind == 1 ? 1 : 0);
  // Code 30 with kind 1 gives the bits 0 1 1 and then 00011110.
  for (int bit = 7; bit >= 0; --bit) WriteBit((code >> bit) & 1);
}

bool CInputPackage::ReadKey(int* code, int* kind) {
  if (m_ReadPos >= m_WritePos) return false;
  const int tag0 = ReadBit();
  const int tag1 = ReadBit();
  if (tag0 != 0 || tag1 != 1) {
    // The tag is put back, so the other reader can try the same record.
    m_ReadPos -= 2;
    return false;
  }
  *kind = ReadBit() ? 1 : 3;
  int value = 0;
  for (int i = 0; i < 8; ++i) value = (value << 1) | ReadBit();
  *code = value;
  return true;
}

void CInputPackage::WriteMouse(int dx, int dy, uint8_t left, uint8_t right) {
  WriteBit(1);
  WriteBit(0);
  WriteBit(left == 1 ? 1 : 0);
  WriteBit(right == 1 ? 1 : 0);
  // The low 16 bits carry the sign: -2 goes out as 0xFFFE and ReadMouse's int16_t cast restores
  // it.
  for (int bit = 15; bit >= 0; --bit) WriteBit((dx >> bit) & 1);
  for (int bit = 15; bit >= 0; --bit) WriteBit((dy >> bit) & 1);
}

bool CInputPackage::ReadMouse(int* dx, int* dy, uint8_t* left, uint8_t* right) {
  *dx = *dy = 0;
  *left = *right = 0;
  if (m_ReadPos >= m_WritePos) return false;
  const int tag0 = ReadBit();
  const int tag1 = ReadBit();
  if (tag0 != 1 || tag1 != 0) {
    m_ReadPos -= 2;
    return false;
  }
  *left = static_cast<uint8_t>(ReadBit());
  *right = static_cast<uint8_t>(ReadBit());
  int x = 0, y = 0;
  for (int i = 0; i < 16; ++i) x = (x << 1) | ReadBit();
  for (int i = 0; i < 16; ++i) y = (y << 1) | ReadBit();
  *dx = static_cast<int16_t>(static_cast<uint16_t>(x));
  *dy = static_cast<int16_t>(static_cast<uint16_t>(y));
  return true;
}

void CInputPackage::CopyFrom(const CInputPackage& other) {
  m_ReadPos = other.m_ReadPos;
  m_WritePos = other.m_WritePos;
  // ByteLength uses m_WritePos, so the position must be copied first. Bytes past that length keep
  // their old contents.
  const int n = ByteLength();
  if (n > 0) std::memcpy(m_Bits, other.m_Bits, static_cast<size_t>(n));
}

int CInputPackage::ByteLength() const {
  // Rounded down: a package with nothing written has no bytes.
  if (m_WritePos <= 0) return 0;
  // 8 bits give 1 byte, 9 give 2.
  return (m_WritePos - 1) / 8 + 1;
}
