#pragma once
// The desktop side of a windowed run: the window and its renderer, the SDL event
// pump (quit, focus, minimise and restore, resizes, the F3/F11/F12 keys), frame
// pacing by Time::TargetFrameRate (sleeping; the platform default is 60 frames a
// second, and vsync also holds frames to the display) and the remembered size.
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/graphics/RectF.h"

union SDL_Event;

namespace dusk {

struct ApplicationOptions;
class Device;
class GameObject;
class InputService;
class Renderer;
class SdlInputBackend;
class SdlRenderer;
class Window;
class World;
struct WindowSettings;

class WindowedLoop {
public:
    /// The frame rate paced to when Time::TargetFrameRate is the platform default.
    static constexpr int kDefaultFrameRate = 60;

    /// Starts opening the window (the given size, else the remembered one) and its
    /// renderer (accelerated, else software) on a thread of their own, since they take
    /// most of a start: the World may start meanwhile, touching no video (drawing
    /// nothing) until Finish. nullptr with `error` at once when there is no display.
    static std::unique_ptr<WindowedLoop> Begin(const ApplicationOptions& options,
                                               const Device& device, std::string& error);
    /// Waits up to `seconds` for a Begin's window and renderer; true once they are made
    /// (or failed: Finish will not wait).
    bool WaitForOpen(double seconds) const;
    /// Waits for a Begin's window and renderer; false with `error` when they failed.
    bool Finish(std::string& error);
    /// The size in points the window is opened at.
    SizeI RequestedSize() const { return _requested; }
    ~WindowedLoop();

    /// Hands the renderer over to the RenderService (once).
    std::unique_ptr<Renderer> TakeRenderer();
    /// Connects the running World: its input gets the window's pointer.
    void Attach(World& world, InputService& input);

    /// Handles every pending window event.
    void PumpEvents();
    /// One frame on real time, paced to the target frame rate.
    void RunFrame();
    /// One frame of `seconds` without pacing (console steps).
    void RunFixedFrame(double seconds);
    /// Desktop fullscreen on or off (F11, the console's `fullscreen`); false when refused.
    bool SetFullscreen(bool fullscreen);
    /// Shows or hides the frame-time overlay (F3); the first call, after Attach, shows it.
    void ToggleOverlay();
    /// Saves the window size in the data folder (the last windowed size when fullscreen).
    void RememberSize();

    Window& GetWindow() { return *_window; }

private:
    /// What the opening thread made.
    struct Opened {
        std::unique_ptr<Window> window;
        std::unique_ptr<SdlRenderer> renderer;
        std::string error;
    };

    WindowedLoop() = default;
    static WindowSettings SettingsFor(const ApplicationOptions& options, const Device& device);
    static Opened Open(const WindowSettings& settings);
    void Handle(const SDL_Event& event);
    void SaveScreenshot();

    std::unique_ptr<Window> _window;
    std::unique_ptr<SdlRenderer> _renderer;
    std::future<Opened> _opening;
    bool _videoStarted = false;  ///< Begin's own reference to SDL's video
    SizeI _requested{};
    SdlInputBackend* _input = nullptr;
    World* _world = nullptr;
    const Device* _device = nullptr;
    Ref<GameObject> _overlay;
    std::chrono::steady_clock::time_point _lastFrame{};
};

}  // namespace dusk
