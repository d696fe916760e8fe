// Two dusktown-backend instances on one PostgreSQL database, as behind a
// balancer: clients spread over both, one instance is stopped with SIGTERM while
// the other serves, and every acknowledged row is stored exactly once. Skipped
// without $DUSKTOWN_TEST_POSTGRES (.ci/run starts a throw-away server).
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "backend/PostgresStore.h"
#include "tests/backend/PostgresDatabase.h"
#include "tests/support/BackgroundProcess.h"

using namespace dusk::test;
namespace fs = std::filesystem;

namespace {

constexpr double kAnswerSeconds = 20.0;

std::string StatsTarget(int duration) {
    return "/stats.php?app=and.w6&user_id=1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C&ver=1.0.0&"
           "duration=" +
           std::to_string(duration) + "&level=4&workers=7&type=invoke";
}

struct Instance {
    std::unique_ptr<BackgroundProcess> process;
    int port = 0;
};

Instance Start(const std::string& url, const fs::path& errPath) {
    Instance instance;
    instance.process = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{DUSKTOWN_BACKEND_BINARY, "--port", "0", "--db", url, "--config",
                                 std::string(DUSKTOWN_E2E_DATA) + "/served.json"},
        errPath.string());
    const auto line = instance.process->ReadLine(kAnswerSeconds);
    if (line && line->find("listening on http://127.0.0.1:") != std::string::npos)
        instance.port = std::atoi(line->c_str() + line->rfind(':') + 1);
    return instance;
}

TEST(TwoInstances, OneDatabaseKeepsEveryAcknowledgedRowOnceThroughAStop) {
    dusk::backend::test::PostgresDatabase db;
    if (!db.Available()) GTEST_SKIP() << "DUSKTOWN_TEST_POSTGRES is not set";
    const fs::path dir = fs::temp_directory_path() / ("dusktown-two-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Instance a = Start(db.Url(), dir / "a.err");
    Instance b = Start(db.Url(), dir / "b.err");
    ASSERT_GT(a.port, 0);
    ASSERT_GT(b.port, 0);

    constexpr int kClients = 4;
    constexpr int kRequestsEach = 150;
    std::mutex ackedMutex;
    std::vector<int> acked;
    std::atomic<int> ackCount{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client toA("127.0.0.1", a.port), toB("127.0.0.1", b.port);
            for (httplib::Client* client : {&toA, &toB}) {
                client->set_url_encode(false);
                client->set_keep_alive(true);
                client->set_read_timeout(5, 0);
            }
            bool aGone = false;
            for (int i = 0; i < kRequestsEach; ++i) {
                const int duration = c * 100000 + i;
                // What a balancer does: spread, and pass over an instance that is gone.
                bool useA = !aGone && i % 2 == 0;
                auto res = (useA ? toA : toB).Get(StatsTarget(duration));
                if (!res && useA) {
                    aGone = true;
                    res = toB.Get(StatsTarget(duration + 50000));
                    if (res && res->status == 200) {
                        std::lock_guard lock(ackedMutex);
                        acked.push_back(duration + 50000);
                    }
                    ++ackCount;
                    continue;
                }
                if (res && res->status == 200) {
                    std::lock_guard lock(ackedMutex);
                    acked.push_back(duration);
                }
                ++ackCount;
            }
        });
    }
    while (ackCount < kClients * kRequestsEach / 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    a.process->Signal(SIGTERM);
    EXPECT_EQ(a.process->Wait(kAnswerSeconds), 0);
    for (auto& t : clients) t.join();
    b.process->Signal(SIGTERM);
    EXPECT_EQ(b.process->Wait(kAnswerSeconds), 0);

    auto store = dusk::backend::PostgresStore::Open(db.Url());
    ASSERT_TRUE(store);
    std::map<int, int> stored;
    for (const auto& row : store->ReadStats()) ++stored[static_cast<int>(row.record.duration)];
    EXPECT_GE(acked.size(), static_cast<std::size_t>(kClients * kRequestsEach * 9 / 10));
    for (int duration : acked) EXPECT_EQ(stored[duration], 1) << "duration " << duration;
    // A request whose answer the stop cut off was not acknowledged; its client may have
    // sent it again, so it can be stored twice (the protocol has no request id to
    // recognise the second copy). Nothing is stored more often than it was sent.
    const std::set<int> acknowledged(acked.begin(), acked.end());
    for (const auto& [duration, count] : stored)
        EXPECT_LE(count, acknowledged.count(duration) ? 1 : 2) << "duration " << duration;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
