#pragma once
// The command line of dusktown-backend, and where its files are by default.
#include <optional>
#include <string>
#include <vector>

namespace dusk::backend {

struct BackendOptions {
    std::string listenAddress = "127.0.0.1";
    /// 0 picks a free port (printed at start).
    int port = 8080;
    /// The SQLite file or a postgres:// URL; empty means DefaultDatabasePath().
    std::string databasePath;
    /// The configuration document served by settings.php; empty means the built-in one.
    std::string configPath;
    int threads = 16;
    /// Open connections allowed from one client address.
    int connectionsPerAddress = 64;
    bool showHelp = false;
    bool showVersion = false;

    /// Parses the arguments after the program name. Nothing (and `error` set) on an unknown
    /// option, a missing value or a value out of range. Accepts "--opt value" and "--opt=value".
    static std::optional<BackendOptions> Parse(const std::vector<std::string>& args,
                                               std::string* error = nullptr);
    /// The --help text.
    static std::string Usage();
    /// "dusktown-backend <version>".
    static std::string VersionText();

    /// $XDG_DATA_HOME/dusktown-backend/backend.db, else ~/.local/share/..., else ./backend.db.
    static std::string DefaultDatabasePath();
    /// Where the built-in configuration may be, best first: next to an installed program
    /// (<prefix>/share/dusktown/data.json beside <prefix>/bin), the source tree's assets/,
    /// the configured install directory. `executable` is this program's path.
    static std::vector<std::string> ConfigCandidates(const std::string& executable);
};

}  // namespace dusk::backend
