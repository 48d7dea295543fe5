// The input service: an input object that creates a keyboard device and a mouse device.
// The keyboard buffers its events (scan codes of platform/input/dik.h, pressed or released);
// the mouse reports the relative motion and the buttons since the last read and signals an
// event at every input. A device collects input only while it is acquired; a foreground
// device loses its acquisition when the program loses the focus and its next read then
// reports DIERR_INPUTLOST once. Results are the input codes of platform/system/result.h.
//
// The base classes hold the whole behaviour; an implementation (SDL, or headless for tests)
// feeds the input in through the Feed* calls and may fail any call.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/system/result.h"
#include "platform/system/winapi.h"

namespace platform {

class Event;

constexpr uint32_t DIRECTINPUT_VERSION = 0x0500;

// One buffered keyboard event: dwOfs is the scan code, bit 7 of dwData is set for a press.
struct DIDEVICEOBJECTDATA {
  uint32_t dwOfs = 0;
  uint32_t dwData = 0;
  uint32_t dwTimeStamp = 0;
  uint32_t dwSequence = 0;
};
static_assert(sizeof(DIDEVICEOBJECTDATA) == 16);

// The mouse state: motion since the last read, wheel, and a byte per button (bit 7: down).
struct DIMOUSESTATE {
  int32_t lX = 0;
  int32_t lY = 0;
  int32_t lZ = 0;
  uint8_t rgbButtons[4] = {0, 0, 0, 0};
};
static_assert(sizeof(DIMOUSESTATE) == 16);

enum class InputDeviceKind { kMouse, kKeyboard };
constexpr InputDeviceKind GUID_SysMouse = InputDeviceKind::kMouse;
constexpr InputDeviceKind GUID_SysKeyboard = InputDeviceKind::kKeyboard;

// The standard data formats; a device takes only its own.
enum class InputDataFormat { kMouse, kKeyboard };
constexpr InputDataFormat c_dfDIMouse = InputDataFormat::kMouse;
constexpr InputDataFormat c_dfDIKeyboard = InputDataFormat::kKeyboard;

// Cooperative levels.
constexpr uint32_t DISCL_EXCLUSIVE = 0x1;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t DISCL_FOREGROUND = 0x4;
constexpr uint32_t DISCL_BACKGROUND = 0x8;

// Properties.
constexpr uint32_t DIPROP_BUFFERSIZE = 1;
constexpr uint32_t DIPH_DEVICE = 0;

// GetDeviceData flags.
constexpr uint32_t DIGDD_PEEK = 0x1;

// The keyboard queue never holds fewer events than this, whatever buffer size is asked for,
// so that the releases of a busy frame are kept for the next read instead of being dropped.
constexpr size_t kMinKeyboardQueue = 256;

class InputSystem;

class InputDevice {
 public:
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  InputDeviceKind Kind() const { return kind_; }
  HRESULT SetDataFormat(InputDataFormat format);
  HRESULT SetCooperativeLevel(WindowHandle window, uint32_t flags);
  // The event is set at every input the device collects (null: no event).
  HRESULT SetEventNotification(Event* event);
  // DIPROP_BUFFERSIZE with DIPH_DEVICE: the number of events the device buffers.
  HRESULT SetProperty(uint32_t property, uint32_t how, uint32_t value);
  HRESULT Acquire();
  HRESULT Unacquire();
  // Mouse: a DIMOUSESTATE (motion since the last read; a button pressed since the last read
  // reads as down even when it was released again). Keyboard: 256 bytes, bit 7 for a key down.
  HRESULT GetDeviceState(uint32_t size, void* data);
  // Takes up to *count buffered events (objectSize must be 16) and sets *count to the number
  // taken. DI_BUFFEROVERFLOW when events were dropped since the last read.
  HRESULT GetDeviceData(uint32_t objectSize, DIDEVICEOBJECTDATA* data, uint32_t* count,
                        uint32_t flags);
  // Unacquires and frees the device.
  void Release();

  bool Acquired() const { return acquired_; }
  // Buffered events not yet read.
  size_t Pending() const { return queue_.size(); }
  // Mouse motion collected and not yet read (an acquisition drops it).
  bool MotionPending() const { return dx_ != 0 || dy_ != 0; }

 private:
  friend class InputSystem;
  InputDevice(InputSystem* system, InputDeviceKind kind) : system_(system), kind_(kind) {}
  ~InputDevice() = default;
  // The common entry of every call: the system's check, then the device's own state.
  HRESULT Enter(const char* call);
  void Signal();
  void LoseAcquisition();

  InputSystem* system_;
  InputDeviceKind kind_;
  bool formatSet_ = false;
  uint32_t coopFlags_ = 0;
  Event* event_ = nullptr;
  uint32_t bufferSize_ = 0;
  bool acquired_ = false;
  bool lost_ = false;  // DIERR_INPUTLOST is due at the next read
  // Keyboard.
  std::deque<DIDEVICEOBJECTDATA> queue_;
  bool overflow_ = false;
  uint32_t sequence_ = 0;
  uint8_t keys_[256] = {};
  // Mouse.
  int64_t dx_ = 0, dy_ = 0, dz_ = 0;
  bool buttons_[4] = {};
  bool latched_[4] = {};
};

// The input object. The base class holds everything that is the same in every
// implementation; an implementation feeds input and overrides the hooks at the bottom.
class InputSystem {
 public:
  InputSystem() = default;
  virtual ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  HRESULT CreateDevice(InputDeviceKind kind, InputDevice** out);
  void Release() {}

  // Input from the implementation; safe from any thread.
  void FeedKey(uint8_t scanCode, bool down);
  void FeedMouseMotion(int dx, int dy, int wheel = 0);
  // button: 0 left, 1 right, 2 middle, 3 the fourth.
  void FeedMouseButton(int button, bool down);
  // The program gained or lost the focus: losing it takes the foreground devices away.
  void FeedFocus(bool active);
  bool Foreground() const { return foreground_; }

 protected:
  // Every call passes here first; a result other than DI_OK ends the call with that result.
  // `device` is null for the calls of the input object.
  virtual HRESULT Check(const char* call, const InputDevice* device);
  // A device was acquired or lost its acquisition (an exclusive mouse takes the pointer).
  virtual void AcquisitionChanged(const InputDevice& device, bool acquired);
  virtual uint32_t TimeStamp() { return 0; }

  // Calls come from the main thread, the mouse thread and the thread that feeds input.
  std::recursive_mutex mutex_;

 private:
  friend class InputDevice;
  friend HRESULT DirectInputCreate(uint32_t version, InputSystem** out);
  std::vector<InputDevice*> devices_;
  bool foreground_ = true;
};

// The installed input object: DIERR_NOTINITIALIZED when there is none.
HRESULT DirectInputCreate(uint32_t version, InputSystem** out);
void SetInputSystem(InputSystem* system);

}  // namespace platform
