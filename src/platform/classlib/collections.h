// The growable arrays of the class library: append, insert, order-keeping removal.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classlib/cstring.h"

namespace platform {

template <typename T>
class CArray {
 public:
  int GetSize() const { return static_cast<int>(v_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return v_.empty(); }
  void SetSize(int n) { v_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  // Appends and returns the new element's index.
  int Add(const T& x) {
    v_.push_back(x);
    return GetSize() - 1;
  }
  void InsertAt(int i, const T& x, int count = 1) {
    v_.insert(v_.begin() + i, static_cast<size_t>(count), x);
  }
  // Removes count elements at i; the rest keep their order.
  void RemoveAt(int i, int count = 1) { v_.erase(v_.begin() + i, v_.begin() + i + count); }
  void RemoveAll() { v_.clear(); }
  const T& GetAt(int i) const { return v_[static_cast<size_t>(i)]; }
  void SetAt(int i, const T& x) { v_[static_cast<size_t>(i)] = x; }
  // Sets element i, growing the array when i is past its end.
  void SetAtGrow(int i, const T& x) {
    if (i >= GetSize()) SetSize(i + 1);
    v_[static_cast<size_t>(i)] = x;
  }
  T& ElementAt(int i) { return v_[static_cast<size_t>(i)]; }
  T& operator[](int i) { return v_[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return v_[static_cast<size_t>(i)]; }
  T* GetData() { return v_.data(); }
  const T* GetData() const { return v_.data(); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::vector<T> v_;
};

using CPtrArray = CArray<void*>;
using CDWordArray = CArray<uint32_t>;
using CByteArray = CArray<uint8_t>;
using CWordArray = CArray<uint16_t>;
using CStringArray = CArray<CString>;

}  // namespace platform

using platform::CArray;
using platform::CByteArray;
using platform::CDWordArray;
using platform::CPtrArray;
using platform::CStringArray;
using platform::CWordArray;
