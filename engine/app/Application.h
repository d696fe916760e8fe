#pragma once
// The program around the game: the World with the engine's services, the main
// loop (a window, or headless on a fixed frame time), the console and the
// application's focus, pause and quit. The game's main is three lines:
//
//     int main(int argc, char** argv) {
//         return dusk::Application::Main(argc, argv, defaults, dusk::game::Setup);
//     }
//
// where Setup(Application&) registers scenes, templates, console commands and any
// further services. The World's services, in frame order, are Platform,
// AudioService, FrameStats, InputService (SdlInputBackend in a window, plus
// ScriptedInput for the console), UiEventSystem, RenderService (SdlRenderer, or
// NullRenderer headless) and ApplicationEvents; Setup may add more.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/app/ApplicationOptions.h"
#include "engine/app/Console.h"

namespace dusk {

class ApplicationEvents;
class Device;
class Platform;
class ScriptReader;
class ScriptedInput;
class ThrowawayFolder;
class WindowedLoop;
class World;

class Application {
public:
    using Setup = std::function<void(Application&)>;

    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Parses the command line over `defaults`, answers --help and --version, and runs.
    /// Returns the exit status: 0, 1 when the game cannot start, 2 for a bad command line.
    static int Main(int argc, char** argv, ApplicationOptions defaults, const Setup& setup);

    /// Start, the loop until quit, Shutdown. Returns the exit status.
    int Run(const Setup& setup);

    /// Makes the World and its services, runs `setup`, loads the start scene. False
    /// (and a log line) when the window cannot be made.
    bool Start(const Setup& setup);
    /// Answers console lines from `reader` on `out` until the source ends or a command
    /// quits; the end of the source quits like the platform does.
    void RunConsole(ScriptReader& reader, std::ostream& out);
    /// Quits as the platform does: every ApplicationListener hears OnApplicationQuit
    /// now, and the loop ends after the current command or frame.
    void Quit();
    bool IsQuitting() const;
    /// Quits if nobody did, remembers the window size, and destroys the World.
    void Shutdown();

    World& GetWorld() { return *_world; }
    Console& GetConsole() { return _console; }
    Platform& GetPlatform();
    ApplicationEvents& Events();
    /// The console's pointer, fed into the InputService in both modes.
    ScriptedInput& Pointer() { return *_pointer; }
    const ApplicationOptions& Options() const { return _options; }
    bool IsHeadless() const { return _options.headless; }
    /// The window's side of the loop; nullptr headless.
    WindowedLoop* Windowed() { return _window.get(); }
    /// The shared generator's seed of this run (given, or drawn from the clock).
    int32_t Seed() const { return _seed; }

    /// Runs `count` frames of Options().frameTime; in a window they are drawn too.
    /// Stops early when the app quits; returns the frames run.
    int StepFrames(int count);
    /// Saves the next drawn frame as a PNG at `path` (one frame runs). False with
    /// `error` headless or when it could not be written.
    bool Screenshot(const std::string& path, std::string& error);

private:
    void AddServices();
    /// Runs undrawn frames until the window has opened, then draws in it; false when it failed.
    bool OpenWindow();
    void RunWindowed(ScriptReader* reader);

    ApplicationOptions _options;
    std::unique_ptr<ThrowawayFolder> _throwaway;  ///< --cap-load's data folder; outlives the World
    int32_t _seed = 0;
    Console _console;
    std::unique_ptr<WindowedLoop> _window;  // outlives the World, whose renderer draws in it
    std::unique_ptr<World> _world;
    ScriptedInput* _pointer = nullptr;
    bool _started = false;
    bool _shutDown = false;
};

}  // namespace dusk
