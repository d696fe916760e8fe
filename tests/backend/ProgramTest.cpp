// Runs the real dusktown-backend program: start on a free port, serve, and stop
// on a signal without losing a row.
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "RawSocket.h"
#include "TestSupport.h"
#include "backend/StatsStore.h"

// POSIX leaves it to the program to declare this variable; it passes the test's own environment on
// to the child.
extern char** environ;

namespace dusk::backend {
namespace {

using test::RunningServer;

#ifdef DUSKTOWN_BACKEND_EXECUTABLE
// The build supplies the path as a macro. Without it the pointer is null, and every test here
// skips before it constructs a Program.
constexpr const char* kExecutable = DUSKTOWN_BACKEND_EXECUTABLE;
#else
constexpr const char* kExecutable = nullptr;
#endif

// One dusktown-backend process; stderr goes to a file, stdout is read for the port.
class Program {
public:
    // Starts the child with its stdout on a pipe and its stderr in a fresh file. The file actions
    // are carried out in the child, in the order they were added, so the parent's own descriptors
    // stay as they are.
    Program(const std::vector<std::string>& args, const std::string& errPath) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all = {kExecutable};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers refer to the strings inside `all`, so that vector must not change before
        // the spawn. The closing null marks the end of the arguments.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawn returns its error code directly instead of setting errno, hence the check on
        // `rc`.
        int rc = posix_spawn(&_pid, kExecutable, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copy of the write end. While that is open, a child that
        // exits early would not produce an end of file, and ReadLine would wait out its whole
        // deadline.
        close(out[1]);
        _stdout = out[0];
        if (rc != 0) throw std::runtime_error("posix_spawn failed");
    }

    // Ends a child that a failed assertion left running, and collects it so that no zombie
    // remains. The check on `_pid` is essential: after a successful Wait it is -1, and kill(-1)
    // would address every process the user may signal.
    ~Program() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        close(_stdout);
    }

    /// The first stdout line, waiting at most `seconds`.
    std::string ReadLine(int seconds = 30) {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Polling in slices of 100 ms lets the loop look at the deadline even when the child
            // stays silent.
            pollfd p{_stdout, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c;
            // Reading single bytes takes nothing beyond the newline from the pipe. At end of file
            // or after the deadline, the caller gets whatever part of the line has arrived,
            // possibly nothing.
            if (read(_stdout, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return line;
    }

    // Call this before Wait has collected the child, because `_pid` no longer names a process
    // afterwards.
    void Signal(int signal) { kill(_pid, signal); }

    /// The exit code, or -1 when it did not end within `seconds` (or died of a signal).
    int Wait(int seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG returns at once while the child still runs, so a hanging program costs the
            // test its time limit and does not block it forever.
            pid_t done = waitpid(_pid, &status, WNOHANG);
            if (done == _pid) {
                // Once collected, the process id may be reused by the system, so the destructor
                // must not signal it.
                _pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t _pid = -1;
    int _stdout = -1;
};

// Takes the digits after the last colon; atoi stops at the final slash, so ":8080/" gives 8080. A
// line without a colon, such as the empty one after a timeout, gives -1 and fails the callers'
// check for a positive port.
int PortOf(const std::string& line) {
    // "dusktown-backend listening on http://127.0.0.1:PORT/"
    auto colon = line.rfind(':');
    return colon == std::string::npos ? -1 : std::atoi(line.c_str() + colon + 1);
}

class ProgramStops : public testing::TestWithParam<int> {};

// Runs once per signal. Every request is answered before the signal goes out, so each row was
// acknowledged to the client and has to be found in the database after the exit.
TEST_P(ProgramStops, CleanlyOnASignalAndKeepsEveryRow) {
    if (!kExecutable) GTEST_SKIP() << "dusktown-backend is not built";
    test::TempDir dir;
    std::string db = dir.File("backend.db");
    // Port 0 lets the system choose a free port, so parallel test runs do not collide. The first
    // output line tells which one it was.
    Program program({"--port", "0", "--db", db, "--config", test::TestConfigPath()},
                    dir.File("stderr.log"));
    std::string line = program.ReadLine();
    ASSERT_NE(line.find("listening on http://127.0.0.1:"), std::string::npos) << line;
    int port = PortOf(line);
    ASSERT_GT(port, 0) << line;

    httplib::Client client("127.0.0.1", port);
    // The query strings are sent exactly as built; encoding them again would alter their escapes.
    client.set_url_encode(false);
    client.set_read_timeout(10, 0);
    auto settings = client.Get("/settings.php?" + RunningServer::IdentityQuery());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->status, 200);
    EXPECT_EQ(settings->body, test::ReadFile(test::TestConfigPath()));
    constexpr int kRows = 30;
    for (int i = 0; i < kRows; ++i)
        ASSERT_EQ(client.Get("/stats.php?" + RunningServer::StatsQuery())->status, 200);
    ASSERT_EQ(client
                  .Post("/operations.php?operation=feedback&" + RunningServer::IdentityQuery(),
                        "feedback=top-secret-words", "application/x-www-form-urlencoded")
                  ->status,
              200);

    program.Signal(GetParam());
    EXPECT_EQ(program.Wait(), 0);

    // The database is opened after the process has ended, so the counts show what really reached
    // the file: 30 stats rows, one feedback and one settings request.
    auto store = StatsStore::Open(db);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadStats().size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(store->ReadFeedback().size(), 1u);
    EXPECT_EQ(store->ReadSettingsRequests().size(), 1u);

    std::string log = test::ReadFile(dir.File("stderr.log"));
    EXPECT_NE(log.find(GetParam() == SIGINT ? "received SIGINT" : "received SIGTERM"),
              std::string::npos)
        << log;
    // The status follows the path directly, so the logged line carries no query string and with it
    // no user id.
    EXPECT_NE(log.find("GET /stats.php 200"), std::string::npos);
    EXPECT_NE(log.find("stopped after"), std::string::npos);
    // The words a player wrote must not turn up in the log, even though they were stored.
    EXPECT_EQ(log.find("top-secret-words"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramStops, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& p) {
                             // The result becomes part of the test name, where a bare number would
                             // say little.
                             return std::string(p.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

TEST(Program, ASecondSignalWhileStoppingStillEndsCleanly) {
    if (!kExecutable) GTEST_SKIP() << "dusktown-backend is not built";
    test::TempDir dir;
    std::string db = dir.File("backend.db");
    Program program({"--port", "0", "--db", db, "--config", test::TestConfigPath()},
                    dir.File("stderr.log"));
    int port = PortOf(program.ReadLine());
    ASSERT_GT(port, 0);
    // An idle keep-alive connection keeps the stop waiting for a moment.
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    client.set_keep_alive(true);
    ASSERT_EQ(client.Get("/stats.php?" + RunningServer::StatsQuery())->status, 200);
    program.Signal(SIGTERM);
    // Gives the first signal time to start the stop, so that the second one arrives in the middle
    // of it. The exit code must still be 0 and the row must still be there.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    program.Signal(SIGINT);
    EXPECT_EQ(program.Wait(), 0);
    auto store = StatsStore::Open(db);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadStats().size(), 1u);
}

TEST(Program, StopsInTheDocumentedTimeWithSlowClientsConnected) {
    if (!kExecutable) GTEST_SKIP() << "dusktown-backend is not built";
    test::TempDir dir;
    std::string db = dir.File("backend.db");
    Program program({"--port", "0", "--db", db, "--config", test::TestConfigPath()},
                    dir.File("stderr.log"));
    int port = PortOf(program.ReadLine());
    ASSERT_GT(port, 0);
    // Half-sent requests from two addresses, and one POST whose body never comes.
    std::vector<std::unique_ptr<test::RawSocket>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<test::RawSocket>(port, i % 2 ? "127.0.0.2" : "127.0.0.3"));
        // The request line has no end, so the server can only go on waiting for the rest. The
        // sockets stay in the vector to remain open during the stop.
        slow.back()->Send("GET /stats.php?app=and.w6");
    }
    test::RawSocket body(port);
    // Announces 1000 bytes of body but sends the 9 of "feedback=". The request never becomes
    // complete, and so no feedback row may appear below.
    body.Send("POST /operations.php?operation=feedback&" + RunningServer::IdentityQuery() +
              " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              "Content-Length: 1000\r\n\r\nfeedback=");
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    // An ordinary client must still be served beside the slow ones; this is the single stats row
    // expected at the end.
    ASSERT_EQ(client.Get("/stats.php?" + RunningServer::StatsQuery())->status, 200);
    auto start = std::chrono::steady_clock::now();
    program.Signal(SIGTERM);
    // docs/backend.md: a stop takes at most about 2 s, whatever the clients do.
    EXPECT_EQ(program.Wait(10), 0);
    // Four seconds leave a loaded machine some room above the documented time. The longer limit in
    // Wait lets a late but clean exit fail here, on the duration, instead of as a missing exit
    // code.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    auto store = StatsStore::Open(db);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->ReadStats().size(), 1u);
    EXPECT_TRUE(store->ReadFeedback().empty());
}

TEST(Program, ReloadsTheConfigurationOnSighup) {
    if (!kExecutable) GTEST_SKIP() << "dusktown-backend is not built";
    test::TempDir dir;
    std::string config = dir.File("data.json");
    test::WriteFile(config, R"({"version": 26, "game_data": {}})");
    Program program({"--port", "0", "--db", dir.File("b.db"), "--config", config},
                    dir.File("stderr.log"));
    int port = PortOf(program.ReadLine());
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    std::string path = "/settings.php?" + RunningServer::IdentityQuery();
    ASSERT_EQ(client.Get(path)->body, R"({"version": 26, "game_data": {}})");

    test::WriteFile(config, "not json at all");
    program.Signal(SIGHUP);
    // A refused reload changes nothing a client could wait for, so a fixed pause has to do before
    // checking that the old text is still served.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(client.Get(path)->body, R"({"version": 26, "game_data": {}})")
        << "a broken file keeps the old one";

    test::WriteFile(config, R"({"version": 27})");
    program.Signal(SIGHUP);
    std::string body;
    // A successful reload can be observed, so this asks repeatedly and goes on as soon as the new
    // text appears, instead of relying on a fixed pause.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        body = client.Get(path)->body;
        if (body == R"({"version": 27})") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(body, R"({"version": 27})");
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
    // The log is read after the exit, and the entry comes from the broken file in the first
    // reload.
    EXPECT_NE(test::ReadFile(dir.File("stderr.log")).find("configuration not reloaded"),
              std::string::npos);
}

TEST(Program, PrintsItsVersion) {
    if (!kExecutable) GTEST_SKIP() << "dusktown-backend is not built";
    test::TempDir dir;
    Program program({"--version"}, dir.File("stderr.log"));
    // Searching backwards from position 0 can match at the very start alone, so this tests for the
    // prefix.
    EXPECT_EQ(program.ReadLine().rfind("dusktown-backend ", 0), 0u);
    EXPECT_EQ(program.Wait(), 0);
}

}  // namespace
}  // namespace dusk::backend
