// Base of the game's persistent classes, with a run-time class record.
#pragma once

#include <cstdint>

namespace platform {

class CArchive;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  unsigned m_wSchema;
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  // One function for both directions: writes when the archive is storing, reads when loading.
  virtual void Serialize(CArchive& ar);
  bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass() == c; }

  static const CRuntimeClass classCObject;
};

}  // namespace platform

// Declares and defines the run-time class record of a serialisable class (schema 1).
#define KORVANTH_DECLARE_SERIAL(cls)                                  \
 public:                                                              \
  static const ::platform::CRuntimeClass class##cls;                  \
  const ::platform::CRuntimeClass* GetRuntimeClass() const override { \
    return &class##cls;                                               \
  }
#define KORVANTH_IMPLEMENT_SERIAL(cls, schema) \
  const ::platform::CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), schema};

using platform::CObject;
using platform::CRuntimeClass;
