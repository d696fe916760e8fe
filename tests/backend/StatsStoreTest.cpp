/*
 * Exercises StatsStore against SQLite databases, nearly all of them files in a TempDir that
 * belongs to one test. Records go in through the Record calls with an explicit receive time and
 * come back through the Read calls or Summary, so the expected times are fixed numbers and not
 * clock values. Where the state of the file itself matters, a second, raw SQLite connection reads
 * or prepares it beside the store. The last tests give Open paths it must refuse, and one database
 * that lives in memory.
 */
#include "backend/StatsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "TestSupport.h"
#include "backend/StoreSchema.h"

namespace dusk::backend {
namespace {

using test::kOtherUserId;
using test::kUserId;
using test::TempDir;

// Spliced into SQL, the quote would end the string literal, the DROP would run as its own
// statement and the dashes would comment out the rest. Bound as a parameter it is plain text.
const std::string kHostile = "'; DROP TABLE stats;--";

ClientIdentity Client(const std::string& userId = kUserId, const std::string& version = "1.0.0") {
    return {"and.w6", userId, version};
}

// Leaves currency and revenue unset; the read-back test relies on that to see that absent values
// stay absent.
StatsReport Report(const std::string& type, std::int64_t duration = 125) {
    StatsReport r;
    r.client = Client();
    r.duration = duration;
    r.level = 4;
    r.workers = 7;
    r.type = type;
    return r;
}

// A raw connection, to look at the file the way an operator's sqlite3 shell would.
std::int64_t CountRows(const std::string& path, const std::string& table) {
    // Opened read-only, so a wrong path fails instead of creating an empty database.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    SqliteStatement q(db, "SELECT count(*) FROM " + table);
    // A query that yields no row gives -1, which can't be mistaken for an empty table's 0.
    std::int64_t n = q.Next() ? q.ColumnInt(0) : -1;
    // The statement has to be released first: sqlite3_close refuses to close a connection that
    // still has unfinalised statements.
    q = {};
    sqlite3_close(db);
    return n;
}

TEST(StatsStore, CreatesTheSchemaInWalMode) {
    TempDir dir;
    std::string error;
    auto store = StatsStore::Open(dir.File("new.db"), &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->SchemaVersion(), StoreSchema::kVersion);
    EXPECT_EQ(store->JournalMode(), "wal");
}

TEST(StatsStore, WritesAndReadsBackStatsRows) {
    TempDir dir;
    auto store = StatsStore::Open(dir.File("s.db"));
    ASSERT_TRUE(store);
    StatsReport ad = Report("watched_ad", 300);
    ad.currency = "USD";
    ad.revenue = 0.0123;
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 1000));
    ASSERT_TRUE(store->RecordStats(ad, 2000));
    auto rows = store->ReadStats();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].receivedMs, 1000);
    EXPECT_EQ(rows[0].record.type, "invoke");
    EXPECT_EQ(rows[0].record.duration, 125);
    EXPECT_EQ(rows[0].record.level, 4);
    EXPECT_EQ(rows[0].record.workers, 7);
    EXPECT_EQ(rows[0].record.client.userId, kUserId);
    EXPECT_FALSE(rows[0].record.currency);
    EXPECT_FALSE(rows[0].record.revenue);
    EXPECT_EQ(rows[1].record.type, "watched_ad");
    EXPECT_EQ(rows[1].record.currency, "USD");
    // A missing revenue becomes 0 here and fails the comparison.
    EXPECT_DOUBLE_EQ(rows[1].record.revenue.value_or(0), 0.0123);
    // Rows come back in the order they were written, with ids that grow.
    EXPECT_LT(rows[0].id, rows[1].id);
}

TEST(StatsStore, WritesAndReadsBackSettingsRequestsAndFeedback) {
    TempDir dir;
    auto store = StatsStore::Open(dir.File("s.db"));
    ASSERT_TRUE(store);
    ASSERT_TRUE(
        store->RecordSettingsRequest({Client(), std::string("utm_source=google-play")}, 10));
    ASSERT_TRUE(store->RecordSettingsRequest({Client(kOtherUserId), std::nullopt}, 20));
    // The line break and the three-byte UTF-8 character at the end must both come back unchanged.
    ASSERT_TRUE(store->RecordFeedback({Client(), "Zu schwer\nWelle 3 \xE2\x98\xA0"}, 30));
    auto settings = store->ReadSettingsRequests();
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].record.source, "utm_source=google-play");
    EXPECT_EQ(settings[1].record.client.userId, kOtherUserId);
    EXPECT_FALSE(settings[1].record.source);
    auto feedback = store->ReadFeedback();
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0].record.text, "Zu schwer\nWelle 3 \xE2\x98\xA0");
    EXPECT_EQ(feedback[0].receivedMs, 30);
}

TEST(StatsStore, BindsHostileTextVerbatim) {
    TempDir dir;
    auto store = StatsStore::Open(dir.File("h.db"));
    ASSERT_TRUE(store);
    // The store trusts no caller: even values the validator would refuse are bound, not spliced.
    StatsReport r = Report(kHostile);
    // App, user id and version are all hostile, so the player lookup below is tested with the same
    // text as its key.
    r.client = {kHostile, kHostile, kHostile};
    r.currency = kHostile;
    ASSERT_TRUE(store->RecordStats(r, 1));
    ASSERT_TRUE(store->RecordFeedback({Client(), kHostile}, 2));
    ASSERT_TRUE(store->RecordSettingsRequest({Client(), kHostile}, 3));
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 4));  // the table is still there

    auto stats = store->ReadStats();
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].record.client.app, kHostile);
    EXPECT_EQ(stats[0].record.client.userId, kHostile);
    EXPECT_EQ(stats[0].record.client.version, kHostile);
    EXPECT_EQ(stats[0].record.type, kHostile);
    EXPECT_EQ(stats[0].record.currency, kHostile);
    EXPECT_EQ(store->ReadFeedback().at(0).record.text, kHostile);
    EXPECT_EQ(store->ReadSettingsRequests().at(0).record.source, kHostile);
    // No call here creates a player directly: recording the stats row did it, under the app and
    // user id of its client.
    auto player = store->ReadPlayer(kHostile, kHostile);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->lastVersion, kHostile);
}

TEST(StatsStore, KeepsBytesAfterANul) {
    TempDir dir;
    auto store = StatsStore::Open(dir.File("n.db"));
    ASSERT_TRUE(store);
    // The explicit length is 6 + 1 + 5 = 12 bytes. Without it the string would end at the NUL, and
    // the test would no longer cover the bytes behind it.
    std::string text("before\0after", 12);
    ASSERT_TRUE(store->RecordFeedback({Client(), text}, 1));
    EXPECT_EQ(store->ReadFeedback().at(0).record.text, text);
}

TEST(StatsStore, TracksPlayers) {
    TempDir dir;
    auto store = StatsStore::Open(dir.File("p.db"));
    ASSERT_TRUE(store);
    // Three contacts by one player at 100, 200 and 300. The first sets the first-seen time and the
    // source, and the last moves the last-seen time and the version.
    ASSERT_TRUE(
        store->RecordSettingsRequest({Client(kUserId, "1.0.0"), std::string("store")}, 100));
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 200));
    ASSERT_TRUE(store->RecordSettingsRequest({Client(kUserId, "1.1.0"), std::nullopt}, 300));
    auto player = store->ReadPlayer("and.w6", kUserId);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->firstSeenMs, 100);
    EXPECT_EQ(player->lastSeenMs, 300);
    EXPECT_EQ(player->lastVersion, "1.1.0");
    EXPECT_EQ(player->installSource, "store");  // a request without source keeps the known one
    // An unknown user gives an empty result, not a blank player.
    EXPECT_FALSE(store->ReadPlayer("and.w6", kOtherUserId));
}

TEST(StatsStore, SummarisesEveryTable) {
    TempDir dir;
    auto store = StatsStore::Open(dir.File("sum.db"));
    ASSERT_TRUE(store);
    auto empty = store->Summary();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->players, 0);
    // The map holds the session types at zero even before a row exists, so at() finds a type that
    // was never reported.
    EXPECT_EQ(empty->sessionsByType.size(), 6u);
    EXPECT_EQ(empty->sessionsByType.at("watched_ad"), 0);

    ASSERT_TRUE(store->RecordSettingsRequest({Client(), std::nullopt}, 1));
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 2));
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 3));
    ASSERT_TRUE(store->RecordStats(Report("quit"), 4));
    StatsReport other = Report("won");
    // Same app but another user id, which makes this a second player. The other records share one
    // identity and count as one, hence 2 players from 6 records.
    other.client.userId = kOtherUserId;
    ASSERT_TRUE(store->RecordStats(other, 5));
    ASSERT_TRUE(store->RecordFeedback({Client(), "hi"}, 6));
    auto summary = store->Summary();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->players, 2);
    EXPECT_EQ(summary->settingsRequests, 1);
    EXPECT_EQ(summary->statsRows, 4);
    EXPECT_EQ(summary->feedbackMessages, 1);
    EXPECT_EQ(summary->sessionsByType.at("invoke"), 2);
    EXPECT_EQ(summary->sessionsByType.at("quit"), 1);
    EXPECT_EQ(summary->sessionsByType.at("won"), 1);
    EXPECT_EQ(summary->sessionsByType.at("failed"), 0);
}

TEST(StatsStore, RowsSurviveReopening) {
    TempDir dir;
    std::string path = dir.File("persist.db");
    {
        // The inner scope destroys the store, so the checks after it read what is in the file and
        // nothing held by the first instance.
        auto store = StatsStore::Open(path);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->RecordStats(Report("completed"), 1));
        ASSERT_TRUE(store->RecordFeedback({Client(), "kept"}, 2));
    }
    EXPECT_EQ(CountRows(path, "stats"), 1);
    auto again = StatsStore::Open(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->SchemaVersion(), StoreSchema::kVersion);
    EXPECT_EQ(again->ReadStats().size(), 1u);
    EXPECT_EQ(again->ReadFeedback().at(0).record.text, "kept");
}

TEST(StatsStore, ACommittedRowIsVisibleToAnotherConnectionAtOnce) {
    TempDir dir;
    std::string path = dir.File("visible.db");
    auto store = StatsStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->RecordStats(Report("invoke"), 1));
    // The store is still open here, so the row must have been committed by the time RecordStats
    // returned, not at close.
    EXPECT_EQ(CountRows(path, "stats"), 1);
}

TEST(StatsStore, WritesCommittedTogetherFailOnlyOneByOne) {
    TempDir dir;
    std::string path = dir.File("g.db");
    auto store = StatsStore::Open(path);
    ASSERT_TRUE(store);
    // A row the database itself refuses, among many writers whose commits are grouped.
    sqlite3* raw = nullptr;
    // The trigger goes in after Open because it needs the stats table to exist. It rejects a row
    // with duration 13 from inside the database, past any check made before the insert.
    sqlite3_open(path.c_str(), &raw);
    ASSERT_TRUE(SqliteExec(raw,
                           "CREATE TRIGGER refuse BEFORE INSERT ON stats "
                           "WHEN NEW.duration = 13 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    sqlite3_close(raw);
    std::atomic<int> ok{0}, failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                std::string error;
                // Of i = 0 to 49, the values 3, 13, 23, 33 and 43 are sent as 13. That is 5
                // refusals per writer, so 8 writers give 40 failures and 360 successes; i = 13 is
                // already among the five.
                if (store->RecordStats(Report("invoke", i % 10 == 3 ? 13 : i), 1000, &error)) {
                    ++ok;
                } else {
                    ++failed;
                    EXPECT_NE(error.find("refused"), std::string::npos) << error;
                }
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed.load(), 40);
    EXPECT_EQ(ok.load(), 360);
    // Counted in the file: a refused row must not take down the rows committed along with it, nor
    // may a row reported as written be missing.
    EXPECT_EQ(CountRows(path, "stats"), 360);
}

TEST(StatsStore, RefusesADatabaseFromANewerProgram) {
    TempDir dir;
    std::string path = dir.File("newer.db");
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        SqliteExec(db, "PRAGMA user_version = " + std::to_string(StoreSchema::kVersion + 1));
        sqlite3_close(db);
    }
    std::string error;
    EXPECT_FALSE(StatsStore::Open(path, &error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(StatsStore, RefusesAFileThatIsNotADatabase) {
    TempDir dir;
    std::string path = dir.File("junk.db");
    // The content must not be empty, since SQLite accepts a zero-length file as a new database.
    test::WriteFile(path, std::string(4096, 'x'));
    std::string error;
    EXPECT_FALSE(StatsStore::Open(path, &error));
    EXPECT_FALSE(error.empty());
}

// SQLite creates a missing file but not missing folders, so Open has to fail and say why.
TEST(StatsStore, RefusesAMissingFolder) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(StatsStore::Open(dir.File("no/such/folder/x.db"), &error));
    EXPECT_FALSE(error.empty());
}

// An in-memory database can't use WAL, so Open must accept another journal mode here. A plain
// :memory: database is also private to its connection, so reads have to reach the one that was
// written.
TEST(StatsStore, WorksInMemory) {
    auto store = StatsStore::Open(":memory:");
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->RecordStats(Report("won"), 1));
    EXPECT_EQ(store->ReadStats().size(), 1u);
}

}  // namespace
}  // namespace dusk::backend
