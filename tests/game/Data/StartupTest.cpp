// The start sequence: configuration from a real backend on loopback, the
// cached copy and the built-in copy; the install source; the new player; the
// game scene and "Data.Loaded"; a first and a second start of the program.
#include <gtest/gtest.h>
#include <unistd.h>

// The system's cpp-httplib is a compiled library built with these switches; its
// classes change layout without them, so this file must see the same ones.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/app/ApplicationEvents.h"
#include "engine/app/Console.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FixedInstallSource.h"
#include "engine/platform/HttplibClient.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "game/Console/SaveCommands.h"
#include "game/Data/Config.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Scenes/GameScene.h"
#include "tests/support/ScratchFolder.h"

using namespace dusk;
using namespace dusk::game;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A document the reader accepts; `bones` marks which copy ended up in force.
std::string Document(int version, int bones, const std::string& translations = R"({"en": {}})") {
    // The tests compare this text byte for byte with ConfigText() and data.json, so they always
    // build the expected value by calling this function again. The translations argument is pasted
    // in raw and must itself be a JSON object.
    return R"({"version": )" + std::to_string(version) + R"(, "game_data": {
        "settings": {"start_bones": )" +
           std::to_string(bones) + R"(, "start_bolts": 35,
                     "show_shooting_range": false, "auto_start_next_wave": true,
                     "decrease_wave_when_lost": 5, "ads_settings": {},
                     "tower_level_upgrade": [], "population_growth": [], "languages": [],
                     "time_modifiers": []},
        "notifications": {"enabled": false}, "enemies": [], "upgrades": [], "waves_v2": [],
        "upgrade_bones": [], "upgrade_bolts": [], "upgrade_badges": [],
        "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [], "quests": [],
        "powerups": [], "victory": {"rewards": []}, "translations": )" +
           translations + "}}";
}

// Reads in binary so the comparison sees the exact bytes. A file that can't be opened gives an
// empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts "Data.Loaded" as a listener in the start scene would hear it.
class LoadedListener : public Component {
public:
    // Subscribes in the constructor, so a listener hears just the events sent after it was
    // created. Start() therefore creates it before the DataManager.
    LoadedListener() { Listen(*this, Events::DataLoaded, &LoadedListener::OnDataLoaded); }
    int heard = 0;
    void OnDataLoaded() { ++heard; }
};

// The configuration endpoint on loopback, answering as `mode` says.
class Backend {
public:
    enum class Mode { Fine, Late, ErrorStatus, OldVersion, InvalidJson, EmptyBody };
    Mode mode = Mode::Fine;
    // Holds the path together with the query, as the server received it. The handler writes it on
    // a server thread, so read it with the mutex held.
    std::string lastQuery;

    Backend() {
        server.Get("/settings.php", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // This lock has to end before the switch: the Late branch takes the same mutex
                // again, and a std::mutex locked twice by one thread would deadlock.
                std::lock_guard lock(mutex);
                lastQuery = req.target;
            }
            switch (mode) {
                case Mode::Fine:
                    res.set_content(Document(27, 270), "application/json");
                    break;
                case Mode::Late: {
                    std::unique_lock lock(mutex);
                    // Holds the answer back for five seconds, far beyond the 0.5 s timeout the
                    // failure test sets, or until the destructor sets closing. The wait releases
                    // the mutex, so other requests can still record their query meanwhile.
                    wake.wait_for(lock, 5s, [this] { return closing; });
                    res.set_content(Document(27, 270), "application/json");
                    break;
                }
                case Mode::ErrorStatus:
                    // The body is the same good document as in Fine, so the status alone has to
                    // make the client side refuse it.
                    res.status = 500;
                    res.set_content(Document(27, 270), "application/json");
                    break;
                case Mode::OldVersion:
                    res.set_content(Document(25, 250), "application/json");
                    break;
                case Mode::InvalidJson:
                    // The text breaks off inside an open object, as a cut transfer would leave it.
                    res.set_content("{\"version\": 27, \"game_data\": {", "application/json");
                    break;
                case Mode::EmptyBody:
                    res.set_content("", "application/json");
                    break;
            }
        });
        // Binding before the thread starts means the port is known by the time Url() is called.
        // The system picks a free one, so test programs running side by side don't collide.
        port = server.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop(), hence a thread of its own. The loop below keeps
        // the constructor from returning before the server is running.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The order matters. Setting closing under the mutex and then notifying frees a handler still
    // waiting in Late; without that, shutting down could take up to five seconds. stop() then ends
    // the listening call, and the join keeps the thread from outliving the members it uses.
    ~Backend() {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        wake.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    // Guards lastQuery and closing. It is public because a test has to hold it while reading
    // lastQuery.
    std::mutex mutex;

private:
    httplib::Server server;
    std::condition_variable wake;
    bool closing = false;
    int port = 0;
    std::thread thread;
};

// Runs the start sequence in a scratch folder that holds the built-in copy (builtin.json), the
// cached copy (data.json) and the save (w6.dat). A test may call Start() repeatedly on the same
// folder to play later starts of the program.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("start");
        dir = scratch->Path();
        // The Config values are static and shared by the whole test program, so they are set here
        // and put back in TearDown().
        Config::backend_url.clear();
        Config::settings_timeout = 10.0;
        Config::builtin_config_file = (dir / "builtin.json").string();
        std::ofstream(dir / "builtin.json") << Document(26, 200);
        // Keeps warnings and worse with the tag "Data", so a test can count the problems the load
        // reported. The sink captures this fixture, so TearDown() has to remove it before the
        // fixture is destroyed.
        Log::SetConsoleSink([this](LogLevel level, std::string_view tag, std::string_view text) {
            std::lock_guard lock(logMutex);
            if (level >= LogLevel::Warning && tag == "Data")
                dataProblems.push_back(std::string(text));
        });
    }
    void TearDown() override {
        // The world goes first, while the sink and the settings it may still use are in place.
        Stop();
        Log::SetConsoleSink({});
        Config::backend_url.clear();
        Config::settings_timeout = 10.0;
        Config::builtin_config_file.clear();
    }

    // Starts the program's start scene on `parts` and runs frames until the data is loaded.
    DataManager& Start(Platform::Parts parts, bool realTime = false) {
        // Ends the previous run, which destroys its world. References returned by an earlier
        // Start() are invalid from here on.
        Stop();
        world = std::make_unique<World>();
        world->AddService<Platform>(std::move(parts));
        world->AddService<ApplicationEvents>(*world);
        GameScene::RegisterIfMissing(world->Scenes());
        listener = &world->CreateObject("Listener").AddComponent<LoadedListener>();
        dm = &world->CreateObject("DataManager").AddComponent<DataManager>();
        run = std::make_unique<FixedStepRunner>(*world);
        // The limit is in wall-clock time, so a load that never finishes ends the loop instead of
        // hanging the test. The manager is then returned unloaded, which is why some tests assert
        // IsDataLoaded() first.
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!dm->IsDataLoaded() && std::chrono::steady_clock::now() < end) {
            run->Frames(1);
            // With a real backend the frames must take real time, as they do in the game.
            if (realTime)
                std::this_thread::sleep_for(std::chrono::duration<double>(run->FrameSeconds()));
        }
        // The loop stops as soon as the loaded flag is seen. Two more frames leave room for what
        // follows it, such as the game scene the first test looks up.
        run->Frames(2);
        return *dm;
    }
    DataManager& Start() { return Start(Platform::ForTests(dir.string())); }
    // Besides building the parts this sets the global backend_url, which stays set until the test
    // changes it or TearDown() clears it.
    Platform::Parts WithBackend(const Backend& backend) {
        Config::backend_url = backend.Url();
        Platform::Parts parts = Platform::ForTests(dir.string());
        parts.http = std::make_unique<HttplibClient>(2);
        return parts;
    }
    // The two raw pointers refer to components inside the world, so they are cleared first. The
    // runner was built on the world and has to go before it.
    void Stop() {
        dm = nullptr;
        listener = nullptr;
        run.reset();
        world.reset();
    }
    // Returns a copy made under the lock, so the caller can inspect it while logging goes on.
    std::vector<std::string> Problems() {
        std::lock_guard lock(logMutex);
        return dataProblems;
    }

    std::optional<dusk::test::ScratchFolder> scratch;
    fs::path dir;
    std::unique_ptr<World> world;
    std::unique_ptr<FixedStepRunner> run;
    DataManager* dm = nullptr;
    LoadedListener* listener = nullptr;
    // Guards dataProblems, since a log line may arrive on a thread other than the test's.
    std::mutex logMutex;
    std::vector<std::string> dataProblems;
};

}  // namespace

TEST_F(StartupTest, FirstStartOfflineUsesTheBuiltInCopyAndQuitWritesTheSave) {
    DataManager& m = Start();
    ASSERT_TRUE(m.IsDataLoaded());
    EXPECT_EQ(m.ConfigText(), Document(26, 200));
    // The built-in copy is also written to the cache. The second start below relies on this.
    EXPECT_EQ(ReadText(dir / "data.json"), Document(26, 200));
    EXPECT_EQ(m.data.appStarts, 1);
    // An id in the usual UUID text form: 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(m.data.userId->size(), 36u);
    EXPECT_EQ(m.data.bones, 200.0f);
    EXPECT_EQ(m.data.bolts, 35.0f);
    EXPECT_FALSE(m.data.showRange);
    EXPECT_EQ(m.data.currentLanguage, "en");
    EXPECT_EQ(m.data.performance, -1);
    EXPECT_EQ(m.data.minTowerLevel, 1);
    EXPECT_NE(world->Scenes().GetScene(DataManager::kGameScene), nullptr);
    EXPECT_EQ(listener->heard, 2);  // at the end of the load, and once the game scene is in
    // A new town is kept as soon as its first grid pass has placed its walls.
    EXPECT_TRUE(fs::exists(dir / "w6.dat"));
    // Having neither a backend nor a cache is normal on a first start and must not be logged as a
    // problem.
    EXPECT_TRUE(Problems().empty());

    world->GetService<ApplicationEvents>()->Quit();
    ASSERT_TRUE(fs::exists(dir / "w6.dat"));
    // Copied because the next Start() destroys the manager that m refers to.
    const std::string userId = *m.data.userId;

    // The second start reads the save and the cache back; the built-in copy changed meanwhile.
    std::ofstream(dir / "builtin.json") << Document(30, 999);
    // The built-in copy now says version 30 and 999 bones, so 200 bones and the version 26 text
    // can't have come from it.
    DataManager& again = Start();
    EXPECT_EQ(again.data.appStarts, 2);
    EXPECT_EQ(again.data.userId, userId);
    EXPECT_EQ(again.data.bones, 200.0f);
    EXPECT_EQ(again.ConfigText(), Document(26, 200));
}

TEST_F(StartupTest, ABackendDocumentOfTheRequiredVersionIsUsedAndCached) {
    Backend backend;
    DataManager& m = Start(WithBackend(backend), true);
    EXPECT_EQ(m.ConfigText(), Document(27, 270));
    EXPECT_EQ(ReadText(dir / "data.json"), Document(27, 270));
    EXPECT_EQ(m.data.bones, 270.0f);
    std::lock_guard lock(backend.mutex);
    // rfind with position 0 is a "starts with" test: it returns 0 on a match. Parameters after ver
    // are left open here.
    EXPECT_EQ(backend.lastQuery.rfind(
                  "/settings.php?app=and.w6&user_id=" + *m.data.userId + "&ver=1.0.0", 0),
              0u)
        << backend.lastQuery;
}

// The bones tell the copies apart: 270 or 250 from the backend, 260 from the cache, 200 built in.
// Each failure has to end at 260.
TEST_F(StartupTest, EveryBackendFailureFallsThroughToTheCacheWithOneLogLine) {
    const struct {
        const char* name;
        Backend::Mode mode;
        const char* logged;
    } cases[] = {
        {"late", Backend::Mode::Late, "timed out"},
        {"error status", Backend::Mode::ErrorStatus, "HTTP 500"},
        {"old version", Backend::Mode::OldVersion, "version 25"},
        {"invalid JSON", Backend::Mode::InvalidJson, "unusable"},
        {"empty body", Backend::Mode::EmptyBody, "unusable"},
    };
    Backend backend;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.mode = c.mode;
        // Written anew for each case, so that a wrongly accepted answer in one case can't spoil
        // the cache for the next.
        std::ofstream(dir / "data.json") << Document(26, 260);
        {
            std::lock_guard lock(logMutex);
            dataProblems.clear();
        }
        Config::settings_timeout = 0.5;
        DataManager& m = Start(WithBackend(backend), true);
        EXPECT_EQ(m.ConfigText(), Document(26, 260));
        EXPECT_EQ(ReadText(dir / "data.json"), Document(26, 260));  // written back unchanged
        const auto problems = Problems();
        // Asserted, not just expected, because the next line reads the first entry.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.logged), std::string::npos) << problems[0];
        // Stopping before the removal keeps the running game from writing the save again, so the
        // next case is a first start too.
        Stop();
        fs::remove(dir / "w6.dat");
    }
}

TEST_F(StartupTest, AnUnusableOrOldCacheGivesWayToTheBuiltInCopy) {
    const struct {
        const char* name;
        std::string cache;
        size_t logLines;
    } cases[] = {
        {"missing", "", 0},
        {"not JSON", "\x01\x02garbage", 1},
        {"empty", " ", 1},
        {"wrong member type", R"({"version": "26"})", 1},
        {"old version", Document(25, 250), 1},
    };
    // The built-in copy is taken whatever its version.
    std::ofstream(dir / "builtin.json") << Document(20, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "data.json");
        // An empty table entry means that no file is written. The case of a blank file therefore
        // holds a single space.
        if (!c.cache.empty()) std::ofstream(dir / "data.json") << c.cache;
        {
            std::lock_guard lock(logMutex);
            dataProblems.clear();
        }
        DataManager& m = Start();
        ASSERT_TRUE(m.IsDataLoaded());
        EXPECT_EQ(m.ConfigText(), Document(20, 200));
        EXPECT_EQ(ReadText(dir / "data.json"), Document(20, 200));
        EXPECT_EQ(Problems().size(), c.logLines);
        Stop();
    }
}

// The source is one value inside the query: "=" becomes %3D, the space %20 and "&" %26. Left as it
// is, the "&" would start a new parameter. A source that is empty or absent adds no parameter at
// all.
TEST_F(StartupTest, TheInstallSourceTravelsEscapedInTheConfigurationRequest) {
    Config::backend_url = "http://backend.test/";
    const struct {
        std::optional<std::string> source;
        std::string expectedSuffix;
    } cases[] = {
        {"utm_source=a b&c", "&source=utm_source%3Da%20b%26c"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        Platform::Parts parts = Platform::ForTests(dir.string());
        auto http = std::make_unique<ScriptedHttpClient>();
        // Taken before the pointer is moved into the parts. The move leaves the client object
        // where it is, so the reference holds until Stop().
        ScriptedHttpClient& requests = *http;
        http->On("http://backend.test/settings.php", {200, Document(27, 270)});
        parts.http = std::move(http);
        parts.installSource = std::make_unique<FixedInstallSource>(c.source);
        DataManager& m = Start(std::move(parts));
        ASSERT_EQ(requests.Requests().size(), 1u);
        const std::string& url = requests.Requests()[0].url;
        EXPECT_EQ(url, "http://backend.test/settings.php?app=and.w6&user_id=" + *m.data.userId +
                           "&ver=1.0.0" + c.expectedSuffix);
        EXPECT_EQ(requests.Requests()[0].timeout, 10.0);
        // The referrer keeps the finished piece of the query, with "&source=" and the escaping
        // included.
        EXPECT_EQ(m.referrer, c.expectedSuffix);
        EXPECT_EQ(m.data.bones, 270.0f);
        Stop();
        fs::remove(dir / "w6.dat");
    }
}

TEST_F(StartupTest, TheNewPlayerGetsTheDeviceLanguageWhenTheTablesHaveIt) {
    const struct {
        SystemLanguage device;
        std::string translations;
        const char* expected;
    } cases[] = {
        {SystemLanguage::ChineseTraditional, R"({"en": {}})", "en"},
        {SystemLanguage::ChineseTraditional, R"({"en": {}, "c1": {"a": "b"}})", "c1"},
        {SystemLanguage::German, R"({"en": {}, "de-DE": {}})", "de-DE"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "builtin.json") << Document(26, 200, c.translations);
        // A cached version 26 would win over the new built-in copy. The second case would then
        // still see the tables of the first and give "en" instead of "c1".
        fs::remove(dir / "data.json");
        fs::remove(dir / "w6.dat");  // each case is a first start
        Platform::Parts parts = Platform::ForTests(dir.string());
        DeviceInfo info;
        // This device replaces the one from ForTests(), so the scratch folder has to be named
        // again.
        info.dataFolder = dir.string();
        info.language = c.device;
        parts.device = std::make_unique<Device>(info);
        EXPECT_EQ(Start(std::move(parts)).data.currentLanguage, c.expected);
        Stop();
    }
}

TEST_F(StartupTest, WavesAreSetBackAndPlayTimeCountsInRealSeconds) {
    SaveData stored;
    stored.userId = "11111111-2222-4333-8444-555555555555";
    stored.userInited = true;
    stored.highestWave = 3;
    stored.wave = 3;
    stored.timeTotal = 100.0f;
    // Puts a returning player's save in place before the program starts.
    ASSERT_TRUE(SaveFileStore((dir / "w6.dat").string()).Save(stored));
    DataManager& m = Start();
    // The 5 is decrease_wave_when_lost from Document(); the result is held at 0 instead of going
    // to -2.
    EXPECT_EQ(m.data.wave, 0);  // max(0, 3 - 5)

    Time::SetTimeScale(0.0f);  // the counter ignores the battle speed
    const float before = m.data.timeTotal;
    // The counter moves in steps: adding up each frame would give about 3.05, not exactly 3. The
    // extra 0.05 s carries the run safely past the last step.
    run->Seconds(3.05);
    EXPECT_EQ(m.data.timeTotal - before, 3.0f);
}

TEST_F(StartupTest, ConsoleDumpsTheSaveAndTheConfigurationAndSavesOnDemand) {
    Console console;
    SaveCommands::Register(console);
    // The commands are registered before a world exists. One that finds no data manager answers
    // with ok set to false.
    EXPECT_FALSE(console.Execute("dump-save")->at("ok").get<bool>());  // no data manager yet

    DataManager& m = Start();
    // Changed in memory and not saved, so finding it in the dump shows that the command reads the
    // live data, not the file.
    m.data.finishedTutorial = {3};
    const nlohmann::json save = *console.Execute("dump-save");
    EXPECT_TRUE(save["ok"].get<bool>());
    EXPECT_EQ(save["save"]["userId"], *m.data.userId);
    EXPECT_EQ(save["save"]["finishedTutorial"], nlohmann::json({3}));
    EXPECT_EQ(save["save"]["workerReward"], "0001-01-01T00:00:00.0000000");
    // The number of members in the dumped save. Adding or removing a saved field means changing it
    // here too.
    EXPECT_EQ(save["save"].size(), 52u);

    const nlohmann::json config = *console.Execute("dump-config");
    EXPECT_EQ(config["config"]["version"], 26);
    EXPECT_EQ(config["config"]["game_data"]["settings"]["start_bones"], 200);

    fs::remove(dir / "w6.dat");  // the new town's first capture wrote one already
    const nlohmann::json saved = *console.Execute("save");
    EXPECT_TRUE(saved["written"].get<bool>());
    EXPECT_TRUE(fs::exists(dir / "w6.dat"));
    m.Reset();
    // After Reset() the command still succeeds but writes nothing, so ok and written have to be
    // checked separately.
    const nlohmann::json refused = *console.Execute("save");
    EXPECT_TRUE(refused["ok"].get<bool>());
    EXPECT_FALSE(refused["written"].get<bool>());
}

TEST(Config, BackendUrlsEscapeEveryQueryValue) {
    World world;
    world.AddService<Platform>(Platform::ForTests(fs::temp_directory_path().string()));
    Config::backend_url = "http://127.0.0.1:8080/";
    // The user id comes from a file anyone can edit.
    const std::string hostile = "u1&ver=9 9/#";
    // Unescaped, this id would add a second ver parameter, and its "#" would cut off the rest of
    // the query.
    EXPECT_EQ(Config::GetSettingsURL(hostile),
              "http://127.0.0.1:8080/settings.php?app=and.w6&user_id=u1%26ver%3D9%209%2F%23"
              "&ver=1.0.0");
    // The last argument is appended as it stands, with its own leading "&", so a caller has to
    // escape the values in it beforehand.
    EXPECT_EQ(Config::GetStatsURL("AB-12", 125, 7, 3, "&type=quit"),
              "http://127.0.0.1:8080/stats.php?app=and.w6&user_id=AB-12&ver=1.0.0&duration=125"
              "&level=7&workers=3&type=quit");
    EXPECT_EQ(Config::GetFeedbackURL("AB-12"),
              "http://127.0.0.1:8080/operations.php?operation=feedback&app=and.w6&user_id=AB-12"
              "&ver=1.0.0");
    // Escaping works on bytes: "ü" is two bytes in UTF-8 and becomes %C3%BC. The characters ~ - .
    // _ pass through unchanged.
    EXPECT_EQ(Config::EscapeQueryValue("Zürich ~-._"), "Z%C3%BCrich%20~-._");
    Config::backend_url.clear();
}

TEST(Config, DevelopmentOverridesComeFromTheCommandLine) {
    // This test doesn't use the fixture, so it restores the static settings itself at the end.
    const std::string savedRewarded = Config::rewarded_unit_id;
    const std::string_view args[] = {"--backend",  "http://10.0.0.2:9000", "--unrelated",
                                     "--test-ads", "--rewarded-unit=r-1",  "--store-id"};
    // Options work both with the value as the next argument and with "=". Six strings go in and
    // five are counted.
    EXPECT_EQ(Config::ApplyCommandLine(args), 5);
    // The missing final slash is added, because the URL functions append names such as
    // settings.php directly.
    EXPECT_EQ(Config::backend_url, "http://10.0.0.2:9000/");
    // While test ads are on, the test unit wins even over an id given on the same command line.
    EXPECT_EQ(Config::GetRewardedUnitId(), Config::rewarded_unit_id_test);
    EXPECT_EQ(Config::rewarded_unit_id, "r-1");
    Config::test_ads = false;
    EXPECT_EQ(Config::GetRewardedUnitId(), "r-1");
    EXPECT_EQ(Config::GetInterstitialUnitId(), Config::interstitial_unit_id);
    Config::backend_url.clear();
    Config::rewarded_unit_id = savedRewarded;
}
