#pragma once
// How the game was asked to run: the command line of `dusktown`, parsed. Every
// option is documented in Usage() and docs/command-line.md.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dusk {

struct ApplicationOptions {
    std::string title = "Dusktown";
    std::string version = "0.0.0";
    /// The store's package id of the app (the rating prompt's store page).
    std::string storeId = "io.dusktown.game";
    /// The scene loaded first.
    std::string startScene = "Start";
    /// The scene --cap-load starts in, named by the game; empty: the option is refused.
    std::string capLoadScene;

    bool headless = false;
    bool fullscreen = false;
    bool mute = false;
    /// Window size in points; nullopt: the remembered size, else 540×960.
    std::optional<std::pair<int, int>> size;
    /// The data folder; empty: the per-user folder.
    std::string dataDir;
    /// Replaces the built-in backend base URL; always ends in "/" when set.
    std::string backendUrl;
    /// Replaces the environment's locale for the device language.
    std::string language;
    std::optional<int32_t> seed;
    std::string logLevel = "info";
    /// Console commands from this file, or "-" for standard input. Headless runs read
    /// standard input when none is given.
    std::optional<std::string> script;
    /// The install source the desktop reports; nullopt: none.
    std::optional<std::string> source;
    /// Seconds per frame of headless runs and of console steps.
    double frameTime = 1.0 / 30.0;
    /// Also write the log to the state folder's file (tests turn it off).
    bool logFile = true;
    /// In a window: print the start-up's phases (StartupTimeline) as one JSON line on
    /// standard output at the first interactive frame, then quit.
    bool startupReport = false;
    /// --cap-load: start in capLoadScene on a throwaway data folder (the player's is never
    /// read or written), with the frame overlay on in a window.
    bool capLoad = false;

    bool showHelp = false;
    bool showVersion = false;

    /// Parses the arguments after the program name over `defaults` (which give title,
    /// version, store id). nullopt with `error` set on an unknown option, a missing
    /// value or a bad value. Accepts "--opt value" and "--opt=value".
    static std::optional<ApplicationOptions> Parse(const std::vector<std::string>& args,
                                                   const ApplicationOptions& defaults,
                                                   std::string& error);
    /// The --help text.
    static std::string Usage(const std::string& program);
};

}  // namespace dusk
