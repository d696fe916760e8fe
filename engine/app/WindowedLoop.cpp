/*
 * Opens an SDL window and its renderer on a worker thread, then runs the world's frames in that
 * window. Begin starts the opening and Finish moves the result into the loop; Attach, the event
 * handling and the frame calls rely on that having succeeded. Events go to the input backend
 * first, and what it leaves becomes quit, pause and focus changes or the function-key actions.
 * RunFrame follows the real clock, while RunFixedFrame steps by a given time.
 */
#include "engine/app/WindowedLoop.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "engine/app/ApplicationEvents.h"
#include "engine/app/ApplicationOptions.h"
#include "engine/app/DebugOverlay.h"
#include "engine/app/StartupTimeline.h"
#include "engine/app/WindowSizeFile.h"
#include "engine/core/DateTime.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/SdlRenderer.h"
#include "engine/graphics/Window.h"
#include "engine/input/InputService.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/platform/Device.h"

namespace dusk {

WindowSettings WindowedLoop::SettingsFor(const ApplicationOptions& options, const Device& device) {
    WindowSettings settings;
    settings.title = options.title;
    // A size given in the options wins over the remembered one, and the file is not even read
    // then. With neither, the defaults of WindowSettings stay.
    auto size = options.size ? options.size : WindowSizeFile::Load(device);
    if (size) {
        settings.width = size->first;
        settings.height = size->second;
    }
    settings.fullscreen = options.fullscreen;
    return settings;
}

// Runs on the worker thread, so it touches no member of the loop and returns everything in Opened.
// A null window is the one sign of failure.
WindowedLoop::Opened WindowedLoop::Open(const WindowSettings& settings) {
    Opened opened;
    opened.window = Window::Create(settings, &opened.error);
    if (!opened.window) return opened;
    StartupTimeline::Mark("window");
    opened.renderer = SdlRenderer::Create(*opened.window);
    if (!opened.renderer) {
        opened.error = "no renderer could start on the window";
        // Finish looks only at the window, so a window without a renderer has to be dropped for
        // the failure to be noticed.
        opened.window.reset();
        return opened;
    }
    opened.renderer->WarmUp();
    StartupTimeline::Mark("renderer");
    Log::Info("App", "drawing with the {} renderer",
              opened.renderer->IsSoftware() ? "software" : "accelerated");
    return opened;
}

std::unique_ptr<WindowedLoop> WindowedLoop::Begin(const ApplicationOptions& options,
                                                  const Device& device, std::string& error) {
    // No display is known at once, before anything else starts.
    if (!Window::StartVideo(&error)) return nullptr;
    std::unique_ptr<WindowedLoop> loop(new WindowedLoop());
    // Set before anything else can fail, so that the destructor stops the video that was started
    // above.
    loop->_videoStarted = true;
    loop->_device = &device;
    const WindowSettings settings = SettingsFor(options, device);
    loop->_requested = {settings.width, settings.height};
    // The settings are copied into the task because the local goes away when Begin returns.
    loop->_opening = std::async(std::launch::async, [settings] {
        Opened opened = Open(settings);
        // The GL context is made current on this thread; the main thread takes it
        // at its first draw, and a context may be current on one thread only.
        if (opened.window && SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(nullptr, nullptr);
        return opened;
    });
    return loop;
}

bool WindowedLoop::WaitForOpen(double seconds) const {
    // True also when no opening is pending, as after Finish. A negative wait is raised to 0 and
    // becomes a plain poll.
    return !_opening.valid() ||
           _opening.wait_for(std::chrono::duration<double>(std::max(seconds, 0.0))) ==
               std::future_status::ready;
}

bool WindowedLoop::Finish(std::string& error) {
    if (!_opening.valid()) return _window != nullptr;
    // get() empties the future, so a second call takes the early return above and just tells
    // whether there is a window.
    Opened opened = _opening.get();
    if (!opened.window) {
        error = opened.error;
        return false;
    }
    _window = std::move(opened.window);
    _renderer = std::move(opened.renderer);
    return true;
}

WindowedLoop::~WindowedLoop() {
    // A window still opening is waited for, and closed with the rest.
    if (_opening.valid()) _opening.wait();
    // Frees a result that Finish did not collect, window and renderer included, before video
    // stops. The members then go in dependency order: renderer, window, video.
    _opening = {};
    _renderer.reset();
    _window.reset();
    if (_videoStarted) Window::StopVideo();
}

std::unique_ptr<Renderer> WindowedLoop::TakeRenderer() {
    // Leaves _renderer null, so from here on the caller owns the renderer and the destructor has
    // none to release.
    return std::move(_renderer);
}

// Needs the window from a successful Finish, whose handle the input backend is given. The loop
// keeps plain pointers to the world and the backend, so both must live as long as it handles
// events.
void WindowedLoop::Attach(World& world, InputService& input) {
    _world = &world;
    _input = &input.AddBackend<SdlInputBackend>(_window->Handle());
}

void WindowedLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void WindowedLoop::Handle(const SDL_Event& event) {
    // An event the backend reports as handled goes no further, not even to the function keys
    // below. Before Attach there is no world, and events are dropped.
    if (_input && _input->HandleEvent(event)) return;
    ApplicationEvents* events = _world ? _world->GetService<ApplicationEvents>() : nullptr;
    if (!events) return;
    switch (event.type) {
        case SDL_QUIT:
            events->Quit();
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            events->SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            events->SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != _window->Id()) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    events->SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    events->SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    events->SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    events->SetPaused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Holding a key down sends repeats; without this check a held F3 or F11 would flip
            // back and forth.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F3)
                ToggleOverlay();
            else if (event.key.keysym.sym == SDLK_F11)
                SetFullscreen(!_window->IsFullscreen());
            else if (event.key.keysym.sym == SDLK_F12)
                SaveScreenshot();
            break;
        default:
            break;
    }
}

void WindowedLoop::ToggleOverlay() {
    // The object is made on first use and afterwards only switched on and off, so a session
    // without F3 has no overlay object.
    if (!_overlay) {
        // In the persistent scene, so scene loads and reloads leave it alone.
        GameObject& object = _world->CreateObject("DebugOverlay");
        object.AddComponent<DebugOverlay>();
        _world->Scenes().DontDestroyOnLoad(object);
        _overlay = &object;
        return;
    }
    _overlay->SetActive(!_overlay->ActiveSelf());
}

void WindowedLoop::SaveScreenshot() {
    auto* render = _world->GetService<RenderService>();
    if (!render) return;
    DateTime::Civil now = DateTime::Now().ToCivil();
    std::string stem = fmt::format("screenshots/dusktown-{:04}{:02}{:02}-{:02}{:02}{:02}", now.year,
                                   now.month, now.day, now.hour, now.minute, now.second);
    std::string name = stem + ".png";
    // The name is exact to the second, so later shots in the same second try "-2", "-3" and so on
    // until a name is free.
    for (int n = 2; _device->FileExists(name); ++n) name = fmt::format("{}-{}.png", stem, n);
    auto path = _device->PathOf(name);
    if (!path) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ec);
    render->RequestScreenshot(*path);
    Log::Info("App", "screenshot: {}", *path);
}

void WindowedLoop::RunFrame() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The first frame has no predecessor to measure from and counts as one default frame. Later
    // ones pass the full time since the previous start, sleep included.
    double real = _lastFrame == Clock::time_point{}
                      ? 1.0 / kDefaultFrameRate
                      : std::chrono::duration<double>(start - _lastFrame).count();
    _lastFrame = start;
    FixedStepRunner::StepFrame(*_world, real);
    StartupTimeline::FrameDrawn();
    int target = _world->GetTime().targetFrameRate;
    if (target <= 0) target = kDefaultFrameRate;
    // The deadline counts from the frame's start, so work and sleep share one budget: at 50 frames
    // per second, 5 ms of work leaves 15 ms of sleep. A frame that overran its 20 ms goes on at
    // once.
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(1.0 / target)));
}

void WindowedLoop::RunFixedFrame(double seconds) {
    // Events are pumped here because stepped frames do it themselves; RunFrame does not, and
    // leaves PumpEvents to its caller.
    PumpEvents();
    FixedStepRunner::StepFrame(*_world, seconds);
    StartupTimeline::FrameDrawn();
    // The next real frame measures from here, not from before the console's steps.
    _lastFrame = std::chrono::steady_clock::now();
}

bool WindowedLoop::SetFullscreen(bool fullscreen) {
    // When the window refuses the switch, nothing is logged and the caller gets false.
    if (!_window->SetFullscreen(fullscreen)) return false;
    SizeI s = _window->Size();
    Log::Info("App", "fullscreen {}: {}x{} points", fullscreen ? "on" : "off", s.width, s.height);
    return true;
}

void WindowedLoop::RememberSize() {
    SizeI size = _window->WindowedSize();
    // An unusable device is skipped without a warning. Save also returns false for a size outside
    // its range, so the warning can appear although no write was tried.
    if (_device->IsUsable() && !WindowSizeFile::Save(*_device, {size.width, size.height}))
        Log::Warning("App", "the window size could not be remembered");
}

}  // namespace dusk
