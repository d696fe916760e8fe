/*
 * Tests the real HTTP client against a server on the loopback address, and the scripted client
 * that answers from prepared rules. Requests to the real client finish on other threads, so tests
 * poll until one is done and only then read its status, body and error. The scripted client needs
 * no server and can hold a reply until it is released, which also lets a test check in which frame
 * a waiting routine resumes.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/platform/HttplibClient.h"
#include "engine/platform/ScriptedHttpClient.h"

using namespace dusk;
using namespace std::chrono_literals;

namespace {

/// Polls until the request is done; the limit only keeps a broken build from hanging.
bool WaitDone(const HttpRequest& r, std::chrono::seconds limit = 20s) {
    // Uses the steady clock, so a change of the system time cannot shorten or stretch the limit.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!r.IsDone() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    // False means the limit ran out, so callers assert on it before they read the result.
    return r.IsDone();
}

// The constructor adds all handlers first, then binds, starts the listening thread and waits until
// it runs, so a test can send requests as soon as the object exists.
struct LoopbackServer {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    // Written on a server thread; tests read these only after the request is done.
    std::string lastBody, lastContentType;

    LoopbackServer() {
        server.Get("/settings.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("{\"version\":26,\"app\":\"" + req.get_param_value("app") + "\"}",
                            "application/json");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/late", [](const httplib::Request&, httplib::Response& res) {
            // Must stay well above the 0.3 s timeout of one test and the 100 ms pause of another.
            std::this_thread::sleep_for(1000ms);
            res.set_content("too late", "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/settings.php?app=moved");
        });
        server.Post("/operations.php", [this](const httplib::Request& req, httplib::Response& res) {
            lastBody = req.body;
            lastContentType = req.get_header_value("Content-Type");
            res.set_content(
                req.get_param_value("operation") + ":" + req.get_param_value("feedback"),
                "text/plain");
        });
        // One byte every 100 ms: each read is quick, the whole reply is not.
        auto trickle = [](const httplib::Request&, httplib::Response& res) {
            // Twenty bytes at 100 ms each take about 2 s, four times the 0.5 s the tests allow.
            res.set_content_provider(20, "text/plain",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(100ms);
                                         return sink.write(offset % 2 ? "b" : "a", 1);
                                     });
        };
        server.Get("/trickle", trickle);
        server.Post("/trickle", trickle);
        // The system picks a free port, so parallel runs do not collide.
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server stops, so it needs its own thread.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // Ends the listening call so that the join can return; destroying a thread that was not
        // joined would end the program.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

TEST(HttplibClient, AnswersSuccessErrorStatusRedirectAndRefusedConnection) {
    LoopbackServer server;
    HttplibClient client(2);
    auto ok = client.Get(server.Url("/settings.php?app=and.w6&user_id=u1"), 5);
    auto missing = client.Get(server.Url("/missing"), 5);
    auto moved = client.Get(server.Url("/moved"), 5);
    ASSERT_TRUE(WaitDone(*ok) && WaitDone(*missing) && WaitDone(*moved));

    EXPECT_TRUE(ok->IsSuccess());
    EXPECT_EQ(ok->Status(), 200);
    EXPECT_EQ(ok->Body(), R"({"version":26,"app":"and.w6"})");
    EXPECT_TRUE(ok->Error().empty());

    EXPECT_FALSE(missing->IsSuccess()) << "an error status is a failure";
    EXPECT_EQ(missing->Status(), 404);
    EXPECT_EQ(missing->Body(), "not here");
    EXPECT_TRUE(missing->Error().empty()) << "a reply arrived";

    EXPECT_TRUE(moved->IsSuccess());
    EXPECT_NE(moved->Body().find("moved"), std::string::npos) << "redirects are followed";

    int closedPort = server.port;
    // Frees the port while the number is kept, so the next request meets a port where nobody
    // listens. The thread is still joined by the destructor.
    server.server.stop();
    auto refused = client.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/", 5);
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_FALSE(refused->IsSuccess());
    // A status of 0 with an error text means no reply arrived, unlike the 404 above, which has a
    // status and no error.
    EXPECT_EQ(refused->Status(), 0);
    EXPECT_FALSE(refused->Error().empty());
}

TEST(HttplibClient, ALateServerTimesOut) {
    LoopbackServer server;
    HttplibClient client(1);
    // The reply takes 1 s and the limit is 0.3 s, so the request must fail before any status
    // arrives.
    auto late = client.Get(server.Url("/late"), 0.3);
    ASSERT_TRUE(WaitDone(*late));
    EXPECT_FALSE(late->IsSuccess());
    EXPECT_EQ(late->Status(), 0);
    EXPECT_NE(late->Error().find("timed out"), std::string::npos) << late->Error();
}

TEST(HttplibClient, ATricklingReplyTimesOutForGetAndPost) {
    LoopbackServer server;
    HttplibClient client(2);
    // Bytes keep arriving well within the limit, so a timeout on each single read would never
    // fire; the limit has to cover the whole exchange.
    auto get = client.Get(server.Url("/trickle"), 0.5);
    auto post = client.PostForm(server.Url("/trickle"), {{"feedback", "hello"}}, 0.5);
    for (const auto& request : {get, post}) {
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_FALSE(request->IsSuccess()) << request->Method();
        EXPECT_NE(request->Error().find("timed out"), std::string::npos)
            << request->Method() << ": " << request->Error();
    }
}

TEST(HttplibClient, PostsAnEscapedForm) {
    LoopbackServer server;
    HttplibClient client;
    auto post = client.PostForm(server.Url("/operations.php?operation=feedback"),
                                {{"feedback", "Too many zombies & not enough gold = 100%"}}, 5);
    ASSERT_TRUE(WaitDone(*post));
    EXPECT_TRUE(post->IsSuccess()) << post->Error();
    EXPECT_EQ(server.lastContentType, "application/x-www-form-urlencoded");
    // In a form a space becomes a plus, while &, = and % must be escaped or they would split or
    // corrupt the field.
    EXPECT_EQ(server.lastBody, "feedback=Too+many+zombies+%26+not+enough+gold+%3D+100%25");
    // The server finds the operation in the query and the feedback in the body, and decodes the
    // text back to what was sent.
    EXPECT_EQ(post->Body(), "feedback:Too many zombies & not enough gold = 100%");
}

TEST(HttplibClient, ManyRequestsShareTheFewWorkersAndAllFinish) {
    LoopbackServer server;
    HttplibClient client(2);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < 12; ++i)
        requests.push_back(client.Get(server.Url("/settings.php?app=" + std::to_string(i)), 5));
    for (size_t i = 0; i < requests.size(); ++i) {
        ASSERT_TRUE(WaitDone(*requests[i]));
        // The quotes are part of the search, so the reply for 11 cannot pass as the one for 1.
        EXPECT_NE(requests[i]->Body().find("\"" + std::to_string(i) + "\""), std::string::npos);
    }
}

TEST(HttplibClient, ClosingCancelsRequestsInFlightAndQueued) {
    LoopbackServer server;
    // Declared outside the block so that the requests outlive the client and can be examined after
    // it is gone.
    std::shared_ptr<HttpRequest> running, queued;
    {
        HttplibClient client(1);
        // Takes up the only worker for a second, which leaves the next request waiting in the
        // queue.
        running = client.Get(server.Url("/late"), 10);
        queued = client.Get(server.Url("/settings.php"), 10);
        // Gives the worker time to start on the slow request, yet ends long before its reply is
        // due.
        std::this_thread::sleep_for(100ms);
    }
    // No polling here: both must be done by the time the client's destructor returns.
    ASSERT_TRUE(running->IsDone() && queued->IsDone()) << "the client waits for nobody";
    EXPECT_EQ(queued->Error(), "cancelled");
    EXPECT_EQ(running->Error(), "cancelled") << "aborted, not waited for";
}

TEST(HttplibClient, BadUrlsFailWithoutANetwork) {
    HttplibClient client(1);
    // In turn: a scheme that is not supported, no scheme, no host, and a path with an empty host.
    for (const char* url : {"ftp://host/x", "settings.php", "http://", "http:///path"}) {
        auto r = client.Get(url, 1);
        ASSERT_TRUE(WaitDone(*r)) << url;
        EXPECT_FALSE(r->IsSuccess()) << url;
        EXPECT_FALSE(r->Error().empty()) << url;
    }
    std::string origin, path;
    // With no path given, a slash goes before the query, and the fragment is dropped because it is
    // not sent to a server.
    ASSERT_TRUE(HttplibClient::SplitUrl("http://h:8080?x=1#frag", origin, path));
    EXPECT_EQ(origin, "http://h:8080");
    EXPECT_EQ(path, "/?x=1");
}

TEST(HttpClient, EscapesQueryValuesAndFormFields) {
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"plain-Text_1.0~", "plain-Text_1.0~"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"utm_source=google-play&utm_medium=organic",
         "utm_source%3Dgoogle-play%26utm_medium%3Dorganic"},
        {"100%/?#+", "100%25%2F%3F%23%2B"},
        {"\xc3\xa9", "%C3%A9"},
        {"", ""},
    };
    // Everything is escaped byte by byte, so the two UTF-8 bytes of one accented letter give two
    // escapes.
    for (const Case& c : cases) EXPECT_EQ(HttpClient::EscapeURL(c.text), c.escaped) << c.text;
    // Form encoding turns a space into a plus where EscapeURL gives %20, so a real plus must
    // become %2B. An empty value keeps its equals sign.
    EXPECT_EQ(HttpClient::EncodeForm({{"a b", "x+y"}, {"empty", ""}}), "a+b=x%2By&empty=");
}

TEST(ScriptedHttpClient, AnswersByLongestPrefixHoldsAndRecords) {
    ScriptedHttpClient client;
    // The general rule: the settings address matches this prefix too, but the longer one below
    // wins, while /other has only this one to fall back on.
    client.On("http://backend/", {500, "down", {}, false});
    client.On("http://backend/settings.php", {200, R"({"version":26})", {}, false});
    // The last value holds the reply back until Release is called.
    client.On("http://backend/stats.php", {200, "ok", {}, true});
    client.On("http://slow/", {0, {}, "timed out after 10 s", false});

    auto settings = client.Get("http://backend/settings.php?app=and.w6", 10);
    EXPECT_TRUE(settings->IsSuccess());
    EXPECT_EQ(settings->Body(), R"({"version":26})");
    auto other = client.Get("http://backend/other", 10);
    EXPECT_TRUE(other->IsDone());
    EXPECT_EQ(other->Status(), 500);
    EXPECT_FALSE(other->IsSuccess());
    auto slow = client.Get("http://slow/x", 10);
    EXPECT_FALSE(slow->IsSuccess());
    EXPECT_EQ(slow->Error(), "timed out after 10 s");
    // No rule matches, so the request must finish at once with an error instead of staying open.
    auto unknown = client.Get("http://elsewhere/", 10);
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_FALSE(unknown->Error().empty());

    auto stats = client.Get("http://backend/stats.php?type=quit", 10);
    EXPECT_FALSE(stats->IsDone()) << "held";
    client.Release();
    EXPECT_TRUE(stats->IsSuccess());

    client.PostForm("http://backend/operations.php?operation=feedback", {{"feedback", "hi there"}},
                    10);
    // Five GETs and this POST: the held request and the one without a rule are recorded too.
    ASSERT_EQ(client.Requests().size(), 6u);
    EXPECT_EQ(client.Requests().back().method, "POST");
    EXPECT_EQ(client.Requests().back().body, "feedback=hi+there");
    EXPECT_EQ(client.Requests()[0].timeout, 10);
}

/// A routine awaiting a request resumes in the first frame after it is done.
struct Fetcher : Component {
    // Must be set before Start runs, since the routine uses it at once; the test sets it right
    // after AddComponent, before the first frame.
    HttpClient* client = nullptr;
    std::shared_ptr<HttpRequest> request;
    // Stays at -1 until the routine resumes, which tells "still waiting" apart from a real frame
    // number.
    int resumedAtFrame = -1;
    void Start() override { StartRoutine(Fetch()); }
    Routine Fetch() {
        request = client->Get("http://backend/settings.php", 10);
        co_await request;
        resumedAtFrame = Time::FrameCount();
    }
};

TEST(ScriptedHttpClient, RoutinesAwaitRequests) {
    World world;
    FixedStepRunner run(world);
    ScriptedHttpClient client;
    client.On("http://backend/", {200, "{}", {}, true});
    auto& fetcher = world.CreateObject("DataManager").AddComponent<Fetcher>();
    fetcher.client = &client;
    run.Frames(3);
    EXPECT_EQ(fetcher.resumedAtFrame, -1);
    client.Release();
    run.Frames(1);
    // Three frames passed while the reply was held, so the first frame after the release is number
    // 4.
    EXPECT_EQ(fetcher.resumedAtFrame, 4);
    EXPECT_TRUE(fetcher.request->IsSuccess());
}

}  // namespace
