// The game against the real backend: dusktown-backend on a free loopback port
// with a fresh database, dusktown --headless pointed at it and driven through
// its console; afterwards the database must hold what the game reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "backend/StatsStore.h"
#include "tests/e2e_backend/BackgroundProcess.h"

using nlohmann::json;
using namespace dusk::test;
namespace fs = std::filesystem;

namespace {

// The served document has a version of its own, so the game visibly uses it and
// not its built-in copy.
constexpr int kServedVersion = 31;
constexpr float kServedStartBones = 310.0f;
constexpr double kAnswerSeconds = 20.0;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "dusktown-e2e-backend-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

class BackendRoundTrip : public ::testing::Test {
protected:
    fs::path home = MakeTempFolder();
    std::unique_ptr<BackgroundProcess> backend;
    std::unique_ptr<BackgroundProcess> game;

    void TearDown() override {
        game.reset();
        backend.reset();
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    /// Starts the backend and returns its port (0 when it did not say).
    int StartBackend() {
        backend = std::make_unique<BackgroundProcess>(
            std::vector<std::string>{DUSKTOWN_BACKEND_BINARY, "--port", "0", "--db",
                                     (home / "backend.db").string(), "--config",
                                     std::string(DUSKTOWN_E2E_DATA) + "/served.json"},
            (home / "backend.err").string());
        // "dusktown-backend listening on http://127.0.0.1:PORT/"
        const auto line = backend->ReadLine(kAnswerSeconds);
        if (!line || line->find("listening on http://127.0.0.1:") == std::string::npos) return 0;
        return std::atoi(line->c_str() + line->rfind(':') + 1);
    }

    /// Sends one console line and returns its answer (a null JSON value when none came).
    json Ask(const std::string& line) {
        if (!game->WriteLine(line)) return json();
        const auto answer = game->ReadLine(kAnswerSeconds);
        if (!answer) return json();
        json j = json::parse(*answer, nullptr, false);
        EXPECT_TRUE(j.is_object() && j["cmd"] == line) << *answer;
        return j;
    }

    std::string Logs() { return ReadText(home / "game.err") + ReadText(home / "backend.err"); }
};

TEST_F(BackendRoundTrip, ConfigurationStatisticsAndFeedbackReachTheStore) {
    ASSERT_FALSE(home.empty());
    const int port = StartBackend();
    ASSERT_GT(port, 0) << Logs();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    game = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{DUSKTOWN_BINARY, "--headless", "--data-dir",
                                 (home / "data").string(), "--backend", url, "--seed", "5",
                                 "--script", "-"},
        (home / "game.err").string(),
        std::map<std::string, std::string>{{"HOME", home.string()},
                                           {"XDG_STATE_HOME", (home / "state").string()}});
    ASSERT_TRUE(game->Running());

    // Frames run only on command and take no wall time, so give the configuration
    // request real time between short steps until the game scene stands.
    bool loaded = false;
    for (int i = 0; i < 200 && !loaded; ++i) {
        ASSERT_EQ(Ask("step 0.1")["ok"], true) << Logs();
        loaded = Ask("dump WorkerManager")["ok"] == true;
        if (!loaded) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(loaded) << "the game scene never came\n" << Logs();

    const json config = Ask("dump-config");
    ASSERT_EQ(config["ok"], true) << config.dump();
    EXPECT_EQ(config["config"]["version"], kServedVersion);
    const json save = Ask("dump-save");
    const std::string userId = save["save"]["userId"];
    EXPECT_EQ(save["save"]["bones"], kServedStartBones) << "a new player set up from it";

    EXPECT_EQ(Ask("step 61")["ok"], true);  // one periodic report is due at 60 s
    const json stats = Ask("stats completed");
    EXPECT_EQ(stats["sent"], true) << stats.dump();
    EXPECT_EQ(stats["status"], 200) << stats.dump();
    const json feedback = Ask("feedback hello");
    EXPECT_EQ(feedback["status"], 200) << feedback.dump();
    EXPECT_EQ(feedback["hidden"], true);
    // The longest message in a script of two bytes a letter (six once percent-encoded).
    std::string cyrillic;
    for (int i = 0; i < 4096; ++i) cyrillic += "\xD0\x96";
    const json longFeedback = Ask("feedback " + cyrillic);
    EXPECT_EQ(longFeedback["status"], 200) << longFeedback.dump().substr(0, 300);
    const json events = Ask("analytics-log");
    ASSERT_TRUE(events["events"].is_array()) << events.dump();
    EXPECT_TRUE(std::any_of(events["events"].begin(), events["events"].end(),
                            [](const json& e) { return e.value("event", "") == "login"; }));
    EXPECT_EQ(Ask("quit")["quitting"], true);
    EXPECT_EQ(game->Wait(kAnswerSeconds), 0) << Logs();

    backend->Signal(SIGTERM);
    ASSERT_EQ(backend->Wait(kAnswerSeconds), 0) << Logs();

    // What the game keeps: the served text as its cache, and the analytics log.
    EXPECT_EQ(ReadText(home / "data" / "data.json"),
              ReadText(std::string(DUSKTOWN_E2E_DATA) + "/served.json"));
    EXPECT_NE(ReadText(home / "data" / "analytics.log").find("\"event\":\"login\""),
              std::string::npos);

    std::string error;
    auto store = dusk::backend::StatsStore::Open((home / "backend.db").string(), &error);
    ASSERT_TRUE(store) << error;
    const auto settings = store->ReadSettingsRequests();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].record.client.userId, userId);
    EXPECT_EQ(settings[0].record.client.app, "and.w6");

    std::vector<std::string> types;
    for (const auto& row : store->ReadStats()) {
        EXPECT_EQ(row.record.client.userId, userId);
        if (row.record.type == "completed") {
            EXPECT_GE(row.record.duration, 61);
        }
        types.push_back(row.record.type);
    }
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"completed", "invoke", "quit"})) << Logs();

    const auto messages = store->ReadFeedback();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].record.text, "hello");
    EXPECT_EQ(messages[0].record.client.userId, userId);
    EXPECT_EQ(messages[1].record.text, cyrillic);
}

}  // namespace
