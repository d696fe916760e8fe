/*
 * Carries the program from its command line to its exit code. Main parses the arguments and Run
 * checks the data folder and script, then Start builds the World, its services and the first
 * scene. After that a console loop or a windowed loop runs until the game quits, a signal arrives
 * or the script ends. Signals only raise a flag that the loops poll, and Shutdown takes everything
 * apart in a fixed order.
 */
#include "engine/app/Application.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "engine/app/ApplicationEvents.h"
#include "engine/app/ConsoleCommands.h"
#include "engine/app/FrameStats.h"
#include "engine/app/LogFile.h"
#include "engine/app/ScriptReader.h"
#include "engine/app/StartupTimeline.h"
#include "engine/app/ThrowawayFolder.h"
#include "engine/app/WindowedLoop.h"
#include "engine/audio/AudioService.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/TextureCache.h"
#include "engine/graphics/Window.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiEventSystem.h"

namespace dusk {
namespace {

// A signal handler may interrupt nearly any code, so it does no more than write this flag, in a
// type the language allows it to write.
volatile std::sig_atomic_t gSignalled = 0;

void OnSignal(int) {
    gSignalled = 1;
}

/// SIGINT and SIGTERM end the run through the quit path, so the game still saves.
/// No SA_RESTART: a blocking read of the console returns and the loop notices.
void InstallSignalHandlers() {
    // The empty braces also zero sa_flags, which is what leaves SA_RESTART off.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

Application::Application(ApplicationOptions options) : _options(std::move(options)) {}

Application::~Application() {
    Shutdown();
}

// Exit codes: 2 for arguments, a data folder or a script that cannot be used, 1 when the start
// fails, 0 otherwise, including help and version.
int Application::Main(int argc, char** argv, ApplicationOptions defaults, const Setup& setup) {
    StartupTimeline::Mark("main");
    std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "dusktown";
    // With an argc of 0 there is no program name to skip, and the list stays empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    auto options = ApplicationOptions::Parse(args, defaults, error);
    if (!options) {
        std::cerr << program << ": " << error << "\nTry '" << program << " --help'.\n";
        return 2;
    }
    if (options->showHelp) {
        std::cout << ApplicationOptions::Usage(program);
        return 0;
    }
    if (options->showVersion) {
        std::cout << program << " " << options->version << "\n";
        return 0;
    }
    Application app(std::move(*options));
    return app.Run(setup);
}

// Valid only between Start adding the services and Shutdown dropping the World; there is no null
// check.
Platform& Application::GetPlatform() {
    return *_world->GetService<Platform>();
}

ApplicationEvents& Application::Events() {
    return *_world->GetService<ApplicationEvents>();
}

// The order matters: logging is set up before the first message, and the window is begun before
// the services because AddServices asks it for its size. After a false result the caller gives up,
// and the destructor clears whatever was already built.
bool Application::Start(const Setup& setup) {
    if (_started) return true;
    Log::SetLevel(_options.logLevel);
    if (_options.logFile)
        LogFile::Open(_options.dataDir.empty() ? LogFile::StateFolder() : _options.dataDir);

    // The mask keeps a clock-made seed non-negative: 0x80000005 becomes 5. A seed given in the
    // options is used unchanged, and the log line below names it so that a run can be repeated.
    _seed = _options.seed ? *_options.seed
                          : static_cast<int32_t>(RandomGenerator::FromClock().Next() & 0x7fffffff);
    Random::InitState(_seed);

    DeviceInfo device;
    device.dataFolder = _options.dataDir;
    if (_options.capLoad) {
        // Its town, record and configuration are no player's: none of it may reach theirs.
        _throwaway = std::make_unique<ThrowawayFolder>("dusktown-cap-load");
        // Stopping here matters, as going on would leave the cap load in the player's own data
        // folder.
        if (_throwaway->Path().empty()) return false;
        device.dataFolder = _throwaway->Path();
        Log::Info("App", "cap load in the throwaway data folder {}", device.dataFolder);
    }
    device.appVersion = _options.version;
    device.storeId = _options.storeId;
    device.language = _options.language.empty() ? SystemLanguageFromEnvironment()
                                                : SystemLanguageFromLocale(_options.language);
    LaunchSettings launch;
    launch.backendUrl = _options.backendUrl;
    launch.headless = _options.headless;
    launch.mute = _options.mute;
    auto platform = Platform::Desktop(std::move(device), launch, _options.source);

    if (!_options.headless) {
        std::string error;
        _window = WindowedLoop::Begin(_options, *platform.device, error);
        if (!_window) {
            Log::Error("App", "cannot start in a window; without a display, run with --headless");
            return false;
        }
    }
    _world = std::make_unique<World>();
    _world->AddService<Platform>(std::move(platform));
    AddServices();
    InstallSignalHandlers();
    RegisterConsoleCommands(_console, *this);
    StartupTimeline::Mark("services");

    // The local device was moved into the platform, so its details are read back from there.
    const Device& d = GetPlatform().GetDevice();
    Log::Info("App", "{} {} {}, seed {}, data folder {}, language {}", _options.title,
              _options.version, _options.headless ? "headless" : "in a window", _seed,
              d.DataFolder(), d.LanguageName());
    if (setup) setup(*this);
    StartupTimeline::Mark("setup");
    _started = true;
    // An unregistered start scene is not a failure: the run goes on empty and only warns.
    if (_world->Scenes().IsRegistered(_options.startScene))
        _world->Scenes().LoadScene(_options.startScene);
    else
        Log::Warning("App", "no scene \"{}\" is registered; starting empty", _options.startScene);
    StartupTimeline::Mark("start scene");
    return !_window || OpenWindow();
}

bool Application::OpenWindow() {
    // The start runs undrawn while the window and its renderer open on their thread:
    // loading the data and building the town need neither.
    using Clock = std::chrono::steady_clock;
    const double frame = 1.0 / WindowedLoop::kDefaultFrameRate;
    Clock::time_point last = Clock::now();
    while (!_window->WaitForOpen(0.0)) {
        const Clock::time_point start = Clock::now();
        // The step is measured from start to start, so it covers the wait below as well as the
        // work.
        FixedStepRunner::StepFrame(*_world, std::chrono::duration<double>(start - last).count());
        last = start;
        // Waits out only what is left of the frame: if a 16 ms frame's step took 5 ms, 11 ms
        // remain.
        _window->WaitForOpen(frame - std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::string error;
    // On failure the window is dropped first, so the Shutdown that follows does not try to
    // remember its size.
    if (!_window->Finish(error)) {
        _window.reset();
        Log::Error("App", "cannot start in a window ({}); without a display, run with --headless",
                   error);
        return false;
    }
    _window->Attach(*_world, *_world->GetService<InputService>());
    auto& render = *_world->GetService<RenderService>();
    // Replaces the null renderer that AddServices put in place.
    render.SetRenderer(_window->TakeRenderer());
    StartupTimeline::Mark("textures");
    if (!GetPlatform().GetDevice().IsUsable())
        _window->GetWindow().SetTitle(_options.title +
                                      " (not saving: the data folder cannot be used)");
    else if (_options.capLoad)
        _window->GetWindow().SetTitle(_options.title + " (cap load: a throwaway data folder)");
    // The cap load is there to be measured: its frame figures show from the start.
    if (_options.capLoad) _window->ToggleOverlay();
    return true;
}

void Application::AddServices() {
    World& world = *_world;
    std::string assets = TextureCache::DefaultAssetsRoot();
    world.AddService<AudioService>(
        world, AudioService::OpenBackend(!_options.headless && !_options.mute), assets + "/sounds");
    world.AddService<FrameStats>();
    auto& input = world.AddService<InputService>();
    _pointer = &input.AddBackend<ScriptedInput>();
    world.AddService<UiEventSystem>();
    // In a window, the null renderer stands in at the window's size until the window
    // has opened: what it was asked to draw is what the window's renderer makes ahead.
    SizeI size{540, 960};
    // The window's own requested size comes first, then the size option, and 540 by 960 remains
    // when neither is there.
    if (_window)
        size = _window->RequestedSize();
    else if (_options.size)
        size = {_options.size->first, _options.size->second};
    auto& render = world.AddService<RenderService>(std::make_unique<NullRenderer>(size), assets);
    if (_window) render.Textures().RasterizeAhead();
    world.AddService<ApplicationEvents>(world);
}

int Application::Run(const Setup& setup) {
    // A folder the player named must hold their progress; playing on without saving
    // would lose it silently. The default folder keeps its fallback (see Device).
    if (std::string problem;
        !_options.dataDir.empty() && !Device::CheckFolder(_options.dataDir, problem)) {
        std::cerr << "dusktown: --data-dir " << _options.dataDir << " cannot be used: " << problem
                  << "\n";
        return 2;
    }
    std::unique_ptr<ScriptReader> reader;
    std::optional<std::string> script = _options.script;
    // A headless run without a script falls back to "-", so a reader exists whenever RunConsole
    // dereferences it.
    if (!script && _options.headless) script = "-";
    if (script) {
        reader = std::make_unique<ScriptReader>();
        std::string error;
        // Opened before Start, so a bad script ends the run before a World or window is built.
        if (!reader->Open(*script, error)) {
            std::cerr << "dusktown: " << error << "\n";
            return 2;
        }
    }
    if (!Start(setup)) return 1;
    if (_options.headless)
        RunConsole(*reader, std::cout);
    else
        RunWindowed(reader.get());
    Shutdown();
    return 0;
}

void Application::RunConsole(ScriptReader& reader, std::ostream& out) {
    std::string line;
    while (!IsQuitting()) {
        if (gSignalled) {
            Log::Info("App", "signal received");
            break;
        }
        // The 100 ms limit brings the loop back regularly to look at the quit state and the signal
        // flag, even when no line comes.
        auto status = reader.Next(line, std::chrono::milliseconds(100));
        if (status == ScriptReader::Status::Ended) break;
        if (status == ScriptReader::Status::Waiting) continue;
        // A command without an answer prints nothing; std::endl flushes each answer at once, so a
        // program reading through a pipe is not kept waiting.
        if (auto answer = _console.Execute(line)) out << Console::Format(*answer) << std::endl;
    }
    // The loop can also end by a signal or the end of the script, so the quit path is run here for
    // those cases too.
    Quit();
}

void Application::RunWindowed(ScriptReader* reader) {
    std::string line;
    while (!IsQuitting()) {
        if (gSignalled) {
            Log::Info("App", "signal received");
            break;
        }
        _window->PumpEvents();
        // Pumping the events may itself have asked to quit, and then no further script line or
        // frame should run.
        if (IsQuitting()) break;
        if (reader) {
            auto status = reader->Next(line, std::chrono::milliseconds(0));
            if (status == ScriptReader::Status::Ended) break;
            if (status == ScriptReader::Status::Line) {
                if (auto answer = _console.Execute(line))
                    std::cout << Console::Format(*answer) << std::endl;
                // Script lines that are ready run back to back, with events pumped between them
                // but no ordinary frame drawn.
                continue;
            }
        }
        _window->RunFrame();
        // With this option the run prints its report once the timeline is complete and then ends.
        if (_options.startupReport && StartupTimeline::IsComplete()) {
            std::cout << StartupTimeline::Report().dump() << std::endl;
            break;
        }
    }
    Quit();
}

// The null checks let this be called before Start. On a normal exit it runs more than once, from
// the loop's end and again from Shutdown, so the quit event must bear repeats.
void Application::Quit() {
    if (_world)
        if (auto* events = _world->GetService<ApplicationEvents>()) events->Quit();
}

bool Application::IsQuitting() const {
    if (!_world) return false;
    auto* events = _world->GetService<ApplicationEvents>();
    return events && events->IsQuitting();
}

// Each frame lasts the fixed frameTime from the options, not the clock's time. Returns the frames
// really run, which is fewer than count once something quits, and 0 for a count of zero or less.
int Application::StepFrames(int count) {
    int run = 0;
    for (; run < count && !IsQuitting(); ++run) {
        if (_window)
            _window->RunFixedFrame(_options.frameTime);
        else
            FixedStepRunner::StepFrame(*_world, _options.frameTime);
    }
    return run;
}

// Any old file is removed first, so that finding one afterwards shows that this request wrote it.
// The single frame is there to carry out the request; if the game is already quitting, no frame
// runs and the error is returned. Folder errors are not reported on their own, since the last
// check covers them.
bool Application::Screenshot(const std::string& path, std::string& error) {
    if (!_window) {
        error = "screenshot needs a window (this run is headless)";
        return false;
    }
    std::error_code ec;
    std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::remove(file, ec);
    _world->GetService<RenderService>()->RequestScreenshot(path);
    StepFrames(1);
    if (!std::filesystem::exists(file, ec)) {
        error = "the screenshot could not be written to " + path;
        return false;
    }
    return true;
}

// Quit comes first, while the World can still react to it. The World goes before the window
// because its RenderService holds the renderer taken from that window, and the throwaway folder
// goes last, after whatever might still write to it. The flag makes the destructor's second call
// do nothing.
void Application::Shutdown() {
    if (_shutDown || !_world) return;
    _shutDown = true;
    Quit();
    if (_window) _window->RememberSize();
    _world.reset();
    _window.reset();
    _throwaway.reset();
    Log::Info("App", "stopped");
}

}  // namespace dusk
