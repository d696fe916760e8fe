#pragma once
// The game's desktop window (SDL2). Portrait 540×960 points by default, resizable,
// high-DPI aware: the drawable (pixel) size may be larger than the window (point)
// size, and everything the engine draws or reads from the pointer is in pixels.
// Creating one initialises SDL's video subsystem; destroying it releases it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/RectF.h"

struct SDL_Window;

namespace dusk {

/// What the caller asks for; Window::Create fills the rest from the platform.
struct WindowSettings {
    std::string title = "Dusktown";
    int width = 540;   ///< points (logical window units), not pixels
    int height = 960;  ///< points
    bool resizable = true;
    bool fullscreen = false;  ///< desktop fullscreen (no mode switch)
    bool highDpi = true;      ///< ask for a full-resolution drawable on high-DPI screens
    bool hidden = false;      ///< create without showing (smoke tests under Xvfb)
};

class Window {
public:
    /// The window, or nullptr with one logged line (and `error` filled) when SDL has no
    /// usable video device; never throws or aborts.
    static std::unique_ptr<Window> Create(const WindowSettings& settings,
                                          std::string* error = nullptr);
    /// Starts SDL's video (one reference, ended by StopVideo) on a driver that shows
    /// something; false with one logged line (and `error` filled) otherwise. Create
    /// takes a reference of its own, so a caller may check the display first.
    static bool StartVideo(std::string* error = nullptr);
    /// Ends the reference StartVideo took.
    static void StopVideo();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return _window; }
    /// SDL's id of this window, to match window events.
    unsigned Id() const;

    /// Size in points, as the desktop sizes windows.
    SizeI Size() const;
    /// Size in pixels of the drawing surface (≥ Size() on high-DPI screens).
    SizeI DrawableSize() const;
    /// Pixels per point (1 on ordinary screens, 2 on most high-DPI ones).
    float PixelScale() const;

    void SetTitle(std::string_view title);
    bool IsFullscreen() const;
    /// Desktop fullscreen on or off; leaving it restores the windowed size and place.
    /// Without a window manager (which SDL's fullscreen relies on on X11) the window is
    /// made borderless and sized to its display instead. False (and a log line) when
    /// the platform refuses.
    bool SetFullscreen(bool fullscreen);
    bool ToggleFullscreen() { return SetFullscreen(!IsFullscreen()); }
    /// The size in points the window has, or will have again, when not fullscreen.
    SizeI WindowedSize() const;

private:
    explicit Window(SDL_Window* window, SizeI windowed) : _window(window), _windowed(windowed) {}
    bool SetBorderlessFullscreen(bool fullscreen);

    SDL_Window* _window;
    SizeI _windowed;  // the windowed size to come back to; kept while fullscreen
    int _windowedX = 0, _windowedY = 0;
    bool _borderless = false;  // fullscreen as a borderless window (no window manager)
};

}  // namespace dusk
