#include "platform/classlib/object.h"

namespace platform {

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF};

// The base class has no fields of its own.
void CObject::Serialize(CArchive&) {}

}  // namespace platform
