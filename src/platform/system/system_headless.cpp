/*
 * Stands in for the real system in tests by recording calls and answering at once. Windows, boxes
 * and posted messages go into public lists the test reads, while callbacks let it act on a stall,
 * a box or a dialog. Posted messages also enter the queue that the main loop reads.
 */
#include "platform/system/system_headless.h"

#include "platform/system/dialog.h"

namespace platform {

HeadlessSystem::HeadlessSystem() {
  SetSystem(this);
}

HeadlessSystem::~HeadlessSystem() {
  // Another service installed since then is left in place. HasSystem comes first because System
  // aborts when there is none.
  if (HasSystem() && &System() == this) SetSystem(nullptr);
}

WindowHandle HeadlessSystem::CreateMainWindow(const WindowDesc& desc) {
  // A handle is the window's index plus one: the first window gets 1 and lies at windows[0].
  // Destroyed windows are only marked, never erased, so handles stay valid.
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
  // This quit message goes straight into the queue, so posted and quitCode do not show it.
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

namespace {

int DefaultButton(unsigned style) {
  // The slots hold the answers for default buttons one to three. Boxes with fewer buttons repeat
  // their last one: MB_YESNO with MB_DEFBUTTON3 gives IDNO.
  int buttons[3] = {IDOK, IDOK, IDOK};
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons[1] = buttons[2] = IDCANCEL;
      break;
    case MB_YESNOCANCEL:
      buttons[0] = IDYES;
      buttons[1] = IDNO;
      buttons[2] = IDCANCEL;
      break;
    case MB_YESNO:
      buttons[0] = IDYES;
      buttons[1] = buttons[2] = IDNO;
      break;
    default:
      break;
  }
  switch (style & MB_DEFMASK) {
    case MB_DEFBUTTON2:
      return buttons[1];
    case MB_DEFBUTTON3:
      return buttons[2];
    default:
      return buttons[0];
  }
}

}  // namespace

int HeadlessSystem::MessageBox(WindowHandle, const char* text, const char* caption,
                               unsigned style) {
  boxes.push_back(Box{text ? text : "", caption ? caption : "", style, DefaultButton(style)});
  // The box is recorded first, so onBox sees the default answer that its result then replaces.
  if (onBox) boxes.back().answer = onBox(boxes.back());
  return boxes.back().answer;
}

int HeadlessSystem::RunDialog(IDialog& dialog) {
  dialogTitles.emplace_back(dialog.Title());
  // The title is recorded even when the dialog refuses to start, which gives -1 without running
  // onDialog.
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
