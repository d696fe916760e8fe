// Load benchmark of dusktown-backend: a server on a free loopback port, and a
// few client threads sending settings and stats requests over keep-alive
// connections (and stats over a fresh connection each, as the game does).
// Bounded: every benchmark runs a fixed number of iterations per thread.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backend/BackendServer.h"
#include "backend/BackendService.h"
#include "backend/ConfigDocument.h"
#include "backend/RequestLog.h"
#include "backend/StatsStore.h"

namespace {

using namespace dusk::backend;

const std::string kIdentity = "app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.0.0";
const std::string kSettingsPath = "/settings.php?" + kIdentity;
const std::string kStatsPath =
    "/stats.php?" + kIdentity + "&duration=125&level=4&workers=7&type=invoke";
int gPort = -1;

// The built-in document when it exists, else a synthetic one of a similar size.
std::shared_ptr<const ConfigDocument> BenchConfig() {
    namespace fs = std::filesystem;
    fs::path builtIn = fs::path(DUSKTOWN_BENCH_ASSETS) / "data.json";
    std::error_code ec;
    if (fs::is_regular_file(builtIn, ec)) {
        if (auto document = ConfigDocument::Load(builtIn.string())) return document;
    }
    std::string text = R"({"version": 26, "game_data": {"translations": {"en": {)";
    for (int i = 0; i < 2000; ++i) {
        if (i) text.append(",");
        text.append("\"key.").append(std::to_string(i)).append("\": \"Some text\"");
    }
    text += "}}}}";
    return ConfigDocument::FromText(text, "synthetic");
}

httplib::Client MakeClient(bool keepAlive) {
    httplib::Client client("127.0.0.1", gPort);
    client.set_keep_alive(keepAlive);
    client.set_url_encode(false);
    client.set_read_timeout(10, 0);
    return client;
}

void Run(benchmark::State& state, const std::string& path, bool keepAlive) {
    auto client = MakeClient(keepAlive);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto res = client.Get(path);
        if (!res || res->status != 200) {
            state.SkipWithError("request failed");
            break;
        }
        bytes += res->body.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Settings(benchmark::State& state) {
    Run(state, kSettingsPath, true);
}
void BM_Stats(benchmark::State& state) {
    Run(state, kStatsPath, true);
}
void BM_StatsNewConnection(benchmark::State& state) {
    Run(state, kStatsPath, false);
}

BENCHMARK(BM_Settings)->Iterations(2000)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_Stats)->Iterations(2000)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_StatsNewConnection)->Iterations(500)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::string dir = (std::filesystem::temp_directory_path() / "dusktown-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    std::string error;
    auto store = StatsStore::Open(dir + "/bench.db", &error);
    if (!store) {
        std::fprintf(stderr, "bench_backend: %s\n", error.c_str());
        return 1;
    }
    BackendService service(*store, BenchConfig());
    // Request lines would swamp the report; the cost of formatting them stays in.
    RequestLog log([](const std::string&) {});
    ServerSettings settings;
    settings.threads = 8;
    BackendServer server(service, log, settings);
    gPort = server.Bind("127.0.0.1", 0, &error);
    if (gPort <= 0) {
        std::fprintf(stderr, "bench_backend: %s\n", error.c_str());
        return 1;
    }
    std::thread serving([&server] { server.Serve(); });

    benchmark::RunSpecifiedBenchmarks();

    server.Stop();
    serving.join();
    auto summary = store->Summary();
    std::fprintf(stderr, "bench_backend: %lld stats rows stored, %llu requests served\n",
                 summary ? static_cast<long long>(summary->statsRows) : -1LL,
                 static_cast<unsigned long long>(server.RequestsServed()));
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    benchmark::Shutdown();
    return 0;
}
