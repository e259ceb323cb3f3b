#include "platform/x11_atoms.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

#include <atomic>
#include <iterator>
#include <mutex>

namespace {
// Xlib's types as the linker sees them. Its header is left out: its macros (None, Bool, Status,
// Success) would stand in for the game's own names.
struct XDisplay;
using Atom = unsigned long;
using InternAtomFn = Atom (*)(XDisplay*, const char*, int);
using InternAtomsFn = int (*)(XDisplay*, char**, int, int, Atom*);

// What SDL 2.26 interns as it starts and opens its window, each one created if missing. Another
// SDL asks for others too: those are fetched one by one, as before.
const char* const kSdlAtoms[] = {"WM_PROTOCOLS",
                                 "WM_DELETE_WINDOW",
                                 "WM_TAKE_FOCUS",
                                 "WM_NAME",
                                 "_NET_WM_STATE",
                                 "_NET_WM_STATE_HIDDEN",
                                 "_NET_WM_STATE_FOCUSED",
                                 "_NET_WM_STATE_MAXIMIZED_VERT",
                                 "_NET_WM_STATE_MAXIMIZED_HORZ",
                                 "_NET_WM_STATE_FULLSCREEN",
                                 "_NET_WM_STATE_ABOVE",
                                 "_NET_WM_STATE_SKIP_TASKBAR",
                                 "_NET_WM_STATE_SKIP_PAGER",
                                 "_NET_WM_ALLOWED_ACTIONS",
                                 "_NET_WM_ACTION_FULLSCREEN",
                                 "_NET_WM_NAME",
                                 "_NET_WM_ICON_NAME",
                                 "_NET_WM_ICON",
                                 "_NET_WM_PING",
                                 "_NET_WM_WINDOW_OPACITY",
                                 "_NET_WM_USER_TIME",
                                 "_NET_ACTIVE_WINDOW",
                                 "_NET_FRAME_EXTENTS",
                                 "_SDL_WAKEUP",
                                 "UTF8_STRING",
                                 "PRIMARY",
                                 "XdndEnter",
                                 "XdndPosition",
                                 "XdndStatus",
                                 "XdndTypeList",
                                 "XdndActionCopy",
                                 "XdndDrop",
                                 "XdndFinished",
                                 "XdndSelection",
                                 "XKLAVIER_STATE",
                                 "_NET_SUPPORTING_WM_CHECK",
                                 "EDID",
                                 "WM_LOCALE_NAME",
                                 "_NET_WM_PID",
                                 "_NET_WM_WINDOW_TYPE",
                                 "_NET_WM_WINDOW_TYPE_NORMAL",
                                 "_NET_WM_BYPASS_COMPOSITOR",
                                 "XdndAware"};

std::atomic<bool> g_atOnce{false};
std::mutex g_mutex;
XDisplay* g_fetchedFor = nullptr;  // the connection whose cache holds them
}  // namespace

namespace plat {
void AskSdlAtomsAtOnce() {
  g_atOnce = true;
}
}  // namespace plat

// Stands in for libX11's: SDL calls it through the dynamic linker, which finds the program's
// own definition first. Whatever is asked goes on to libX11's.
extern "C" Atom XInternAtom(XDisplay* display, const char* name, int onlyIfExists) {
  static const auto one = reinterpret_cast<InternAtomFn>(dlsym(RTLD_NEXT, "XInternAtom"));
  static const auto many = reinterpret_cast<InternAtomsFn>(dlsym(RTLD_NEXT, "XInternAtoms"));
  if (!one) return 0;
  if (g_atOnce && many && display) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (display != g_fetchedFor) {
      g_fetchedFor = display;
      Atom atoms[std::size(kSdlAtoms)];
      many(display, const_cast<char**>(kSdlAtoms), static_cast<int>(std::size(kSdlAtoms)), 0,
           atoms);
    }
  }
  return one(display, name, onlyIfExists);
}

#else
namespace plat {
void AskSdlAtomsAtOnce() {}
}  // namespace plat
#endif
