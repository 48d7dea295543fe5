/*
 * Keeps each device's input state between a feeding side and a reading side. The Feed* calls walk
 * the list of devices and store keys, motion and buttons in those that are acquired;
 * GetDeviceState and GetDeviceData hand that state out and clear what counts as read. A device
 * needs SetDataFormat before Acquire, and its settings can change only while it is not acquired.
 * Both sides run under the system's one recursive mutex, which lets a hook called with it held
 * feed input back in.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cstring>

#include "platform/system/sync.h"

namespace platform {

namespace {
InputSystem* g_input = nullptr;

// Motion is summed in 64 bits, so a long unread stretch saturates at the 32-bit limits instead of
// wrapping to the opposite direction.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

HRESULT DirectInputCreate(uint32_t version, InputSystem** out) {
  *out = nullptr;
  if (!g_input) return DIERR_NOTINITIALIZED;
  if (version > 0x0800) return DIERR_BETADIRECTINPUTVERSION;
  std::lock_guard<std::recursive_mutex> guard(g_input->mutex_);
  const HRESULT hr = g_input->Check("DirectInputCreate", nullptr);
  if (hr != DI_OK) return hr;
  *out = g_input;
  return DI_OK;
}

void SetInputSystem(InputSystem* system) {
  g_input = system;
}

// InputSystem ----------------------------------------------------------------------------------

InputSystem::~InputSystem() {
  if (g_input == this) g_input = nullptr;
  // Devices the game still holds answer every call with an error from now on.
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  for (InputDevice* d : devices_) d->system_ = nullptr;
  devices_.clear();
}

HRESULT InputSystem::CreateDevice(InputDeviceKind kind, InputDevice** out) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  *out = nullptr;
  const HRESULT hr = Check("CreateDevice", nullptr);
  if (hr != DI_OK) return hr;
  auto* device = new InputDevice(this, kind);
  // The list does not own the device: it serves the Feed* calls, and the device lives until its
  // holder calls Release.
  devices_.push_back(device);
  *out = device;
  return DI_OK;
}

HRESULT InputSystem::Check(const char*, const InputDevice*) {
  return DI_OK;
}

void InputSystem::AcquisitionChanged(const InputDevice&, bool) {}

void InputSystem::FeedKey(uint8_t scanCode, bool down) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  for (InputDevice* d : devices_) {
    if (d->kind_ != InputDeviceKind::kKeyboard || !d->acquired_) continue;
    d->keys_[scanCode] = down ? 0x80 : 0;
    if (d->bufferSize_ > 0) {
      // With a buffer size of 16 asked for, 256 events still fit and the 257th is dropped. keys_
      // was already updated, so GetDeviceState stays right even then. A dropped event takes no
      // sequence number.
      if (d->queue_.size() >= std::max<size_t>(d->bufferSize_, kMinKeyboardQueue)) {
        d->overflow_ = true;
      } else {
        d->queue_.push_back(
            DIDEVICEOBJECTDATA{scanCode, down ? 0x80u : 0u, TimeStamp(), d->sequence_++});
      }
    }
    d->Signal();
  }
}

void InputSystem::FeedMouseMotion(int dx, int dy, int wheel) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  for (InputDevice* d : devices_) {
    if (d->kind_ != InputDeviceKind::kMouse || !d->acquired_) continue;
    d->dx_ += dx;
    d->dy_ += dy;
    d->dz_ += wheel;
    d->Signal();
  }
}

void InputSystem::FeedMouseButton(int button, bool down) {
  if (button < 0 || button > 3) return;
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  for (InputDevice* d : devices_) {
    if (d->kind_ != InputDeviceKind::kMouse || !d->acquired_) continue;
    d->buttons_[button] = down;
    // A click between two reads still reads as down once.
    if (down) d->latched_[button] = true;
    d->Signal();
  }
}

void InputSystem::FeedFocus(bool active) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  foreground_ = active;
  if (active) return;
  // A device with no cooperative level set has no background flag either, so it loses its
  // acquisition too. Regaining the focus gives nothing back: the holder must call Acquire again.
  for (InputDevice* d : devices_)
    if (d->acquired_ && (d->coopFlags_ & DISCL_BACKGROUND) == 0) d->LoseAcquisition();
}

// InputDevice ----------------------------------------------------------------------------------

HRESULT InputDevice::Enter(const char* call) {
  // The callers test system_ as well, before they lock, because the mutex they need lives in the
  // system.
  if (!system_) return DIERR_NOTINITIALIZED;
  return system_->Check(call, this);
}

void InputDevice::Signal() {
  if (event_) event_->Set();
}

void InputDevice::LoseAcquisition() {
  acquired_ = false;
  lost_ = true;
  // Releases are not fed to a device that is not acquired, so a key held now would otherwise still
  // read as down after the next Acquire.
  std::memset(keys_, 0, sizeof keys_);
  std::fill(std::begin(buttons_), std::end(buttons_), false);
  // The motion sums are left for the hook, which can ask MotionPending; Acquire zeroes them later.
  system_->AcquisitionChanged(*this, false);
}

HRESULT InputDevice::SetDataFormat(InputDataFormat format) {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("SetDataFormat");
  if (hr != DI_OK) return hr;
  if (acquired_) return DIERR_ACQUIRED;
  // Equal answers mean a match: the mouse format on a keyboard gives true == false and is refused.
  const bool mine = (format == InputDataFormat::kMouse) == (kind_ == InputDeviceKind::kMouse);
  if (!mine) return DIERR_INVALIDPARAM;
  formatSet_ = true;
  return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(WindowHandle window, uint32_t flags) {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("SetCooperativeLevel");
  if (hr != DI_OK) return hr;
  // Exactly one flag of each pair must be set: 0x5 (exclusive, foreground) passes, while 0x3 has
  // both shares and no time and fails.
  const bool oneShare = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
  const bool oneTime = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
  if (!oneShare || !oneTime) return DIERR_INVALIDPARAM;
  if ((flags & DISCL_FOREGROUND) && window == 0) return DIERR_INVALIDPARAM;
  if (acquired_) return DIERR_ACQUIRED;
  coopFlags_ = flags;
  return DI_OK;
}

HRESULT InputDevice::SetEventNotification(Event* event) {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("SetEventNotification");
  if (hr != DI_OK) return hr;
  if (acquired_) return DIERR_ACQUIRED;
  event_ = event;
  return DI_OK;
}

HRESULT InputDevice::SetProperty(uint32_t property, uint32_t how, uint32_t value) {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("SetProperty");
  if (hr != DI_OK) return hr;
  if (property != DIPROP_BUFFERSIZE || how != DIPH_DEVICE) return DIERR_UNSUPPORTED;
  if (acquired_) return DIERR_ACQUIRED;
  bufferSize_ = value;
  return DI_OK;
}

HRESULT InputDevice::Acquire() {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("Acquire");
  if (hr != DI_OK) return hr;
  if (!formatSet_) return DIERR_INVALIDPARAM;
  if (acquired_) return DI_NOEFFECT;
  if ((coopFlags_ & DISCL_BACKGROUND) == 0 && !system_->foreground_) return DIERR_OTHERAPPHASPRIO;
  acquired_ = true;
  lost_ = false;
  // Input collected before is gone: an acquired device starts from a clean state.
  queue_.clear();
  overflow_ = false;
  dx_ = dy_ = dz_ = 0;
  std::fill(std::begin(latched_), std::end(latched_), false);
  // This comes after the sums are zeroed and acquired_ is set, since the hook may feed motion at
  // once: SdlInput can drive the cursor home from here, and that motion would otherwise be ignored
  // or wiped.
  system_->AcquisitionChanged(*this, true);
  return DI_OK;
}

HRESULT InputDevice::Unacquire() {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("Unacquire");
  if (hr != DI_OK) return hr;
  // Giving the device up on purpose cancels a pending loss report: the next read says
  // DIERR_NOTACQUIRED.
  lost_ = false;
  if (!acquired_) return DI_NOEFFECT;
  acquired_ = false;
  system_->AcquisitionChanged(*this, false);
  return DI_OK;
}

HRESULT InputDevice::GetDeviceState(uint32_t size, void* data) {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("GetDeviceState");
  if (hr != DI_OK) return hr;
  if (!data) return DIERR_INVALIDPARAM;
  if (!acquired_) {
    if (!lost_) return DIERR_NOTACQUIRED;
    lost_ = false;
    return DIERR_INPUTLOST;
  }
  if (kind_ == InputDeviceKind::kKeyboard) {
    if (size != sizeof keys_) return DIERR_INVALIDPARAM;
    std::memcpy(data, keys_, sizeof keys_);
    return DI_OK;
  }
  if (size != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
  DIMOUSESTATE state;
  state.lX = ClampToInt32(dx_);
  state.lY = ClampToInt32(dy_);
  state.lZ = ClampToInt32(dz_);
  for (int i = 0; i < 4; ++i) {
    // After a press and release between reads, buttons_ is false but latched_ true, so this read
    // gives 0x80 and the next 0.
    state.rgbButtons[i] = (buttons_[i] || latched_[i]) ? 0x80 : 0;
    latched_[i] = false;
  }
  // Only a successful read gets here, so a call refused for its size loses no motion.
  dx_ = dy_ = dz_ = 0;
  std::memcpy(data, &state, sizeof state);
  return DI_OK;
}

HRESULT InputDevice::GetDeviceData(uint32_t objectSize, DIDEVICEOBJECTDATA* data, uint32_t* count,
                                   uint32_t flags) {
  if (!system_) return DIERR_NOTINITIALIZED;
  std::lock_guard<std::recursive_mutex> guard(system_->mutex_);
  HRESULT hr = Enter("GetDeviceData");
  if (hr != DI_OK) return hr;
  if (!count || objectSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
  if (!acquired_) {
    *count = 0;
    if (!lost_) return DIERR_NOTACQUIRED;
    lost_ = false;
    return DIERR_INPUTLOST;
  }
  if (bufferSize_ == 0) {
    *count = 0;
    return DIERR_NOTBUFFERED;
  }
  const size_t n = std::min<size_t>(*count, queue_.size());
  // Null data skips the copy but not the removal below, so it discards events; with DIGDD_PEEK it
  // just counts them.
  if (data) std::copy_n(queue_.begin(), n, data);
  if ((flags & DIGDD_PEEK) == 0) queue_.erase(queue_.begin(), queue_.begin() + n);
  *count = static_cast<uint32_t>(n);
  // The events above are delivered all the same; a peek leaves the flag set for the read that
  // takes them.
  if (overflow_) {
    if ((flags & DIGDD_PEEK) == 0) overflow_ = false;
    return DI_BUFFEROVERFLOW;
  }
  return DI_OK;
}

void InputDevice::Release() {
  if (!system_) {
    delete this;
    return;
  }
  // The device is deleted while the guard is still held; the mutex belongs to the system, so
  // unlocking afterwards does not touch the freed device.
  InputSystem* system = system_;
  std::lock_guard<std::recursive_mutex> guard(system->mutex_);
  if (acquired_) {
    acquired_ = false;
    system->AcquisitionChanged(*this, false);
  }
  auto& list = system->devices_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  delete this;
}

}  // namespace platform
