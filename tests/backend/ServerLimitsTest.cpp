// The server under attack on loopback: slow senders, too many connections from
// one address, header floods and oversize bodies. Each must be bounded while
// other clients keep being served.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "RawSocket.h"
#include "TestSupport.h"

namespace dusk::backend {
namespace {

using test::RawSocket;
using test::RunningServer;
using test::StatusOf;

const char* kForm = "application/x-www-form-urlencoded";

std::string FeedbackPath() {
    return "/operations.php?operation=feedback&" + RunningServer::IdentityQuery();
}

std::string StatsRequestLine() {
    return "GET /stats.php?" + RunningServer::StatsQuery() + " HTTP/1.1\r\nHost: x\r\n";
}

// A normal client's request, answered in time.
void ExpectServed(RunningServer& server) {
    auto client = server.Client();
    client.set_read_timeout(2, 0);
    auto res = client.Get("/stats.php?" + RunningServer::StatsQuery());
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
}

TEST(ServerLimits, SlowSendersNeitherBlockOthersNorOutstayTheRequestTime) {
    ServerSettings settings;
    settings.threads = 2;
    settings.requestSeconds = 2;
    RunningServer server(settings);
    // 200 clients from four addresses (50 each, under the per-address cap), each sending
    // its request a byte at a time: today's attack on a thread per connection.
    std::vector<std::unique_ptr<RawSocket>> slow;
    const char* sources[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawSocket>(server.Port(), sources[i % 4]));
        ASSERT_TRUE(slow.back()->Connected());
        slow.back()->Send("G");
    }
    const std::string line = StatsRequestLine();
    for (std::size_t byte = 1; byte < 4; ++byte) {
        for (auto& s : slow) s->Send(line.substr(byte, 1));
        for (int i = 0; i < 5; ++i) ExpectServed(server);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Still sending, never silent, yet cut off once the request time is over.
    auto start = std::chrono::steady_clock::now();
    int closed = 0;
    for (auto& s : slow) closed += s->ClosedByPeer(4000);
    EXPECT_EQ(closed, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ExpectServed(server);
    EXPECT_EQ(server.Store().ReadStats().size(), 16u);
}

TEST(ServerLimits, ConnectionsBeyondTheCapOfOneAddressAreClosedAtOnce) {
    ServerSettings settings;
    settings.maxConnectionsPerAddress = 8;
    RunningServer server(settings);
    std::vector<std::unique_ptr<RawSocket>> held;
    for (int i = 0; i < 12; ++i)
        held.push_back(std::make_unique<RawSocket>(server.Port(), "127.0.0.9"));
    int refused = 0;
    for (auto& s : held) refused += s->ClosedByPeer(300);
    EXPECT_EQ(refused, 4);
    ExpectServed(server);  // another address is not affected
}

TEST(ServerLimits, HeaderFloodsGet431AndTheServerGoesOn) {
    RunningServer server;
    {
        // Header lines without end: refused once the connection's header memory is full.
        RawSocket flood(server.Port());
        ASSERT_TRUE(flood.Send(StatsRequestLine()));
        const std::string header = "X-Filler: " + std::string(1000, 'a') + "\r\n";
        for (int i = 0; i < 200'000 && flood.Send(header); ++i) {
        }
        EXPECT_EQ(StatusOf(flood.ReadAll()), 431);
    }
    {
        // Many small header lines that fit the memory still count.
        RawSocket many(server.Port());
        std::string request = StatsRequestLine();
        for (int i = 0; i < 100; ++i) request += "X-" + std::to_string(i) + ": 1\r\n";
        ASSERT_TRUE(many.Send(request + "\r\n"));
        std::string reply = many.ReadAll(1000);
        EXPECT_EQ(StatusOf(reply), 431);
        EXPECT_NE(reply.find(R"({"error")"), std::string::npos) << reply;
    }
    EXPECT_EQ(server.Store().ReadStats().size(), 0u);
    ExpectServed(server);
}

TEST(ServerLimits, OversizeBodiesAreRefusedWithoutBeingRead) {
    RunningServer server;
    const std::string head =
        "POST " + FeedbackPath() + " HTTP/1.1\r\nHost: x\r\nContent-Type: " + kForm + "\r\n";
    {
        // A declared size over the limit is answered before a byte of the body is sent.
        RawSocket declared(server.Port());
        ASSERT_TRUE(declared.Send(head + "Content-Length: 200000000\r\n\r\n"));
        EXPECT_EQ(StatusOf(declared.ReadAll(2000)), 413);
    }
    {
        // A chunked body has no declared size: it is counted as it arrives.
        RawSocket chunked(server.Port());
        std::string chunk(16 * 1024, 'a');
        std::string request = head + "Transfer-Encoding: chunked\r\n\r\n" + "9\r\nfeedback=\r\n";
        for (int i = 0; i < 5; ++i) request += "4000\r\n" + chunk + "\r\n";
        ASSERT_TRUE(chunked.Send(request + "0\r\n\r\n"));
        EXPECT_EQ(StatusOf(chunked.ReadAll(2000)), 413);
    }
    EXPECT_EQ(server.Store().ReadFeedback().size(), 0u);
    ExpectServed(server);
}

TEST(ServerLimits, FeedbackIsLimitedInCharactersInAnyScript) {
    RunningServer server;
    auto client = server.Client();
    const struct {
        const char* name;
        std::string letter;
        std::size_t count;
        int status;
    } cases[] = {
        {"latin", "a", 4096, 200},
        {"cyrillic", "\xD0\x96", 4096, 200},       // Ж: 2 bytes, 6 percent-encoded
        {"cjk", "\xE5\xAD\x97", 4096, 200},        // 字: 3 bytes, 9 percent-encoded
        {"emoji", "\xF0\x9F\x98\x80", 4096, 200},  // 4 bytes, 12 percent-encoded
        {"one too many", "\xD0\x96", 4097, 400},
    };
    std::size_t stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (std::size_t i = 0; i < c.count; ++i) text += c.letter;
        auto res = client.Post(FeedbackPath(), "feedback=" + test::UrlEncode(text), kForm);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        if (c.status != 200) continue;
        auto rows = server.Store().ReadFeedback();
        ASSERT_EQ(rows.size(), ++stored);
        EXPECT_EQ(rows.back().record.text, text);
    }
}

}  // namespace
}  // namespace dusk::backend
