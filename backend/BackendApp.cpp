/*
 * Turns a command line into a running server and an exit code. Run() parses the options, loads the
 * configuration, opens the store, binds the port and only then installs signal handling; a failure
 * in one of the first four steps writes a message and returns before the next begins. The server
 * keeps using the service and the log by reference, so the order of the local variables matters:
 * they are destroyed in reverse, the server before what it uses. The calling thread then stays in
 * Serve() until a stop signal leads to Stop().
 */
#include "backend/BackendApp.h"

#include <csignal>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "backend/BackendOptions.h"
#include "backend/BackendServer.h"
#include "backend/BackendService.h"
#include "backend/ConfigDocument.h"
#include "backend/RecordStore.h"
#include "backend/RequestLog.h"
#include "backend/ShutdownSignal.h"

namespace dusk::backend {
namespace {

namespace fs = std::filesystem;

// The /proc link gives the real path even when the program was started through PATH as a bare
// name. Where it can't be read, argv[0] serves, and a null argv[0] becomes an empty path.
std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.string();
    return argv0 ? argv0 : "";
}

// The --config file, or the first built-in candidate that exists.
std::string ChooseConfig(const BackendOptions& options, const std::string& executable,
                         std::string& error) {
    // A path given by the user is returned unchecked, so a wrong one fails in Load() and is not
    // silently replaced by a built-in candidate.
    if (!options.configPath.empty()) return options.configPath;
    std::string tried;
    for (const std::string& candidate : BackendOptions::ConfigCandidates(executable)) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
        tried += "\n  " + candidate;
    }
    error = "no built-in configuration document found; pass --config FILE. Looked for:" + tried;
    return {};
}

std::string UrlOf(const std::string& address, int port) {
    bool ipv6 = address.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + address + "]" : address) + ":" + std::to_string(port) + "/";
}

}  // namespace

int BackendApp::Run(int argc, char** argv) {
    // With argc 0 there is no program name to skip, so the start stays at argv and the range is
    // empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Run(args, ExecutablePath(argc > 0 ? argv[0] : nullptr), std::cout, std::cerr);
}

int BackendApp::Run(const std::vector<std::string>& args, const std::string& executable,
                    std::ostream& out, std::ostream& err) {
    std::string error;
    auto options = BackendOptions::Parse(args, &error);
    if (!options) {
        err << "dusktown-backend: " << error << "\nTry 'dusktown-backend --help'.\n";
        return 2;
    }
    if (options->showHelp) {
        out << BackendOptions::Usage();
        return 0;
    }
    if (options->showVersion) {
        out << BackendOptions::VersionText() << "\n";
        return 0;
    }

    RequestLog log([&err](const std::string& line) { err << line << std::endl; });

    // One error string serves both steps: it holds the list of places tried when no path was
    // found, otherwise what Load() reports.
    std::string configPath = ChooseConfig(*options, executable, error);
    auto config = configPath.empty() ? nullptr : ConfigDocument::Load(configPath, &error);
    if (!config) {
        log.Error(error);
        return 1;
    }
    if (std::string warning = config->Warning(); !warning.empty()) log.Warning(warning);

    // Only the default location gets its directory created. The error code is dropped because
    // Open() below decides whether the path is usable.
    std::string dbPath = options->databasePath;
    if (dbPath.empty()) {
        dbPath = BackendOptions::DefaultDatabasePath();
        std::error_code ec;
        fs::create_directories(fs::path(dbPath).parent_path(), ec);
    }
    auto store = RecordStore::Open(dbPath, &error);
    if (!store) {
        log.Error("cannot open the database " + RecordStore::Redacted(dbPath) + ": " +
                  RequestLog::Sanitize(error));
        return 1;
    }

    BackendService service(*store, config);
    ServerSettings settings;
    settings.threads = options->threads;
    settings.maxConnectionsPerAddress = static_cast<unsigned>(options->connectionsPerAddress);
    BackendServer server(service, log, settings);
    int port = server.Bind(options->listenAddress, options->port, &error);
    if (port < 0) {
        log.Error(error);
        return 1;
    }

    // Built before Serve() starts the worker threads, so that they all inherit the mask.
    ShutdownSignal signals([&](int signal) {
        if (signal == SIGHUP) {
            std::string reloadError;
            // The new document is loaded completely before the old one is replaced, so a failed
            // load leaves the service with its current configuration. The path is the one chosen
            // at start; candidates are not searched again.
            if (auto fresh = ConfigDocument::Load(configPath, &reloadError)) {
                if (std::string warning = fresh->Warning(); !warning.empty()) log.Warning(warning);
                service.ReplaceConfig(std::move(fresh));
                log.Info("configuration reloaded from " + configPath);
            } else {
                log.Warning("configuration not reloaded, keeping the old one: " + reloadError);
            }
            return;
        }
        log.Info(std::string("received ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                 ", stopping");
        server.Stop();
    });

    // Destroyed before `signals`: once the watcher is gone, a late second Ctrl-C while
    // the process exits (closing the store, a sanitizer's leak check) is ignored instead
    // of killing it with the default action.
    struct IgnoreLateStops {
        ~IgnoreLateStops() {
            std::signal(SIGINT, SIG_IGN);
            std::signal(SIGTERM, SIG_IGN);
        }
    } ignoreLateStops;

    log.Info(BackendOptions::VersionText() + ": configuration " + configPath + ", database " +
             RecordStore::Redacted(dbPath));
    // Prints the port Bind() returned, which differs from the option when that was 0.
    out << "dusktown-backend listening on " << UrlOf(options->listenAddress, port) << std::endl;
    bool served = server.Serve();
    log.Info("stopped after " + std::to_string(server.RequestsServed()) + " requests");
    return served ? 0 : 1;
}

}  // namespace dusk::backend
