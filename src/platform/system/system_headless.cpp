#include "platform/system/system_headless.h"

#include "platform/system/dialog.h"

namespace platform {

HeadlessSystem::HeadlessSystem() {
  SetSystem(this);
}

HeadlessSystem::~HeadlessSystem() {
  if (HasSystem() && &System() == this) SetSystem(nullptr);
}

WindowHandle HeadlessSystem::CreateMainWindow(const WindowDesc& desc) {
  Window w{static_cast<WindowHandle>(windows.size() + 1),
           desc.title,
           desc.x,
           desc.y,
           desc.width,
           desc.height,
           desc.style};
  windows.push_back(w);
  return w.handle;
}

void HeadlessSystem::ShowWindow(WindowHandle window, int command) {
  if (window >= 1 && window <= windows.size()) windows[window - 1].shown = command;
}

void HeadlessSystem::DestroyWindow(WindowHandle window) {
  if (window >= 1 && window <= windows.size()) windows[window - 1].destroyed = true;
}

void HeadlessSystem::WaitMessage() {
  if (!queue_.Empty()) return;
  if (onStall) onStall();
  queue_.Post(Message{0, WM_QUIT, 0, 0});
}

bool HeadlessSystem::PostMessage(const Message& msg) {
  posted.push_back(msg);
  queue_.Post(msg);
  return true;
}

void HeadlessSystem::PostQuitMessage(int exitCode) {
  quitCode = exitCode;
  PostMessage(Message{0, WM_QUIT, static_cast<uint64_t>(exitCode), 0});
}

int HeadlessSystem::MessageBox(WindowHandle, const char* text, const char* caption,
                               unsigned style) {
  boxes.push_back(Box{text ? text : "", caption ? caption : "", style});
  return IDOK;
}

int HeadlessSystem::RunDialog(IDialog& dialog) {
  dialogTitles.emplace_back(dialog.Title());
  if (!dialog.OnInitDialog()) return -1;
  if (onDialog) return onDialog(dialog);
  return IDOK;
}

bool HeadlessSystem::GetDiskFreeSpace(const char*, uint64_t* freeBytes) {
  if (diskQueryFails) return false;
  *freeBytes = freeDiskBytes;
  return true;
}

bool HeadlessSystem::GetUserName(std::string* name) {
  if (userName.empty()) return false;
  *name = userName;
  return true;
}

}  // namespace platform
