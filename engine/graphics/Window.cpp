/*
 * Opens one SDL window, reports its size in points and pixels, and switches it in and out of
 * fullscreen. Create goes through StartVideo, which takes a counted reference on SDL's video
 * subsystem; the destructor gives it back after destroying the window. SetFullscreen saves the
 * windowed size and position first, then takes one of two routes: SDL's desktop fullscreen, or a
 * borderless window sized to the display where X11 has no window manager. _borderless records the
 * second route, so that leaving undoes what entering did.
 */
#include "engine/graphics/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "engine/core/Log.h"

namespace dusk {
namespace {

/// SDL's drivers that draw nowhere anyone can see.
bool IsInvisibleDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

/// Whether the user named `driver` in SDL_VIDEODRIVER (a comma-separated list).
bool WasAskedFor(std::string_view driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && std::string_view(asked).find(driver) != std::string_view::npos;
}

/// False only when the window is on X11 and no EWMH window manager announces itself
/// there: then SDL's fullscreen changes SDL's idea of the window's size but not the
/// window. libX11 is already loaded by SDL; it is looked up rather than linked.
bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL needs the version filled in before the query, to know which layout of the struct the
    // caller was built with.
    SDL_VERSION(&info.version);
    // Each inconclusive step from here on answers true, which keeps SDL's own fullscreen; only the
    // property query itself can answer false.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(x11, "XInternAtom"));
    auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free>(SDL_LoadFunction(x11, "XFree"));
    bool found = true;
    if (intern && get && release) {
        Display* display = info.info.x11.display;
        Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A missing property still returns Success, but with count 0, so both tests are needed.
        // One 32-bit unit is requested, since only the property's presence matters.
        found = get(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                    &format, &count, &after, &data) == Success &&
                count > 0;
        if (data) release(data);
    }
    SDL_UnloadObject(x11);
    return found;
#else
    (void)window;
    return true;
#endif
}

}  // namespace

bool Window::StartVideo(std::string* error) {
    auto fail = [&](const char* what) {
        std::string message = std::string(what) + ": " + SDL_GetError();
        Log::Error("Window", "{}", message);
        if (error) *error = message;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    // Without a display SDL falls back to a driver that shows nothing; a game running
    // there unseen until killed is worse than not starting.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && IsInvisibleDriver(driver) && !WasAskedFor(driver)) {
        // Put into SDL's error slot because fail builds its message from SDL_GetError.
        SDL_SetError("no display (SDL's only video driver is \"%s\", which shows nothing)", driver);
        fail("cannot open the window");
        // Gives back the reference taken above, so a false result leaves the caller nothing to
        // stop.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void Window::StopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<Window> {
        std::string message = std::string(what) + ": " + SDL_GetError();
        Log::Error("Window", "{}", message);
        if (error) *error = message;
        return nullptr;
    };
    if (!StartVideo(error)) return nullptr;

    Uint32 flags = 0;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Each side falls back on its own: width 0 with height 800 gives 540 by 800.
    int w = settings.width > 0 ? settings.width : 540;
    int h = settings.height > 0 ? settings.height : 960;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        // The message is read before the subsystem quits, as shutting down may change SDL's error
        // text.
        auto result = fail("cannot create the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    std::unique_ptr<Window> result(new Window(window, SizeI{w, h}));
    // Switched on after creation rather than by a creation flag, so a display
    // without a window manager gets the same fullscreen as F11 gives it.
    if (settings.fullscreen) result->SetFullscreen(true);
    // A refused fullscreen is logged by SetFullscreen but does not fail creation; the window comes
    // back windowed.
    return result;
}

Window::~Window() {
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned Window::Id() const {
    return SDL_GetWindowID(_window);
}

SizeI Window::Size() const {
    SizeI s;
    SDL_GetWindowSize(_window, &s.width, &s.height);
    return s;
}

SizeI Window::DrawableSize() const {
    SizeI s;
    // The renderer's own answer is preferred; without one the GL drawable size is used, and a zero
    // or negative result there falls back to the point size.
    if (SDL_Renderer* r = SDL_GetRenderer(_window);
        r && SDL_GetRendererOutputSize(r, &s.width, &s.height) == 0)
        return s;
    SDL_GL_GetDrawableSize(_window, &s.width, &s.height);
    if (s.width <= 0 || s.height <= 0) return Size();
    return s;
}

// A window 540 points wide with 1080 pixels across gives 2.0. Zero width gives 1.0 instead of
// dividing by zero.
float Window::PixelScale() const {
    SizeI points = Size();
    SizeI pixels = DrawableSize();
    return points.width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points.width)
                            : 1.0f;
}

void Window::SetTitle(std::string_view title) {
    std::string t(title);
    SDL_SetWindowTitle(_window, t.c_str());
}

bool Window::IsFullscreen() const {
    return _borderless || (SDL_GetWindowFlags(_window) &
                           (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

SizeI Window::WindowedSize() const {
    return IsFullscreen() ? _windowed : Size();
}

bool Window::SetFullscreen(bool fullscreen) {
    // Repeating the current state must stop here: going on would overwrite the saved windowed size
    // with the fullscreen one.
    if (fullscreen == IsFullscreen()) return true;
    if (fullscreen) {
        _windowed = Size();
        SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
    }
    // A window that went borderless must leave the same way, even if a window manager has started
    // since.
    if (_borderless || (fullscreen && !HasWindowManager(_window)))
        return SetBorderlessFullscreen(fullscreen);
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window", "cannot switch fullscreen {}: {}", fullscreen ? "on" : "off",
                     SDL_GetError());
        return false;
    }
    // SDL keeps the fullscreen size until the window manager answers, and some never do.
    if (!fullscreen) SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
    return true;
}

bool Window::SetBorderlessFullscreen(bool fullscreen) {
    if (fullscreen) {
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(_window);
        // Both queries come before any change, so a failure leaves the window as it was and
        // _borderless false.
        if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
            Log::Warning("Window", "cannot switch fullscreen on: {}", SDL_GetError());
            return false;
        }
        SDL_SetWindowBordered(_window, SDL_FALSE);
        // The display's origin matters with several screens: one to the right of a 1920-wide
        // screen starts at x = 1920, not 0.
        SDL_SetWindowPosition(_window, bounds.x, bounds.y);
        SDL_SetWindowSize(_window, bounds.w, bounds.h);
    } else {
        SDL_SetWindowBordered(_window, SDL_TRUE);
        SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(_window, _windowedX, _windowedY);
    }
    _borderless = fullscreen;
    return true;
}

}  // namespace dusk
