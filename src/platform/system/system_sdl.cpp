/*
 * Turns SDL events into entries of queue_, which the game reads through PeekMessage, and carries
 * out window, sound, dialog and host requests. PeekMessage and the two waits take SDL events and
 * hand them to Translate, which drops them while main_ is 0; PostMessage fills queue_ directly,
 * then pushes an SDL event to end a wait. RunDialog runs its own loop and gives Translate events
 * that do not concern the dialog. videoOk_ and eventsOk_, settled in the constructor, decide
 * whether calls reach SDL or take a fallback.
 */
#include "platform/system/system_sdl.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <iconv.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/input/input_sdl.h"
#include "platform/system/dialog.h"
#include "platform/system/paths.h"

// The process environment, which ShellOpen passes on to the program it starts.
extern char** environ;

namespace platform {

// Defined here because the header only declares SDL_Window and so needs none of SDL's own headers.
void SdlWindowDeleter::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

// The header holds the descriptor as void* to do without iconv.h. A unique_ptr does not call its
// deleter on null, so an unavailable converter is not closed.
void IconvDeleter::operator()(void* cd) const {
  iconv_close(static_cast<iconv_t>(cd));
}

// The device that click sounds play on, opened on the first sound.
class SdlSystem::AudioDevice {
 public:
  AudioDevice(SDL_AudioDeviceID id, const SDL_AudioSpec& spec) : id_(id), spec_(spec) {}
  ~AudioDevice() { SDL_CloseAudioDevice(id_); }
  // A copy would close the same device id twice.
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  SDL_AudioDeviceID id() const { return id_; }
  const SDL_AudioSpec& spec() const { return spec_; }

 private:
  SDL_AudioDeviceID id_;
  // The format the device really runs at, as SDL reported on opening; PlaySoundFile converts to
  // this, not to what it asked for.
  SDL_AudioSpec spec_;
};

namespace {

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
// SDL_LoadWAV allocates the buffer, so it must go back through SDL_FreeWAV rather than delete.
struct WavDeleter {
  void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};
struct AudioStreamDeleter {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// iconv_open reports failure as (iconv_t)-1, not null. Mapping that to null lets callers simply
// test the pointer and keeps the deleter from closing an invalid descriptor.
IconvPtr OpenIconv(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvPtr(cd);
}

// Converts one piece of text; false (and the state reset) when a byte does not convert.
bool Convert(void* cd, std::string_view in, std::string* out) {
  char buffer[64];
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  // Output longer than the buffer makes iconv stop with E2BIG: the finished part is appended and
  // the loop goes on from where inPtr now stands. Other errors end the conversion, among them a
  // character cut short at the end of the input.
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t r = iconv(static_cast<iconv_t>(cd), &inPtr, &inLeft, &outPtr, &outLeft);
    out->append(buffer, outPtr);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // Null arguments put the descriptor back in its initial state, since it is reused for the
      // next character.
      iconv(static_cast<iconv_t>(cd), nullptr, nullptr, nullptr, nullptr);
      return false;
    }
  }
  return true;
}

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead one.
size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The X server went away (shut down, or the connection broke). The default handler calls exit,
// whose clean-up then waits for threads that still use the display and hangs for ever: the
// program ends at once instead.
int DisplayLost(Display*) {
  // write and _exit go past stdio and the exit handlers, so no clean-up code runs. The length
  // leaves out the terminating zero.
  static const char kText[] = "korvanth: the display went away\n";
  const ssize_t written = ::write(STDERR_FILENO, kText, sizeof kText - 1);
  (void)written;
  ::_exit(1);
}

// Bits 4 to 7 of the style pick the icon and the button bits are ignored: MB_YESNO |
// MB_ICONEXCLAMATION is 0x34, masked to 0x30, a warning. MB_ICONQUESTION (0x20) and no icon at all
// take the default.
SDL_MessageBoxFlags BoxFlags(unsigned style) {
  switch (style & 0xF0) {
    case 0x10:  // stop sign
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

SdlSystem::SdlSystem() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
    videoOk_ = eventsOk_ = true;
    // Without a reachable display SDL falls back to drivers that show nothing: a window there
    // would wait for a player who cannot see it.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable that is set but empty counts as not set.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (invisible && !(chosen && *chosen)) {
      std::fprintf(stderr, "korvanth: no display\n");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      videoOk_ = false;
    }
    // The handler is Xlib's, so it is installed just when SDL runs on X11.
    if (videoOk_ && driver && std::string_view(driver) == "x11") XSetIOErrorHandler(DisplayLost);
  } else {
    std::fprintf(stderr, "korvanth: no display\nkorvanth: %s\n", SDL_GetError());
    // Second try without video, so that waits can still be driven by SDL events.
    eventsOk_ = SDL_Init(SDL_INIT_EVENTS) == 0;
  }
  if (eventsOk_) {
    wakeEvent_ = SDL_RegisterEvents(1);
    // SDL_RegisterEvents returns (Uint32)-1 when no user event numbers are left. The type has only
    // to end a wait, as Translate has no case for it, so the shared SDL_USEREVENT will do.
    if (wakeEvent_ == static_cast<uint32_t>(-1)) wakeEvent_ = SDL_USEREVENT;
  }
  // Typed text is narrowed to GB2312, while game bytes are read as GBK, its superset, so more
  // characters can be shown than typed. Either converter may be null, and its users test for that.
  toGb_ = OpenIconv("GB2312", "UTF-8");
  fromGb_ = OpenIconv("UTF-8", "GBK");
  SetSystem(this);
}

// The service pointer is left alone if another object has been installed since. Members are
// destroyed after this body, which would be after SDL_Quit, so audio_ and windows_ are emptied by
// hand first. ReapChildren does not block, so an opener that is still running outlives the game.
SdlSystem::~SdlSystem() {
  if (HasSystem() && &System() == this) SetSystem(nullptr);
  ReapChildren();
  // Every SDL handle goes before SDL itself.
  audio_.reset();
  windows_.clear();
  SDL_Quit();
}

// Milliseconds in 32 bits, wrapping to 0 after about 49.7 days. Take differences by unsigned
// subtraction, which survives the wrap: 5 - 0xFFFFFFFB is 10.
uint32_t SdlSystem::GetTickCount() {
  return SDL_GetTicks();
}

// Same clock and origin as GetTickCount, so values from the two can be compared.
uint32_t SdlSystem::TimeGetTime() {
  return SDL_GetTicks();
}

void SdlSystem::Sleep(uint32_t ms) {
  SDL_Delay(ms);
}

std::time_t SdlSystem::Now() {
  return std::time(nullptr);
}

// The map keeps ownership: the pointer is good until DestroyWindow erases the entry.
// CreateMainWindow does not store handle 0, so looking that up gives null.
SDL_Window* SdlSystem::FindWindow(WindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.get();
}

SDL_Window* SdlSystem::MainSdlWindow() const {
  return FindWindow(main_);
}

// Returns 0 on failure and leaves main_ as it was. A second successful call makes the new window
// the main one; the earlier one stays in windows_ until it is destroyed.
WindowHandle SdlSystem::CreateMainWindow(const WindowDesc& desc) {
  // The launcher's click device is done with once the game window comes (the click has had
  // its pause): the game's own sound service then gets the audio hardware to itself.
  audio_.reset();
  // Clearing the flag lets a later PlaySoundFile open the device again, even if the last attempt
  // failed.
  audioTried_ = false;
  if (!videoOk_) return 0;
  // A window starts hidden, as a desktop window without the visible style does, until
  // ShowWindow.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (desc.style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  const std::string title = ToUtf8(desc.title);
  SdlWindowPtr window(
      SDL_CreateWindow(title.c_str(), desc.x, desc.y, desc.width, desc.height, flags));
  if (!window) {
    std::fprintf(stderr, "korvanth: cannot create the window: %s\n", SDL_GetError());
    return 0;
  }
  // SDL's window id is the handle, so Translate can compare an event's windowID with main_
  // directly.
  const WindowHandle handle = SDL_GetWindowID(window.get());
  if (handle == 0) return 0;
  windows_[handle] = std::move(window);
  main_ = handle;
  // Starting inactive makes the first focus event a change, so SetMainActive posts WM_ACTIVATEAPP
  // for it.
  mainActive_ = false;
  // Translate gets its printable characters from SDL_TEXTINPUT events, which depend on text input
  // being started.
  SDL_StartTextInput();
  return handle;
}

void SdlSystem::ShowWindow(WindowHandle window, int command) {
  SDL_Window* w = FindWindow(window);
  if (!w) return;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(w);
      break;
    case SW_SHOWNORMAL:
      SDL_ShowWindow(w);
      // Showing a window does not undo a minimised or maximised state, so it is restored
      // separately when it is in one.
      if (SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        SDL_RestoreWindow(w);
      break;
    case SW_SHOWMINIMIZED:
      // Shown first because a new window is still hidden; SW_MINIMIZE leaves that step out.
      SDL_ShowWindow(w);
      SDL_MinimizeWindow(w);
      break;
    case SW_MINIMIZE:
      SDL_MinimizeWindow(w);
      break;
    case SW_RESTORE:
      SDL_ShowWindow(w);
      SDL_RestoreWindow(w);
      break;
    case SW_SHOWMAXIMIZED:
      SDL_ShowWindow(w);
      SDL_MaximizeWindow(w);
      break;
    default:
      break;
  }
}

// Erasing the map entry destroys the SDL window. With main_ at 0, Translate drops further events
// until there is a new main window. Messages queued earlier keep the old handle, and no WM_DESTROY
// is posted.
void SdlSystem::DestroyWindow(WindowHandle window) {
  if (windows_.erase(window) == 0) return;
  if (window == main_) {
    main_ = 0;
    mainActive_ = false;
  }
}

// Posts no message itself: WM_ACTIVATEAPP follows when SDL reports the focus change.
void SdlSystem::ActivateWindow(WindowHandle window) {
  SDL_Window* w = FindWindow(window);
  if (!w) return;
  SDL_RaiseWindow(w);
  SDL_SetWindowInputFocus(w);
}

// A plain switch, unlike the Win32 call's display counter: one call with true shows the cursor
// however many calls hid it.
void SdlSystem::ShowCursor(bool show) {
  if (videoOk_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// Belongs on the thread that set up SDL's video, because polling also pumps the window system.
void SdlSystem::PumpEvents() {
  if (!eventsOk_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
}

void SdlSystem::SetMainActive(bool active) {
  // The application is told only when its state changes, as a desktop does: focus and
  // minimising both report the same change.
  if (active == mainActive_) return;
  mainActive_ = active;
  // wparam is 1 on becoming active and 0 on ceasing to be.
  queue_.Post(Message{main_, WM_ACTIVATEAPP, active ? 1u : 0u, 0});
}

void SdlSystem::PostChar(unsigned char c) {
  queue_.Post(Message{main_, WM_CHAR, c, 1});
}

void SdlSystem::Translate(const SDL_Event& event) {
  // RunDialog may call this before a main window exists; there is then no window to address a
  // message to.
  if (main_ == 0) return;
  // Keys, mouse and focus also go to the input service.
  SdlInputHandleEvent(event, main_);
  switch (event.type) {
    case SDL_QUIT:
      queue_.Post(Message{main_, WM_CLOSE, 0, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != main_) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          queue_.Post(Message{main_, WM_CLOSE, 0, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          SetMainActive(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          SetMainActive(false);
          break;
        default:
          break;
      }
      break;
    case SDL_TEXTINPUT: {
      if (event.text.windowID != main_) break;
      // One character message per GB2312 byte, so a Chinese character arrives as two codes;
      // a character outside GB2312 is dropped.
      const std::string_view text(event.text.text);
      // For the character U+4E2D the text holds E4 B8 AD: n is 3, Convert yields D6 D0, and two
      // WM_CHAR messages go out, 0xD6 before 0xD0.
      size_t i = 0;
      while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t n = Utf8Length(lead);
        // A stray continuation byte or a sequence cut off by the end of the text costs one byte,
        // and decoding resumes at the next.
        if (n == 0 || i + n > text.size()) {
          ++i;
          continue;
        }
        // ASCII skips the converter, so Latin typing works even when toGb_ is null.
        if (n == 1) {
          PostChar(lead);
        } else if (toGb_) {
          std::string gb;
          if (Convert(toGb_.get(), text.substr(i, n), &gb))
            for (char c : gb) PostChar(static_cast<unsigned char>(c));
        }
        i += n;
      }
      break;
    }
    case SDL_KEYDOWN: {
      // Text input carries no control characters; the keys that make one in a desktop's
      // character messages are translated here (chat lines end with Enter, names lose their
      // last letter with Backspace).
      if (event.key.windowID != main_ || (event.key.keysym.mod & KMOD_ALT)) break;
      // Key repeats are not filtered out, so holding Backspace keeps posting 8.
      switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
          PostChar(8);
          break;
        case SDLK_TAB:
          PostChar(9);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          PostChar(13);
          break;
        case SDLK_ESCAPE:
          PostChar(27);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

// Pumps first, so that input which arrived since the last call is in the queue before it is looked
// at. Finished openers are collected here because nothing else waits for them while the game runs.
bool SdlSystem::PeekMessage(Message* out, bool remove) {
  PumpEvents();
  if (!children_.empty()) ReapChildren();
  return queue_.Peek(out, remove);
}

// Loops until the queue holds something, since many SDL events, wake-ups among them, produce no
// message. Without SDL events it waits on the queue itself in slices of 100 ms.
void SdlSystem::WaitMessage() {
  while (queue_.Empty()) {
    if (!eventsOk_) {
      queue_.WaitFor(100);
      continue;
    }
    // PostMessage pushes a wake-up event after queuing, so a message posted from another
    // thread ends the wait; the time-out only guards against a lost wake-up.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 100)) {
      Translate(event);
      PumpEvents();
    }
  }
}

// Waits once at most. An SDL event that yields no message also ends the wait, so the caller must
// look at the queue again and not assume a message or that the time has passed.
void SdlSystem::WaitMessageFor(uint32_t ms) {
  if (!queue_.Empty()) return;
  if (!eventsOk_) {
    queue_.WaitFor(ms);
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) {
    Translate(event);
    PumpEvents();
  }
}

bool SdlSystem::PostMessage(const Message& msg) {
  // Queued before the wake-up is pushed: the other way round, the main thread could wake, find the
  // queue empty and go back to waiting.
  queue_.Post(msg);
  if (eventsOk_) {
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
  }
  return true;
}

// Goes through PostMessage to get the wake-up as well. A negative code is sign-extended into
// wparam, and a cast back to int recovers it.
void SdlSystem::PostQuitMessage(int exitCode) {
  PostMessage(Message{0, WM_QUIT, static_cast<uint64_t>(exitCode), 0});
}

// Bytes 41 D6 D0 become 41 E4 B8 AD. Null gives an empty string, and without a converter a byte
// from 0x80 up becomes a question mark.
std::string SdlSystem::ToUtf8(const char* text) {
  std::string out;
  if (!text) return out;
  const std::string_view in(text);
  for (size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A lead byte and its trail byte form one character; a byte that starts no character
    // shows as a question mark.
    const size_t n = i + 1 < in.size() ? 2 : 1;
    if (fromGb_ && Convert(fromGb_.get(), in.substr(i, n), &out)) {
      i += n;
    } else {
      out.push_back('?');
      // Steps over one byte, not the pair, so the second byte gets its own chance: FF 41 becomes
      // "?A".
      ++i;
    }
  }
  return out;
}

// The box has a single button, so the result is IDOK, also when the text had to go to stderr. An
// unknown owner gives a box without a parent.
int SdlSystem::MessageBox(WindowHandle owner, const char* text, const char* caption,
                          unsigned style) {
  const std::string t = ToUtf8(text);
  const std::string c = ToUtf8(caption);
  if (!videoOk_ ||
      SDL_ShowSimpleMessageBox(BoxFlags(style), c.c_str(), t.c_str(), FindWindow(owner)) != 0)
    std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  return IDOK;
}

// Rings the terminal bell whatever the type; the flush makes it sound at once.
void SdlSystem::MessageBeep(unsigned) {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

// Runs in three steps: load the file, open the device if needed, then convert the whole sound and
// queue it. A failure at any step returns silently.
void SdlSystem::PlaySoundFile(const char* gamePath) {
  const std::optional<std::string> path = ResolvePath(gamePath ? gamePath : "");
  if (!path) return;
  SDL_AudioSpec wavSpec;
  Uint8* wavData = nullptr;
  Uint32 wavBytes = 0;
  if (!SDL_LoadWAV(path->c_str(), &wavSpec, &wavData, &wavBytes)) return;
  std::unique_ptr<Uint8, WavDeleter> wav(wavData);

  if (!audio_ && !audioTried_) {
    audioTried_ = true;  // one attempt: a machine without sound stays silent and quick
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // SDL may grant another format than the one wanted; have receives the real one. As want has no
    // callback, samples are supplied through SDL_QueueAudio.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (id == 0) return;
    audio_ = std::make_unique<AudioDevice>(id, have);
  }
  if (!audio_) return;

  const SDL_AudioSpec& dev = audio_->spec();
  std::unique_ptr<SDL_AudioStream, AudioStreamDeleter> stream(SDL_NewAudioStream(
      wavSpec.format, wavSpec.channels, wavSpec.freq, dev.format, dev.channels, dev.freq));
  if (!stream) return;
  // The flush releases samples that the converter holds back while it expects more input; without
  // it the end of the sound would be missing.
  if (SDL_AudioStreamPut(stream.get(), wav.get(), static_cast<int>(wavBytes)) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0)
    return;
  std::vector<Uint8> samples(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())));
  const int got =
      SDL_AudioStreamGet(stream.get(), samples.data(), static_cast<int>(samples.size()));
  if (got <= 0) return;
  // A new sound replaces the one playing.
  SDL_ClearQueuedAudio(audio_->id());
  // SDL copies the samples into its own queue, so the vector may go when the function returns. A
  // newly opened device is paused, hence the call after this one.
  SDL_QueueAudio(audio_->id(), samples.data(), static_cast<Uint32>(got));
  SDL_PauseAudioDevice(audio_->id(), 0);
}

void SdlSystem::ShellOpen(const char* gamePath) {
  std::optional<std::string> path = ResolvePath(gamePath ? gamePath : "");
  if (!path || path->empty()) return;
  // An absolute path, so that the opener takes no name for an option or an address.
  if ((*path)[0] != '/') {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return;
    *path = std::string(cwd) + "/" + *path;
  }
  // A std::string because argv needs writable characters. The path is a separate argument and no
  // shell takes part, so spaces and quotes in it need no escaping.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), path->data(), nullptr};
  pid_t pid = 0;
  // The pid is kept so that ReapChildren can collect the exit status; otherwise the finished child
  // would remain as a zombie.
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0)
    children_.push_back(pid);
}

// Asks for the recorded pids one by one, so children started elsewhere are left alone. 0 means
// still running; a pid or an error both mean there is nothing more to wait for, and erasing moves
// the next entry to index i.
void SdlSystem::ReapChildren() {
  for (size_t i = 0; i < children_.size();) {
    const pid_t r = ::waitpid(children_[i], nullptr, WNOHANG);
    if (r == 0) {
      ++i;
    } else {
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Blocks until the dialog ends and returns its result, or -1 when it could not be set up or
// OnInitDialog refused. The dialog draws into a plain pixel array, which goes through a texture to
// the window.
int SdlSystem::RunDialog(IDialog& dialog) {
  const int width = dialog.ClientWidth();
  const int height = dialog.ClientHeight();
  if (!videoOk_ || width <= 0 || height <= 0) return -1;
  const std::string title = ToUtf8(dialog.Title());
  SdlWindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
  if (!window) {
    std::fprintf(stderr, "korvanth: cannot create the dialog: %s\n", SDL_GetError());
    return -1;
  }
  // Declared after the window and before the texture: destruction runs in reverse, and a texture
  // must go before its renderer, a renderer before its window.
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) {
    std::fprintf(stderr, "korvanth: cannot draw the dialog: %s\n", SDL_GetError());
    return -1;
  }
  std::unique_ptr<SDL_Texture, TextureDeleter> texture(SDL_CreateTexture(
      renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!texture) {
    std::fprintf(stderr, "korvanth: cannot draw the dialog: %s\n", SDL_GetError());
    return -1;
  }
  const Uint32 id = SDL_GetWindowID(window.get());

  if (!dialog.OnInitDialog()) return -1;
  SDL_ShowWindow(window.get());
  SDL_RaiseWindow(window.get());

  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  auto paint = [&] {
    dialog.OnPaint(pixels.data(), width);
    // OnPaint takes the row length in pixels, SDL in bytes: a width of 400 is a pitch of 1600.
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4);
    SDL_RenderClear(renderer.get());
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());
  };
  // Takes off repaint requests made so far, since the paint that follows covers them.
  dialog.TakeRepaints();
  paint();

  while (!dialog.Ended()) {
    bool needPaint = false;
    SDL_Event event;
    // The time-out brings the loop round without input, so a dialog that ended or asked for a
    // repaint by itself is noticed within about 100 ms.
    bool have = SDL_WaitEventTimeout(&event, 100) != 0;
    while (have && !dialog.Ended()) {
      switch (event.type) {
        case SDL_QUIT:
          dialog.OnCancel();
          break;
        case SDL_WINDOWEVENT:
          if (event.window.windowID != id) {
            // Events of the main window still become messages, which wait in queue_ until the
            // dialog is over.
            Translate(event);
          } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            dialog.OnCancel();
          } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            needPaint = true;
          }
          break;
        case SDL_MOUSEMOTION:
          // Mouse movement, button presses and key presses meant for another window are dropped
          // here and below, which makes the dialog modal.
          if (event.motion.windowID == id) dialog.OnMouseMove(event.motion.x, event.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT)
            dialog.OnLButtonDown(event.button.x, event.button.y);
          break;
        case SDL_KEYDOWN:
          if (event.key.windowID != id) break;
          if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
            dialog.OnOK();
          else if (event.key.keysym.sym == SDLK_ESCAPE)
            dialog.OnCancel();
          break;
        default:
          Translate(event);
          break;
      }
      if (dialog.TakeRepaints() > 0) needPaint = true;
      // Events after the one that ended the dialog stay queued for the main loop.
      if (needPaint && !dialog.Ended()) {
        paint();
        needPaint = false;
      }
      have = !dialog.Ended() && SDL_PollEvent(&event) != 0;
    }
    if (!dialog.Ended() && dialog.TakeRepaints() > 0) paint();
  }
  return dialog.Result();
}

// f_bavail counts what an ordinary user may still fill, in units of f_frsize. Both are widened
// before multiplying: 2,000,000 blocks of 4096 bytes are 8,192,000,000, too many for 32 bits. On
// failure freeBytes is not written.
bool SdlSystem::GetDiskFreeSpace(const char* hostPath, uint64_t* freeBytes) {
  struct statvfs st;
  if (!hostPath || ::statvfs(hostPath, &st) != 0) return false;
  *freeBytes = static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
  return true;
}

bool SdlSystem::GetUserName(std::string* name) {
  // sysconf gives -1 when the system names no limit; 1024 is then just a first guess.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 1024;
  std::vector<char> buffer(static_cast<size_t>(size));
  struct passwd pw;
  struct passwd* result = nullptr;
  int err;
  // ERANGE means the buffer was too small. It doubles until the entry fits or the size reaches 1
  // MiB, which bounds the loop.
  while ((err = ::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &result)) == ERANGE &&
         buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  // No error with a null result means the user id has no entry. pw_name points into buffer, so the
  // name is copied out before that goes.
  if (err != 0 || !result || !pw.pw_name || !*pw.pw_name) return false;
  *name = pw.pw_name;
  return true;
}

}  // namespace platform
