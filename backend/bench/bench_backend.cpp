// Load benchmark of dusktown-backend: a server on a free loopback port and 64
// client threads, each on its own keep-alive connection, sending a fixed number
// of requests. Reports requests per second and the p50/p99 latency for each
// store: SQLite always, PostgreSQL when $DUSKTOWN_BENCH_POSTGRES (or
// $DUSKTOWN_TEST_POSTGRES) names a server. One more run keeps 200 slow clients
// connected, each sending a byte now and then, while the 64 clients work.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendServer.h"
#include "backend/BackendService.h"
#include "backend/ConfigDocument.h"
#include "backend/PostgresStore.h"
#include "backend/RequestLog.h"
#include "backend/StatsStore.h"

namespace {

using namespace dusk::backend;
using Clock = std::chrono::steady_clock;

// 64 connections with 400 requests each make 25,600 requests per iteration.
constexpr int kConnections = 64;
constexpr int kRequestsEach = 400;
constexpr int kSlowClients = 200;

// All clients share one app and user_id, so requests stored in SQLite update the same players row
// instead of adding players.
const std::string kIdentity = "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.0.0";
const std::string kSettingsPath = "/settings.php?" + kIdentity;
// Carries no currency or revenue, because those belong to the "watched_ad" type alone.
const std::string kStatsPath =
    "/stats.php?" + kIdentity + "&duration=125&level=4&workers=7&type=invoke";

// The first variable that is set and not empty wins. An empty result makes Load skip the
// PostgreSQL runs.
std::string PostgresUrl() {
    for (const char* name : {"DUSKTOWN_BENCH_POSTGRES", "DUSKTOWN_TEST_POSTGRES"}) {
        if (const char* url = std::getenv(name); url && *url) return url;
    }
    return {};
}

// Falls back to a minimal document when the asset cannot be loaded, so the benchmark can still
// run.
std::shared_ptr<const ConfigDocument> BenchConfig() {
    namespace fs = std::filesystem;
    fs::path builtIn = fs::path(DUSKTOWN_BENCH_ASSETS) / "data.json";
    if (auto document = ConfigDocument::Load(builtIn.string())) return document;
    return ConfigDocument::FromText(R"({"version": 26})", "synthetic");
}

// A server on a fresh store, serving on its own thread while it exists.
class BenchServer {
public:
    // Builds store, service and server in that order, each on top of the one before. A failure is
    // kept in _error and ends construction early, so callers must check Error() before using
    // Port().
    explicit BenchServer(bool postgres) {
        std::string error;
        if (postgres) {
            _store = PostgresStore::Open(PostgresUrl(), &error, 16);
        } else {
            _dir = (std::filesystem::temp_directory_path() / "dusktown-bench-XXXXXX").string();
            // mkdtemp replaces the X characters in place, hence the writable data(). Each run gets
            // its own directory and starts with an empty database.
            if (mkdtemp(_dir.data())) _store = StatsStore::Open(_dir + "/bench.db", &error);
        }
        if (!_store) {
            _error = "store: " + error;
            return;
        }
        _service = std::make_unique<BackendService>(*_store, BenchConfig());
        ServerSettings settings;
        // Every benchmark client comes from 127.0.0.1.
        settings.maxConnectionsPerAddress = 1024;
        _server = std::make_unique<BackendServer>(*_service, _log, settings);
        // Port 0 lets the system pick a free port, and Bind returns the number the clients need.
        // It runs before the thread starts, so Port() is settled once the constructor returns.
        _port = _server->Bind("127.0.0.1", 0, &error);
        if (_port <= 0) {
            _error = "bind: " + error;
            return;
        }
        _thread = std::thread([this] { _server->Serve(); });
    }
    // Also handles a half-built server, where _server may be null or the thread never started.
    // Stop comes before the join, which waits for Serve to return. The objects then go in reverse
    // order of construction, and the directory last, once the database is closed.
    ~BenchServer() {
        if (_server) _server->Stop();
        if (_thread.joinable()) _thread.join();
        _server.reset();
        _service.reset();
        _store.reset();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
    }
    const std::string& Error() const { return _error; }
    int Port() const { return _port; }

private:
    std::string _dir;
    std::string _error;
    // Request lines would swamp the report; the cost of formatting them stays in.
    RequestLog _log{[](const std::string&) {}};
    std::unique_ptr<RecordStore> _store;
    std::unique_ptr<BackendService> _service;
    std::unique_ptr<BackendServer> _server;
    std::thread _thread;
    int _port = -1;
};

// Connections from 127.0.0.2 onwards that send a request line a byte at a time.
class SlowClients {
public:
    SlowClients(int port, int count) {
        for (int i = 0; i < count; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in from{}, to{};
            from.sin_family = to.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(0x7F000002 + static_cast<std::uint32_t>(i % 8));
            to.sin_addr.s_addr = htonl(0x7F000001);
            to.sin_port = htons(static_cast<std::uint16_t>(port));
            if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
                _fds.push_back(fd);
            } else {
                ::close(fd);
            }
        }
        // Starts after _fds is complete and only reads it, so the vector needs no lock. The text
        // has no blank line after the request line, so these requests are never finished, and the
        // sockets stay open after the loop ends.
        _thread = std::thread([this] {
            const std::string line = "GET " + kStatsPath + " HTTP/1.1\r\n";
            for (std::size_t byte = 0; !_stop && byte < line.size(); ++byte) {
                // MSG_NOSIGNAL turns a write to a connection the server has closed into an error
                // return; otherwise SIGPIPE would end the benchmark.
                for (int fd : _fds) ::send(fd, line.data() + byte, 1, MSG_NOSIGNAL);
                // Half a second between bytes, cut into 50 ms naps so that the destructor does not
                // wait long for the thread.
                for (int i = 0; i < 10 && !_stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~SlowClients() {
        _stop = true;
        _thread.join();
        // Closed after the join, since the thread may still be sending on them until then.
        for (int fd : _fds) ::close(fd);
    }

private:
    std::vector<int> _fds;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// Expects ascending input and rounds the position down. With 25,600 samples, p = 0.99 gives 0.99 *
// 25599 = 25343.01, so index 25343. The empty check matters because size() - 1 would wrap around.
double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    std::size_t index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

// One iteration: 64 connections, kRequestsEach requests each, all at once.
void Load(benchmark::State& state, bool postgres, const std::string& path, int slowClients) {
    if (postgres && PostgresUrl().empty()) {
        state.SkipWithError("set DUSKTOWN_BENCH_POSTGRES to a PostgreSQL URL");
        return;
    }
    // Set up outside the timed loop, so opening the store and starting the server do not count.
    BenchServer server(postgres);
    if (!server.Error().empty()) {
        state.SkipWithError(server.Error().c_str());
        return;
    }
    // Declared after server and so destroyed before it: the slow connections close before the
    // server is stopped.
    std::unique_ptr<SlowClients> slow;
    if (slowClients > 0) slow = std::make_unique<SlowClients>(server.Port(), slowClients);
    std::vector<double> latencies;
    std::size_t failures = 0;
    for (auto _ : state) {
        std::mutex mutex;
        // Each iteration starts a new sample, so the percentiles describe the last one, while
        // failures adds up over all of them.
        latencies.clear();
        std::vector<std::thread> clients;
        auto start = Clock::now();
        for (int c = 0; c < kConnections; ++c) {
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_keep_alive(true);
                // The path is already in its final form and is sent as it stands.
                client.set_url_encode(false);
                // A request that gets no answer within 10 seconds counts as failed instead of
                // holding up the run.
                client.set_read_timeout(10, 0);
                std::vector<double> mine;
                std::size_t failed = 0;
                for (int i = 0; i < kRequestsEach; ++i) {
                    auto sent = Clock::now();
                    auto res = client.Get(path);
                    // Failed requests are timed too, so the failed counter has to be read along
                    // with the percentiles.
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    if (!res || res->status != 200) ++failed;
                }
                // Each client collects its own figures and takes the lock once at the end, which
                // keeps lock waits out of the measured latencies.
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
                failures += failed;
            });
        }
        for (auto& t : clients) t.join();
        // The wall time from before the first thread starts until the last one has joined.
        // UseManualTime makes this the time from which the request rate is computed.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(latencies.begin(), latencies.end());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kConnections *
                            kRequestsEach);
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["failed"] = static_cast<double>(failures);
}

void BM_StatsSqlite(benchmark::State& state) {
    Load(state, false, kStatsPath, 0);
}
void BM_StatsPostgres(benchmark::State& state) {
    Load(state, true, kStatsPath, 0);
}
void BM_SettingsSqlite(benchmark::State& state) {
    Load(state, false, kSettingsPath, 0);
}
void BM_SettingsPostgres(benchmark::State& state) {
    Load(state, true, kSettingsPath, 0);
}
// The same load as BM_StatsSqlite plus the slow connections, so comparing the two shows what they
// cost the other clients.
void BM_StatsSqliteWith200SlowClients(benchmark::State& state) {
    Load(state, false, kStatsPath, kSlowClients);
}

// One iteration is enough, as it already holds 25,600 requests; without the fixed count the
// library would choose how often to repeat it.
BENCHMARK(BM_StatsSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatsPostgres)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsPostgres)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatsSqliteWith200SlowClients)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
