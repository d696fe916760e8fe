/*
 * Sends real HTTP requests to a backend running in the test process and then reads its store
 * directly, so both the reply and the saved rows are checked. Most tests follow one path: start a
 * RunningServer, take a client from it, send a request and compare the rows. A table of malformed
 * requests shows that a refusal leaves the store empty and the server working. The last tests
 * build a BackendServer by hand or stop one under load, to fix the order of Bind, Serve and Stop
 * and what happens to requests in flight.
 */
#include "backend/BackendServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

#include "TestSupport.h"
#include "backend/ConfigDocument.h"

namespace dusk::backend {
namespace {

using test::kOtherUserId;
using test::kUserId;
using test::RunningServer;

const char* kForm = "application/x-www-form-urlencoded";

// The identity travels in the query even for a POST; the form body carries just the message.
std::string FeedbackPath(const std::string& userId = kUserId) {
    return "/operations.php?operation=feedback&" + RunningServer::IdentityQuery(userId);
}

// Adds up the three kinds of rows a request can leave, so a single zero shows that none of them
// was written.
std::size_t StoredRows(StatsStore& store) {
    return store.ReadStats().size() + store.ReadFeedback().size() +
           store.ReadSettingsRequests().size();
}

TEST(BackendServer, ServesTheConfigurationAsJson) {
    RunningServer server;
    auto client = server.Client();
    auto res = client.Get("/settings.php?" + RunningServer::IdentityQuery());
    // A Result is false when no reply arrived, and reading the status would then be invalid, so
    // this check has to end the test.
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    // The body must match the file byte for byte; a configuration that was parsed and written out
    // again could differ in spacing or key order.
    EXPECT_EQ(res->body, test::ReadFile(test::TestConfigPath()));
    auto rows = server.Store().ReadSettingsRequests();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].record.client.userId, kUserId);
    EXPECT_EQ(rows[0].record.client.version, "1.0.0");
    // Without a source parameter the field stays empty as an optional, which is distinct from an
    // empty text.
    EXPECT_FALSE(rows[0].record.source);
}

TEST(BackendServer, RecordsTheInstallSourceDecoded) {
    RunningServer server;
    auto client = server.Client();
    // As the game builds it: "&source=" + the install source, URL-escaped.
    std::string source = "utm_source=google-play&utm_medium=organic";
    // The source has its own ampersand and equals signs. Unescaped, its utm_medium part would be
    // read as another parameter of the request.
    auto res = client.Get("/settings.php?" + RunningServer::IdentityQuery() +
                          "&source=" + test::UrlEncode(source));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto rows = server.Store().ReadSettingsRequests();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].record.source, source);
    // The source is kept in two places: on the request row and on the player, who is looked up by
    // app and user id together.
    EXPECT_EQ(server.Store().ReadPlayer("and.w6", kUserId)->installSource, source);
}

TEST(BackendServer, ServesAReplacedConfiguration) {
    RunningServer server;
    // Replaced while the server is already running, so the next request must get the new text
    // without a restart.
    server.Service().ReplaceConfig(ConfigDocument::FromText(R"({"version": 27})", "fresh"));
    auto res = server.Client().Get("/settings.php?" + RunningServer::IdentityQuery());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, R"({"version": 27})");
}

TEST(BackendServer, StoresOneStatsRowPerRequest) {
    RunningServer server;
    auto client = server.Client();
    for (const char* type : {"invoke", "completed", "won", "failed", "quit"}) {
        auto res = client.Get("/stats.php?" + RunningServer::StatsQuery(kUserId, type));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << type << " " << res->body;
    }
    // An ad view carries a currency and a revenue on top of the common fields; the table below
    // shows that leaving out the revenue is refused.
    auto ad = client.Get("/stats.php?" + RunningServer::StatsQuery(kUserId, "watched_ad") +
                         "&currency=USD&revenue=0.0042");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->status, 200);
    auto rows = server.Store().ReadStats();
    // Five plain types and one ad view make six rows. The indexes below rely on rows coming back
    // in the order they were sent, with the ad view last at index 5.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].record.type, "invoke");
    EXPECT_EQ(rows[0].record.duration, 125);
    EXPECT_EQ(rows[5].record.currency, "USD");
    // A missing revenue turns into 0 here, which fails the comparison instead of reading an empty
    // optional.
    EXPECT_DOUBLE_EQ(rows[5].record.revenue.value_or(0), 0.0042);
}

TEST(BackendServer, StoresFeedbackFromAForm) {
    RunningServer server;
    auto client = server.Client();
    // A line break, a quote with SQL after it and a three-byte UTF-8 character must all come back
    // as plain text, exactly as sent.
    std::string text = "Wave 3 is too hard!\n'; DROP TABLE stats;-- \xE2\x98\xA0";
    auto res = client.Post(FeedbackPath(), "feedback=" + test::UrlEncode(text), kForm);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    auto rows = server.Store().ReadFeedback();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].record.text, text);
    EXPECT_EQ(rows[0].record.client.userId, kUserId);
    // httplib's own form encoder, as a client built on it would send it.
    httplib::Params params{{"feedback", "second message & more"}};
    auto second = client.Post(FeedbackPath(kOtherUserId), params);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200) << second->body;
    // at(1) throws if the second row is missing, which fails the test rather than reading past the
    // end.
    EXPECT_EQ(server.Store().ReadFeedback().at(1).record.text, "second message & more");
}

// One row of the table: the request to send and the status it must get. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits and underscores.
struct BadRequest {
    const char* name;
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
    int status;
};

// GoogleTest finds this overload by the argument's namespace and prints the short name, not the
// fields, one of which holds a body of about 70000 characters.
void PrintTo(const BadRequest& c, std::ostream* os) {
    *os << c.name;
}

class MalformedRequests : public testing::TestWithParam<BadRequest> {};

// Each row gets a fresh server, so the zero counts below can only come from that row's own
// request. After the refusal a valid request must still succeed.
TEST_P(MalformedRequests, GetA4xxAndStoreNothing) {
    const BadRequest& c = GetParam();
    RunningServer server;
    auto client = server.Client();
    // A method that is not named here falls through to POST, so a new method in the table needs
    // its own branch.
    httplib::Result res = c.method == "GET"      ? client.Get(c.path)
                          : c.method == "HEAD"   ? client.Head(c.path)
                          : c.method == "PUT"    ? client.Put(c.path, c.body, c.contentType)
                          : c.method == "DELETE" ? client.Delete(c.path)
                                                 : client.Post(c.path, c.body, c.contentType);
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status) << res->body;
    // A reply to HEAD has no body, so there is no error document to examine.
    if (c.method != "HEAD") {
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        // With false as the last argument, parse returns a discarded value for bad JSON instead of
        // throwing, and the object check then fails with the body printed.
        auto body = nlohmann::json::parse(res->body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << res->body;
        EXPECT_TRUE(body.contains("error"));
    }
    EXPECT_EQ(StoredRows(server.Store()), 0u);
    // Players are counted apart from the rows, so a refused request must not register its sender
    // either.
    EXPECT_EQ(server.Store().Summary()->players, 0);
    // ...and the server keeps serving.
    auto next = client.Get("/stats.php?" + RunningServer::StatsQuery());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
}

// A valid identity for rows that test something else, so that their refusal comes from the one
// part that is wrong.
const std::string kIdQuery = RunningServer::IdentityQuery();

// The status tells the cause: 400 for bad or missing values, 404 for an unknown path, 405 for a
// known path with the wrong method, 413, 414 and 415 for body size, address length and content
// type. The two long messages hit different limits: a body of 5009 bytes, with the 9 of
// "feedback=", is read and its text refused with 400, while one of 70009 bytes is stopped with
// 413.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedRequests,
    testing::Values(
        BadRequest{"settings_no_user", "GET", "/settings.php?app=and.w6&ver=1.0.0", "", "", 400},
        BadRequest{"settings_bad_guid", "GET", "/settings.php?app=and.w6&user_id=42&ver=1.0.0", "",
                   "", 400},
        BadRequest{"settings_sql_user", "GET",
                   "/settings.php?app=and.w6&user_id=%27%3B%20DROP%20TABLE%20stats%3B--&ver=1.0.0",
                   "", "", 400},
        BadRequest{"settings_unknown_key", "GET", "/settings.php?" + kIdQuery + "&x=1", "", "",
                   400},
        BadRequest{"stats_bad_type", "GET",
                   "/stats.php?" + RunningServer::StatsQuery(kUserId, "hacked"), "", "", 400},
        BadRequest{"stats_text_level", "GET",
                   "/stats.php?" + kIdQuery + "&duration=1&level=x&workers=1&type=won", "", "",
                   400},
        BadRequest{"stats_no_query", "GET", "/stats.php", "", "", 400},
        BadRequest{"stats_bad_escape", "GET", "/stats.php?" + RunningServer::StatsQuery() + "%zz",
                   "", "", 400},
        BadRequest{
            "stats_ad_no_revenue", "GET",
            "/stats.php?" + RunningServer::StatsQuery(kUserId, "watched_ad") + "&currency=USD", "",
            "", 400},
        BadRequest{"feedback_empty", "POST", FeedbackPath(), kForm, "feedback=", 400},
        BadRequest{"feedback_missing", "POST", FeedbackPath(), kForm, "message=hi", 400},
        BadRequest{"feedback_json", "POST", FeedbackPath(), "application/json",
                   R"({"feedback":"hi"})", 415},
        BadRequest{"feedback_too_long", "POST", FeedbackPath(), kForm,
                   "feedback=" + std::string(5000, 'a'), 400},
        BadRequest{"feedback_body_over_limit", "POST", FeedbackPath(), kForm,
                   "feedback=" + std::string(70000, 'a'), 413},
        BadRequest{"feedback_other_operation", "POST",
                   "/operations.php?operation=purchase&" + kIdQuery, kForm, "feedback=hi", 400},
        BadRequest{"feedback_no_identity", "POST", "/operations.php?operation=feedback", kForm,
                   "feedback=hi", 400},
        BadRequest{"feedback_by_get", "GET", FeedbackPath(), "", "", 405},
        BadRequest{"stats_by_post", "POST", "/stats.php?" + RunningServer::StatsQuery(), kForm, "",
                   405},
        BadRequest{"stats_by_head", "HEAD", "/stats.php?" + RunningServer::StatsQuery(), "", "",
                   405},
        BadRequest{"settings_by_put", "PUT", "/settings.php?" + kIdQuery, "text/plain", "x", 405},
        BadRequest{"summary_by_delete", "DELETE", "/summary", "", "", 405},
        BadRequest{"summary_by_head", "HEAD", "/summary", "", "", 405},
        BadRequest{"unknown_path", "GET", "/admin.php?" + kIdQuery, "", "", 404},
        BadRequest{"path_prefix", "GET", "/stats.php.bak?" + RunningServer::StatsQuery(), "", "",
                   404},
        BadRequest{"uri_too_long", "GET",
                   "/stats.php?" + RunningServer::StatsQuery() + "&" + std::string(9000, 'a'), "",
                   "", 414}),
    [](const testing::TestParamInfo<BadRequest>& p) { return std::string(p.param.name); });

TEST(BackendServer, SummaryCountsTheStoreForLoopbackClients) {
    RunningServer server;
    auto client = server.Client();
    // The setup requests are asserted one by one, since the totals below mean nothing if one of
    // them failed.
    ASSERT_EQ(client.Get("/settings.php?" + RunningServer::IdentityQuery())->status, 200);
    ASSERT_EQ(client.Get("/stats.php?" + RunningServer::StatsQuery(kUserId, "invoke"))->status,
              200);
    ASSERT_EQ(client.Get("/stats.php?" + RunningServer::StatsQuery(kOtherUserId, "quit"))->status,
              200);
    ASSERT_EQ(client.Post(FeedbackPath(), "feedback=hello", kForm)->status, 200);
    auto res = client.Get("/summary");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    auto summary = nlohmann::json::parse(res->body);
    // Four requests come from two users: one sent the settings, invoke and feedback requests, the
    // other just the quit. Players are therefore counted once each, not per request.
    EXPECT_EQ(summary["players"], 2);
    EXPECT_EQ(summary["settings_requests"], 1);
    EXPECT_EQ(summary["stats_rows"], 2);
    EXPECT_EQ(summary["feedback_messages"], 1);
    EXPECT_EQ(summary["sessions"]["invoke"], 1);
    EXPECT_EQ(summary["sessions"]["quit"], 1);
    // A type without rows must still be listed with 0. A missing key would read as null, which
    // does not equal 0.
    EXPECT_EQ(summary["sessions"]["watched_ad"], 0);
}

TEST(BackendServer, SummaryIsRefusedToOtherAddresses) {
    // Only loopback can reach a test server, so the check is exercised on the service.
    RunningServer server;
    // Private, public and IPv4-mapped IPv6 forms are all refused, so the check cannot rest on one
    // notation.
    for (const char* address : {"10.1.2.3", "192.168.0.10", "2001:db8::1", "::ffff:8.8.8.8"}) {
        HttpReply reply = server.Service().Summary(address);
        EXPECT_EQ(reply.status, 403) << address;
        // The refusal must not carry the counts along in its body.
        EXPECT_EQ(reply.body.find("players"), std::string::npos);
    }
    EXPECT_EQ(server.Service().Summary("127.0.0.1").status, 200);
    EXPECT_EQ(server.Service().Summary("::1").status, 200);
}

TEST(BackendServer, LogsOneLinePerRequestWithoutTheFeedbackTextOrQuery) {
    RunningServer server;
    auto client = server.Client();
    std::string secret = "my-very-private-feedback-text";
    // The message is sent first, so its line is lines[0] below; the requests run one after another
    // and the log keeps that order.
    ASSERT_EQ(client.Post(FeedbackPath(), "feedback=" + secret, kForm)->status, 200);
    ASSERT_EQ(client.Get("/stats.php?" + RunningServer::StatsQuery())->status, 200);
    ASSERT_EQ(client.Get("/stats.php?type=bogus")->status, 400);
    ASSERT_EQ(client.Get("/nowhere")->status, 404);
    // Stopped before the log is read, so that requests are finished and both the lines and the
    // final count are complete.
    server.Stop();
    auto lines = server.LogLines();
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(kUserId), std::string::npos) << line;
        // No question mark means that no query was logged, whatever its parameters were.
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find("POST /operations.php 200"), std::string::npos) << lines[0];
    // The log gives the length in place of the text: the message above is 29 characters long.
    EXPECT_NE(lines[0].find("feedback of 29 bytes"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("GET /stats.php 200"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("type=invoke"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("GET /stats.php 400"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("GET /nowhere 404"), std::string::npos) << lines[3];
    // Refused requests count as served too: two with 200, one with 400 and one with 404 make 4.
    EXPECT_EQ(server.Server().RequestsServed(), 4u);
}

TEST(BackendServer, StoresEveryRowFromParallelClients) {
    // Eight clients share four threads, so requests have to wait for one another and the writes to
    // the store overlap.
    ServerSettings settings;
    settings.threads = 4;
    RunningServer server(settings);
    constexpr int kClients = 8;
    constexpr int kRequestsEach = 25;
    std::atomic<int> ok{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // The index is captured by value, because the loop changes it while the thread is already
        // running.
        clients.emplace_back([&, c] {
            auto client = server.Client();
            client.set_keep_alive(c % 2 == 0);  // both fresh and reused connections
            // Every fifth request is a message: i = 4, 9, 14, 19 and 24, so 5 of 25 per client.
            // Eight clients send 200 requests, which must leave 160 stats rows and 40 feedback
            // rows.
            for (int i = 0; i < kRequestsEach; ++i) {
                httplib::Result res =
                    (i % 5 == 4) ? client.Post(FeedbackPath(),
                                               "feedback=message+" + std::to_string(i), kForm)
                                 : client.Get("/stats.php?" + RunningServer::StatsQuery());
                // Threads just count their successes, and the total is checked once after the
                // join.
                if (res && res->status == 200) ++ok;
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(ok.load(), kClients * kRequestsEach);
    server.Stop();
    EXPECT_EQ(server.Store().ReadStats().size(),
              static_cast<std::size_t>(kClients * kRequestsEach * 4 / 5));
    EXPECT_EQ(server.Store().ReadFeedback().size(),
              static_cast<std::size_t>(kClients * kRequestsEach / 5));
}

// A stop that comes before Serve must be remembered. Otherwise Serve would start to listen with
// nobody left to stop it, and the test would hang.
TEST(BackendServer, StopBeforeServeReturnsAtOnce) {
    test::TempDir dir;
    auto store = StatsStore::Open(dir.File("s.db"));
    ASSERT_TRUE(store);
    BackendService service(*store, ConfigDocument::FromText("{}", "t"));
    RequestLog log([](const std::string&) {});
    BackendServer server(service, log);
    // Port 0 lets the system pick a free port, and Bind returns the one chosen, so a good result
    // is above 0.
    ASSERT_GT(server.Bind("127.0.0.1", 0), 0);
    server.Stop();
    // A second stop must do no harm.
    server.Stop();
    // Ending because of a stop counts as success, in contrast to Serve without Bind, which returns
    // false.
    EXPECT_TRUE(server.Serve());
}

TEST(BackendServer, ServeWithoutBindFails) {
    auto store = StatsStore::Open(":memory:");
    ASSERT_TRUE(store);
    BackendService service(*store, ConfigDocument::FromText("{}", "t"));
    RequestLog log([](const std::string&) {});
    BackendServer server(service, log);
    EXPECT_FALSE(server.Serve());
}

TEST(BackendServer, BindReportsAPortInUse) {
    RunningServer first;
    auto store = StatsStore::Open(":memory:");
    ASSERT_TRUE(store);
    BackendService service(*store, ConfigDocument::FromText("{}", "t"));
    RequestLog log([](const std::string&) {});
    BackendServer second(service, log);
    std::string error;
    // The first server still holds this port. Bind signals failure with -1 and names the port in
    // the error text.
    EXPECT_EQ(second.Bind("127.0.0.1", first.Port(), &error), -1);
    EXPECT_NE(error.find(std::to_string(first.Port())), std::string::npos) << error;
}

// Stops the server while a client is still sending and compares the replies the client got with
// the rows in the store.
TEST(BackendServer, StopWaitsForRequestsInFlightAndLosesNoRow) {
    RunningServer server;
    std::atomic<bool> done{false};
    std::atomic<int> acknowledged{0};
    std::thread sender([&] {
        auto client = server.Client();
        client.set_keep_alive(true);
        // The cap of 2000 and the flag both bound the loop, so the thread ends even if the server
        // keeps answering.
        for (int i = 0; i < 2000 && !done; ++i) {
            auto res = client.Get("/stats.php?" + RunningServer::StatsQuery());
            // Once the server has stopped, requests get no reply; that is the expected way out of
            // the loop, not a failure.
            if (!res) break;
            if (res->status == 200) ++acknowledged;
        }
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until 20 requests have been answered, so the stop falls into running traffic. The
    // deadline keeps a server that does not answer from blocking the test.
    while (acknowledged < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(acknowledged.load(), 20);
    server.Stop();
    done = true;
    // Joined before the final comparison, so the count no longer changes. The store may hold more
    // rows than were acknowledged, since a row can be saved and its reply lost.
    sender.join();
    // Every acknowledged row is in the store (a row is committed before its reply).
    EXPECT_GE(server.Store().ReadStats().size(), static_cast<std::size_t>(acknowledged.load()));
}

}  // namespace
}  // namespace dusk::backend
