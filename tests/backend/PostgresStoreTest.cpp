// The PostgreSQL store against a real server (skipped without one): the same
// schema version as SQLite, rows stored verbatim, the player's upsert, the
// summary, and instances opening and writing one database at the same time.
#include "backend/PostgresStore.h"

#include <gtest/gtest.h>

#include <thread>

#include "PostgresDatabase.h"
#include "TestSupport.h"
#include "backend/BackendServer.h"
#include "backend/StoreSchema.h"

namespace dusk::backend {
namespace {

using test::kOtherUserId;
using test::kUserId;
using test::PostgresDatabase;

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the test running.
#define REQUIRE_POSTGRES(db) \
    if (!(db).Available()) GTEST_SKIP() << "DUSKTOWN_TEST_POSTGRES is not set"

// A valid report with the largest 32-bit duration, so that a narrower column would show. Currency
// and revenue stay unset, as for a session without an ad.
StatsReport Report(const std::string& type, const std::string& userId = kUserId) {
    StatsReport r;
    r.client = {"and.w6", userId, "1.0.0"};
    r.duration = 2147483647;
    r.level = 4;
    r.workers = 7;
    r.type = type;
    return r;
}

TEST(PostgresStore, InstancesOpeningANewDatabaseTogetherMigrateItOnce) {
    // Declared before the stores, so that it is destroyed after them and drops the database once
    // they are gone. The other tests keep the same order.
    PostgresDatabase db;
    REQUIRE_POSTGRES(db);
    // Both vectors get their full size before the threads start. Each thread writes its own slot,
    // so no lock is needed, but neither vector may be resized until the joins are done.
    std::vector<std::unique_ptr<PostgresStore>> stores(4);
    std::vector<std::string> errors(stores.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < stores.size(); ++i)
        threads.emplace_back([&, i] { stores[i] = PostgresStore::Open(db.Url(), &errors[i], 2); });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < stores.size(); ++i) {
        ASSERT_TRUE(stores[i]) << errors[i];
        EXPECT_EQ(stores[i]->SchemaVersion(), StoreSchema::kVersion);
    }
    // A database from a newer program is refused, not written.
    ASSERT_TRUE(db.Exec("UPDATE dusktown_schema SET version = 99"));
    std::string error;
    EXPECT_FALSE(PostgresStore::Open(db.Url(), &error));
    // The message has to name the version that was found.
    EXPECT_NE(error.find("99"), std::string::npos) << error;
}

TEST(PostgresStore, StoresEveryKindOfRowVerbatimAndCountsThem) {
    PostgresDatabase db;
    REQUIRE_POSTGRES(db);
    std::string error;
    auto store = RecordStore::Open(db.Url(), &error);
    ASSERT_TRUE(store) << error;
    // Holds a quote that would end an SQL literal, a comment mark, Cyrillic and Chinese letters, a
    // parameter placeholder, and a backslash followed by "x00" as plain characters. Any quoting,
    // expansion or unescaping on the way would change it.
    const std::string hostile = "'; DROP TABLE stats;-- \xD0\x96\xE5\xAD\x97 $1 \\x00";
    StatsReport ad = Report("watched_ad");
    ad.currency = "USD";
    ad.revenue = 0.0123;
    ASSERT_TRUE(store->RecordSettingsRequest({{"and.w6", kUserId, "1.0.0"}, hostile}, 1000, &error))
        << error;
    // This request arrives second but carries an earlier time and no source. The player read below
    // must still show 1000 as the first time and keep the source of the first request.
    ASSERT_TRUE(store->RecordSettingsRequest({{"and.w6", kUserId, "1.0.1"}, std::nullopt}, 900));
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 2000));
    ASSERT_TRUE(store->RecordStats(ad, 3000));
    ASSERT_TRUE(store->RecordFeedback({{"and.w6", kOtherUserId, "1.0.0"}, hostile}, 4000));

    auto settings = store->ReadSettingsRequests();
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].record.source, hostile);
    EXPECT_FALSE(settings[1].record.source);
    auto stats = store->ReadStats();
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].record.duration, 2147483647);
    EXPECT_FALSE(stats[0].record.currency);
    EXPECT_EQ(stats[1].record.currency, "USD");
    // The fallback 0 turns a missing revenue into a failed comparison instead of an exception.
    EXPECT_DOUBLE_EQ(stats[1].record.revenue.value_or(0), 0.0123);
    EXPECT_EQ(stats[1].receivedMs, 3000);
    auto feedback = store->ReadFeedback();
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0].record.text, hostile);

    // The player: first and latest time, last version, the last source sent.
    auto player = store->ReadPlayer("and.w6", kUserId);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->firstSeenMs, 1000);
    EXPECT_EQ(player->lastSeenMs, 3000);
    EXPECT_EQ(player->installSource, hostile);

    auto summary = store->Summary();
    ASSERT_TRUE(summary);
    // The four settings and stats rows share one user and count as one player; the feedback comes
    // from the other user and adds the second.
    EXPECT_EQ(summary->players, 2);
    EXPECT_EQ(summary->settingsRequests, 2);
    EXPECT_EQ(summary->statsRows, 2);
    EXPECT_EQ(summary->feedbackMessages, 1);
    EXPECT_EQ(summary->sessionsByType["invoke"], 1);
    EXPECT_EQ(summary->sessionsByType["watched_ad"], 1);
    EXPECT_EQ(summary->sessionsByType["won"], 0);
}

TEST(PostgresStore, ParallelWritersThroughAFewConnectionsLoseNothing) {
    PostgresDatabase db;
    REQUIRE_POSTGRES(db);
    auto store = PostgresStore::Open(db.Url(), nullptr, 3);
    ASSERT_TRUE(store);
    std::atomic<int> ok{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&] {
            // Results are added up rather than asserted in the threads: 8 writers with 25 rows
            // each must give 200 successes.
            for (int i = 0; i < 25; ++i) ok += store->RecordStats(Report("invoke"), 1000 + i);
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(ok.load(), 200);
    EXPECT_EQ(store->ReadStats().size(), 200u);
    // All writers report the same user, so their concurrent updates meet in a single player row
    // and must not create a second.
    EXPECT_EQ(store->Summary()->players, 1);
}

TEST(PostgresStore, AStoppedServerFailsTheRequestAndTheStoreRecovers) {
    PostgresDatabase db;
    REQUIRE_POSTGRES(db);
    auto store = PostgresStore::Open(db.Url(), nullptr, 2);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 1));
    // Every connection of the store is cut, as a server restart would.
    ASSERT_TRUE(
        db.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    std::string error;
    // The first write after the cut meets a dead connection and must report failure, not success.
    // The next one has to work on the same store without reopening it, so "invoke" and "won"
    // remain and "quit" is lost.
    EXPECT_FALSE(store->RecordStats(Report("quit"), 2, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(store->RecordStats(Report("won"), 3, &error)) << error;
    EXPECT_EQ(store->ReadStats().size(), 2u);
}

}  // namespace
}  // namespace dusk::backend
