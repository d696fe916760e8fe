/*
 * Turns arguments into a BackendOptions value and works out the default file locations from the
 * environment, the program's path and build-time macros. Parse() fills a fresh object that starts
 * with the defaults and hands it back only if every argument was accepted, so a caller never sees
 * half-parsed options. The path helpers only compose names: they neither create nor look for
 * files, which is left to the caller.
 */
#include "backend/BackendOptions.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#ifndef DUSKTOWN_BACKEND_VERSION
#define DUSKTOWN_BACKEND_VERSION "0.0.0"
#endif
#ifndef DUSKTOWN_SOURCE_ASSETS
#define DUSKTOWN_SOURCE_ASSETS ""
#endif
#ifndef DUSKTOWN_INSTALLED_ASSETS
#define DUSKTOWN_INSTALLED_ASSETS ""
#endif

namespace dusk::backend {
namespace {

// Accepts the text only if all of it is a decimal number within low and high, both included. "80x"
// stops before the end and fails, as do an empty text, a leading space or plus sign, and a number
// too large for int. On failure `out` keeps its value.
bool ParseInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

std::optional<BackendOptions> BackendOptions::Parse(const std::vector<std::string>& args,
                                                    std::string* error) {
    auto fail = [error](std::string message) -> std::optional<BackendOptions> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    BackendOptions options;
    // Arguments are taken left to right, so a repeated option keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Parsing goes on after this flag, so a bad option later in the line still makes the whole
        // parse fail.
        if (name == "--help" || name == "-h") {
            options.showHelp = true;
            continue;
        }
        if (name == "--version") {
            options.showVersion = true;
            continue;
        }
        // The name is checked before a value is fetched, so an unknown option at the end is
        // reported as unknown and not as lacking a value.
        if (name != "--listen" && name != "--port" && name != "--db" && name != "--config" &&
            name != "--threads" && name != "--per-address")
            return fail("unknown option " + name);
        if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            // Takes the next argument whatever it looks like and moves the index past it, so that
            // it isn't parsed again as an option.
            value = args[++i];
        }
        if (name == "--listen") {
            // "--listen=" does carry a value, an empty one, and so passes the check for a missing
            // value above.
            if (value->empty()) return fail("--listen needs an address");
            options.listenAddress = *value;
        } else if (name == "--port") {
            if (!ParseInt(*value, 0, 65535, options.port)) return fail("--port expects 0 to 65535");
        } else if (name == "--threads") {
            if (!ParseInt(*value, 1, 256, options.threads))
                return fail("--threads expects 1 to 256");
        } else if (name == "--per-address") {
            if (!ParseInt(*value, 1, 100000, options.connectionsPerAddress))
                return fail("--per-address expects 1 to 100000");
        } else if (name == "--db") {
            if (value->empty()) return fail("--db needs a file name or a postgres:// URL");
            options.databasePath = *value;
        } else {
            // Only --config can get here, since the name check above let through six names and
            // five have been handled. A new option needs its own branch before this one.
            if (value->empty()) return fail("--config needs a file name");
            options.configPath = *value;
        }
    }
    return options;
}

std::string BackendOptions::Usage() {
    // The default database path is worked out at the time of the call, so the help shows the
    // location for the current environment.
    return "Usage: dusktown-backend [options]\n"
           "The Dusktown game backend: serves settings.php, stats.php and operations.php.\n"
           "\n"
           "  --listen ADDR   address to listen on (default 127.0.0.1)\n"
           "  --port N        port (default 8080; 0 picks a free port and prints it)\n"
           "  --db FILE|URL   SQLite database, created on first start\n"
           "                  (default " +
           DefaultDatabasePath() +
           "),\n"
           "                  or a PostgreSQL server: postgres://user@host/dbname\n"
           "  --config FILE   configuration document served by settings.php\n"
           "                  (default: the built-in assets/data.json)\n"
           "  --threads N     polling threads (default 16)\n"
           "  --per-address N open connections allowed from one client address\n"
           "                  (default 64; raise it behind a proxy, which is one address)\n"
           "  --help          this text\n"
           "  --version       the program's version\n"
           "\n"
           "SIGINT or SIGTERM stops it cleanly; SIGHUP reloads the configuration file.\n";
}

std::string BackendOptions::VersionText() {
    return std::string("dusktown-backend ") + DUSKTOWN_BACKEND_VERSION;
}

std::string BackendOptions::DefaultDatabasePath() {
    namespace fs = std::filesystem;
    fs::path base;
    // A variable that is set but empty counts as unset and the next choice is tried. With
    // HOME=/home/u and no XDG_DATA_HOME the result is
    // /home/u/.local/share/dusktown-backend/backend.db.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        // With neither variable the name is relative, so the file's place depends on the working
        // directory.
        return "backend.db";
    }
    return (base / "dusktown-backend" / "backend.db").string();
}

std::vector<std::string> BackendOptions::ConfigCandidates(const std::string& executable) {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    if (!executable.empty()) {
        // Going up twice drops the file name and then its directory: /usr/bin/dusktown-backend
        // gives /usr, and so /usr/share/dusktown/data.json.
        fs::path prefix = fs::path(executable).parent_path().parent_path();
        candidates.push_back((prefix / "share" / "dusktown" / "data.json").string());
    }
    for (const char* dir : {DUSKTOWN_SOURCE_ASSETS, DUSKTOWN_INSTALLED_ASSETS}) {
        // An empty directory is skipped, since joining it would give a plain "data.json" in the
        // working directory.
        if (*dir) candidates.push_back((fs::path(dir) / "data.json").string());
    }
    return candidates;
}

}  // namespace dusk::backend
