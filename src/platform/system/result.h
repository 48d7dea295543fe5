// Result codes of the platform's display, input, sound and session services. They carry the
// numeric values of the original interfaces, so the game's error tables name them unchanged.
#pragma once

#include <cstdint>

namespace platform {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

}  // namespace platform

using platform::HRESULT;
