// DataManager's save operations: when it writes, what it repairs at load, and
// that no bad file, crash window or failed write costs the player the record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingNotifications.h"
#include "engine/serialization/NrbfWriter.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/Config.h"
#include "game/Data/DataManager.h"
#include "game/Data/LanguageCodes.h"
#include "game/Data/SaveFile.h"
#include "game/Data/SaveFileStore.h"
#include "game/Scenes/GameScene.h"
#include "tests/support/ScratchFolder.h"

namespace dusk::game {
// Lets the tests start and end a wave without the wave flow.
class WaveManagerTestAccess {
public:
    // Sets just the flag, so no other part of a wave runs. The class sits in dusk::game because a
    // friend declaration elsewhere could not name it inside an unnamed namespace.
    static void SetWaveActive(WaveManager& waves, bool active) { waves._isWaveActive = active; }
};
}  // namespace dusk::game

using namespace dusk;
using namespace dusk::game;
namespace fs = std::filesystem;

namespace {

// The smallest document the reader accepts, with the settings the start-up reads.
std::string MinimalDocument(int version) {
    // The version is spliced in between two raw strings. The lists are empty and notifications are
    // off, so a test that needs more adds it to the loaded configuration. The 150 starting bones
    // are what a fresh record is later checked against.
    return R"({"version": )" + std::to_string(version) + R"(, "game_data": {
        "settings": {"start_bones": 150, "start_bolts": 35, "show_shooting_range": false,
                     "auto_start_next_wave": false, "ads_settings": {},
                     "tower_level_upgrade": [], "population_growth": [], "languages": [],
                     "time_modifiers": []},
        "notifications": {"enabled": false}, "enemies": [], "upgrades": [], "waves_v2": [],
        "upgrade_bones": [], "upgrade_bolts": [], "upgrade_badges": [],
        "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [], "quests": [],
        "powerups": [], "victory": {"rewards": []},
        "translations": {"en": {"n.title": "Gold {0}", "n.text": "Come back"}}}})";
}

// Replaces whatever the file held with exactly these bytes; binary mode prevents newline
// translation.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be read gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    return SaveFileStore::ReadFile(path.string()).value_or(std::vector<std::uint8_t>{});
}

std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            out.push_back(entry.path());
    // Directory order is unspecified, so the paths are sorted to let two listings be compared with
    // ==.
    std::sort(out.begin(), out.end());
    return out;
}

// Accepts uppercase hexadecimal only, with 4 leading the third group and 8, 9, A or B leading the
// fourth, as in a random GUID. An absent id fails. The pattern is static so that it is compiled
// once.
bool IsGuidText(const std::optional<std::string>& id) {
    static const std::regex guid(
        "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    return id && std::regex_match(*id, guid);
}

// The values differ from those of a new player: 500 bones against the configured 150, and 4
// starts, which a load raises to 5. A test can thus tell a loaded record from a fresh one.
SaveData PlayerRecord(int wave) {
    SaveData d;
    d.userId = "11111111-2222-4333-8444-555555555555";
    d.userInited = true;
    d.appStarts = 4;
    d.wave = wave;
    d.bones = 500.0f;
    d.finishedTutorial = {1, 2, 3};
    return d;
}

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("dm");
        dir = scratch->Path();
        // With no backend address and the built-in file placed in the scratch folder, the
        // configuration under test is the one written here.
        Config::backend_url.clear();
        Config::builtin_config_file = (dir / "builtin.json").string();
        std::ofstream(dir / "builtin.json") << MinimalDocument(26);
        // Collects messages from warning level up, so tests can check that something was reported
        // or that nothing was. The lock covers messages logged from other threads. The sink
        // captures this, so it must be removed before the fixture goes.
        Log::SetConsoleSink([this](LogLevel level, std::string_view tag, std::string_view text) {
            std::lock_guard lock(logMutex);
            if (level >= LogLevel::Warning)
                problems.push_back(std::string(tag) + ": " + std::string(text));
        });
    }
    void TearDown() override {
        // The world stops first so that messages from its shutdown still reach the sink; after
        // that the shared logging and configuration settings are put back.
        Stop();
        Log::SetConsoleSink({});
        Config::builtin_config_file.clear();
    }

    // Plays the part of an application start: a new world over the same folder, so only the files
    // carry over from the previous run. References from an earlier Start are dead after this call.
    DataManager& Start() {
        Stop();
        world = std::make_unique<World>();
        // The platform service and the game scene are in place before the DataManager is created
        // and its first frames run.
        world->AddService<Platform>(Platform::ForTests(dir.string()));
        GameScene::RegisterIfMissing(world->Scenes());
        dm = &world->CreateObject("DataManager").AddComponent<DataManager>();
        run = std::make_unique<FixedStepRunner>(*world);
        // Lets the component start and load, so callers can use the record as soon as this
        // returns.
        run->Frames(3);
        return *dm;
    }
    // The runner refers to the world, so it goes first, and the plain pointer is cleared before
    // its target is destroyed. Calling this twice does no harm.
    void Stop() {
        dm = nullptr;
        run.reset();
        world.reset();
    }
    WaveManager& AddWaveManager() {
        return world->CreateObject("WaveManager").AddComponent<WaveManager>();
    }
    RecordingNotifications& Posted() {
        // The cast is unchecked and holds as long as Platform::ForTests supplies a
        // RecordingNotifications.
        return static_cast<RecordingNotifications&>(Platform::Find(*world)->Notifications());
    }
    // Gives each case of a looped test a clean start. The world is stopped before its files are
    // removed, the configuration file stays because Start needs it, and old log messages are
    // dropped.
    void ClearFolder() {
        Stop();
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != "builtin.json") fs::remove_all(entry.path());
        problems.clear();
    }
    // The file names are fixed here and must match the ones DataManager writes, including the .bak
    // and .tmp endings used in the tests.
    fs::path Save() const { return dir / "w6.dat"; }
    fs::path Backup() const { return dir / "w6.dat.bak"; }
    // An unreadable file marks the test as failed, but a default record is returned so that the
    // caller can carry on.
    SaveData Decoded(const fs::path& path) const {
        SaveFileReadResult read = SaveFile::Decode(ReadBytes(path));
        EXPECT_TRUE(read.Ok()) << path << ": " << read.error;
        return read.data.value_or(SaveData());
    }

    // Declared before the world so that it is destroyed after it, as members go in reverse order.
    std::optional<dusk::test::ScratchFolder> scratch;
    fs::path dir;
    std::unique_ptr<World> world;
    std::unique_ptr<FixedStepRunner> run;
    DataManager* dm = nullptr;
    std::mutex logMutex;
    std::vector<std::string> problems;
};

}  // namespace

TEST_F(DataManagerTest, SavesOnlyAfterTheNewPlayerSetUpAndNeverAfterReset) {
    DataManager& m = Start();
    ASSERT_TRUE(m.IsDataLoaded());
    EXPECT_FALSE(fs::exists(Save()));  // set-up done, but nothing asked for a save yet

    m.data.userInited = false;
    EXPECT_FALSE(m.Save());
    EXPECT_FALSE(fs::exists(Save()));

    m.data.userInited = true;
    m.data.wave = 6;
    ASSERT_TRUE(m.Save());
    const SaveData onDisk = Decoded(Save());
    EXPECT_EQ(onDisk.wave, 6);
    const auto stamped = DateTime::ParseGeneral(onDisk.lastSaveTime.value_or(""));
    ASSERT_TRUE(stamped);
    // The absolute difference accepts a stamp on either side of the present, with two minutes of
    // slack for slow runs.
    EXPECT_LT(std::abs(DateTime::Now().SecondsSince(*stamped)), 120.0);
    // The first save had no earlier file to keep, so it takes a second one for the backup to
    // appear.
    ASSERT_TRUE(m.Save());
    ASSERT_TRUE(fs::exists(Backup()));

    m.Reset();
    EXPECT_FALSE(fs::exists(Save()));
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_FALSE(m.data.userInited);
    EXPECT_TRUE(IsGuidText(m.data.userId));
    // Sets the flag again on purpose: the refusal that follows must come from the reset itself,
    // not from userInited being false.
    m.data.userInited = true;
    EXPECT_FALSE(m.Save());
    m.OnApplicationQuit();
    EXPECT_FALSE(fs::exists(Save()));

    // A count of 1 shows that nothing of the old record was found. The message below reads
    // problems.front() only if the check fails, that is, when the list is not empty.
    EXPECT_EQ(Start().data.appStarts, 1);  // the next run is a first start
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(DataManagerTest, LoadRepairsTheRecordAndCountsTheStart) {
    SaveData stored = PlayerRecord(7);
    stored.userId = "";
    stored.appStarts = 0;
    stored.allowMusic = false;
    stored.allowSound = false;
    stored.boughtPowerUp = true;
    stored.performance = 60;
    // Written through the store directly, so the values that need repair reach the disk just as
    // they are set here.
    ASSERT_TRUE(SaveFileStore(Save().string()).Save(stored));

    DataManager& m = Start();
    EXPECT_TRUE(IsGuidText(m.data.userId)) << m.data.userId.value_or("(absent)");
    EXPECT_TRUE(m.data.allowMusic);
    EXPECT_TRUE(m.data.allowSound);
    EXPECT_TRUE(m.data.closedAfterPowerUpBought);
    EXPECT_EQ(m.data.appStarts, 1);
    EXPECT_EQ(m.data.wave, 7);
    EXPECT_EQ(m.data.bones, 500.0f);  // an initialised player keeps the wallet
    // The performance value of the record, 60, has been applied as the frame rate during the load.
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(DataManagerTest, AFileWithoutShownMergeLevelLoadsWithAnEmptyList) {
    // Builds a save by hand with four members and leaves out the rest, shownMergeLevel among them,
    // to see what a load makes of the gaps.
    NrbfGraph graph;
    NrbfClass& root = graph.NewClass("SaveData", std::string(SaveFile::kLibraryName));
    root.AddString("userId", std::string("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"));
    root.AddInt32("wave", 4);
    root.AddBoolean("userInited", true);
    root.AddInt32("appStarts", 2);
    graph.SetRoot(root);
    WriteBytes(Save(), NrbfWriter::Write(graph).bytes);

    DataManager& m = Start();
    EXPECT_TRUE(m.data.shownMergeLevel.empty());
    EXPECT_EQ(m.data.wave, 4);
    // The stored 2 plus this start.
    EXPECT_EQ(m.data.appStarts, 3);
    EXPECT_EQ(m.data.minTowerLevel, 0);  // missing members are zero, not a new player's values
    EXPECT_EQ(*m.data.userId, "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
}

TEST_F(DataManagerTest, EverySaveKeepsThePreviousGoodOneAsBackup) {
    DataManager& m = Start();
    m.data.wave = 1;
    ASSERT_TRUE(m.Save());
    m.data.wave = 2;
    ASSERT_TRUE(m.Save());
    // The first save moved to the backup when the second was written, and the temporary file must
    // be gone once it has been renamed.
    EXPECT_EQ(Decoded(Save()).wave, 2);
    EXPECT_EQ(Decoded(Backup()).wave, 1);
    EXPECT_FALSE(fs::exists(dir / "w6.dat.tmp"));
}

TEST_F(DataManagerTest, BadSaveFilesAreKeptAsideAndTheBackupLoadedInstead) {
    const std::vector<std::uint8_t> good = SaveFile::Encode(PlayerRecord(5));
    std::vector<std::uint8_t>
        hostile = {0,   1,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0xFF, 1,    0,   0,
                   0,   0,   0,   0,   0,   5,    1,    0,    0,    0,    8,   'S',
                   'a', 'v', 'e', 'D', 'a', 't',  'a',  0xFF, 0xFF, 0xFF, 0x7F};  // two billion
                                                                                  // members
    std::vector<std::uint8_t> random(700);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    RandomGenerator noise(99);
    for (auto& b : random) b = static_cast<std::uint8_t>(noise.Next());
    NrbfGraph other;
    // This one is well formed but its root is another class, so it has to be refused for what it
    // holds and not for how it is written.
    other.SetRoot(other.NewClass("Camp", "Demo").AddInt32("day", 7));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"random", random},
        {"hostile", hostile},
        {"not a save record", NrbfWriter::Write(other).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFolder();
        WriteBytes(Save(), c.bytes);
        WriteBytes(Backup(), good);

        DataManager& m = Start();
        EXPECT_EQ(m.data.wave, 5);
        // The backup holds 4 starts and this start makes 5. Wave 5 likewise comes from the backup
        // and not from a fresh record.
        EXPECT_EQ(m.data.appStarts, 5);
        EXPECT_EQ(m.data.finishedTutorial, (std::vector<std::int32_t>{1, 2, 3}));
        const auto aside = SetAsideFiles(dir);
        // Exactly one file is set aside, so the good backup was not taken for a bad one; the next
        // check wants the bad bytes kept unchanged.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
        EXPECT_FALSE(problems.empty());

        m.data.wave = 6;
        // This save must push the recovered wave 5 into the backup. If the bad file were rotated
        // there instead, the last good copy would be lost.
        ASSERT_TRUE(m.Save());
        EXPECT_EQ(Decoded(Save()).wave, 6);
        EXPECT_EQ(Decoded(Backup()).wave, 5);
        EXPECT_EQ(SetAsideFiles(dir), aside);
    }
}

TEST_F(DataManagerTest, WithNeitherFileReadableAFreshRecordIsUsedAndBothAreKept) {
    WriteBytes(Save(), {0, 1, 2, 3});
    WriteBytes(Backup(), {0x0B});
    DataManager& m = Start();
    EXPECT_EQ(m.data.appStarts, 1);
    EXPECT_EQ(m.data.bones, 150.0f);  // a new player, set up from the configuration
    EXPECT_EQ(SetAsideFiles(dir).size(), 2u);
    // A save after the recovery must neither remove the two files set aside nor add a third.
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(SetAsideFiles(dir).size(), 2u);
}

TEST_F(DataManagerTest, ASaveMissingAfterACrashIsTakenFromTheBackup) {
    // A crash between moving the old save to the backup and renaming the new one in.
    WriteBytes(Backup(), SaveFile::Encode(PlayerRecord(8)));
    // A half-written temporary file must be ignored: it is not loaded, does not stop the next
    // save, and is not set aside as corrupt.
    WriteBytes(dir / "w6.dat.tmp", {1, 2, 3});
    DataManager& m = Start();
    EXPECT_EQ(m.data.wave, 8);
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(Decoded(Save()).wave, 8);
    EXPECT_TRUE(SetAsideFiles(dir).empty());
}

TEST_F(DataManagerTest, AFailedWriteIsLoggedAndTheNextSaveStillHappens) {
    DataManager& m = Start();
    ASSERT_TRUE(m.Save());
    fs::create_directory(dir / "w6.dat.tmp");  // the temporary file cannot be created
    m.data.wave = 3;
    EXPECT_FALSE(m.Save());
    // Asserted because problems[0] is read next. A count of one also shows that the start and the
    // first save logged no warning.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("save not written"), std::string::npos) << problems[0];
    EXPECT_EQ(Decoded(Save()).wave, 0);  // the last good save is untouched

    // The wave is still 3 in memory, so a plain second call is enough to write it once the
    // obstacle is gone.
    fs::remove(dir / "w6.dat.tmp");
    EXPECT_TRUE(m.Save());
    EXPECT_EQ(Decoded(Save()).wave, 3);
}

TEST_F(DataManagerTest, LeavingTheAppCapturesTheTownOnlyBetweenWaves) {
    DataManager& m = Start();
    int captures = 0;
    // Stands in for the real capture: it counts the calls and writes one farmer into the record.
    m.hooks.captureTown = [&captures](SaveData& d) {
        ++captures;
        d.farmerSaveData = {{-1, 1.0f, 2.0f}};
    };
    struct Case {
        const char* name;
        bool withWaveManager;
        bool waveRunning;
        int expectedCaptures;
    };
    // Without a wave manager the town is not captured, yet in all three cases the record itself is
    // still saved.
    const Case cases[] = {
        {"no wave manager", false, false, 0},
        {"during a wave", true, true, 0},
        {"between waves", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        captures = 0;
        WaveManager* waves = nullptr;
        if (c.withWaveManager) {
            waves = &AddWaveManager();
            WaveManagerTestAccess::SetWaveActive(*waves, c.waveRunning);
        }
        // The old save is removed before each call, so finding the file afterwards proves that
        // this very call wrote it.
        fs::remove(Save());
        m.OnApplicationPause(true);
        EXPECT_EQ(captures, c.expectedCaptures);
        EXPECT_TRUE(fs::exists(Save()));
        fs::remove(Save());
        m.OnApplicationQuit();
        // The counter is not cleared between pausing and quitting, so between waves it reads 1 and
        // then 2, and stays 0 in the other cases.
        EXPECT_EQ(captures, 2 * c.expectedCaptures);
        EXPECT_TRUE(fs::exists(Save()));
        if (waves) {
            // Destroys the wave manager and runs a frame to complete it, so the next case does not
            // meet the old one.
            world->Destroy(&waves->GetGameObject());
            run->Frames(1);
        }
    }
}

TEST_F(DataManagerTest, LosingFocusSavesOnlyBetweenWaves) {
    DataManager& m = Start();
    m.OnApplicationFocus(false);
    EXPECT_FALSE(m.Focus());
    // Here losing focus differs from pausing, which saves even when there is no wave manager.
    EXPECT_FALSE(fs::exists(Save()));  // no wave manager: nothing to decide on
    WaveManager& waves = AddWaveManager();
    WaveManagerTestAccess::SetWaveActive(waves, true);
    m.OnApplicationFocus(false);
    EXPECT_FALSE(fs::exists(Save()));
    WaveManagerTestAccess::SetWaveActive(waves, false);
    m.OnApplicationFocus(false);
    EXPECT_TRUE(fs::exists(Save()));
    // The hook is installed after the focus losses, so the count of 1 belongs to regaining focus
    // alone.
    int idleChecks = 0;
    m.hooks.checkIdleTime = [&idleChecks] { ++idleChecks; };
    m.OnApplicationFocus(true);
    EXPECT_TRUE(m.Focus());
    EXPECT_EQ(idleChecks, 1);
}

TEST_F(DataManagerTest, DailyRewardIsClaimableOnceAPeriodHasPassed) {
    DataManager& m = Start();
    // The period is 86400 seconds. The clock moves on before CanClaimDaily looks at it, which can
    // only make a claim older: the case 60 seconds short leaves room for that, and the one 5
    // seconds over stays claimable.
    const DateTime now = DateTime::Now();
    struct Case {
        DateTime lastClaim;
        bool claimable;
    };
    const Case cases[] = {
        {DateTime::MinValue(), true},
        {now.AddSeconds(-86400.0 - 5.0), true},
        {now.AddSeconds(-86400.0 + 60.0), false},
        {now, false},
    };
    for (const Case& c : cases) {
        m.data.lastDailyRewardClaimed = c.lastClaim;
        EXPECT_EQ(m.CanClaimDaily(), c.claimable) << c.lastClaim.ToIso8601();
    }
}

TEST_F(DataManagerTest, WavesAreSetBackOnlyWithAutoStart) {
    DataManager& m = Start();
    // A reference into the configuration the manager is using, so each case takes effect without a
    // reload.
    SettingsData& settings = *m.gameData->gameData->settings;
    struct Case {
        bool autoStart;
        int highest, decrease, wave, expected;
    };
    // In the first case the decrease of 5 would go below zero and is held at 0. In the second, 10
    // - 2 gives 8. In the third the same numbers leave wave 10 alone, because auto-start is off.
    const Case cases[] = {{true, 3, 5, 2, 0}, {true, 10, 2, 10, 8}, {false, 10, 2, 10, 10}};
    for (const Case& c : cases) {
        settings.autoStartNextWave = c.autoStart;
        settings.decreaseWaveWhenLost = c.decrease;
        m.data.highestWave = c.highest;
        m.data.wave = c.wave;
        m.AdjustWaves();
        EXPECT_EQ(m.data.wave, c.expected);
    }
}

TEST_F(DataManagerTest, LanguageComesFromTheDeviceAndMustHaveATable) {
    // Both Chinese and ChineseSimplified share one code, and the languages at the end of the list
    // fall back to "en".
    const std::pair<SystemLanguage, const char*> codes[] = {
        {SystemLanguage::Chinese, "cn"},
        {SystemLanguage::ChineseSimplified, "cn"},
        {SystemLanguage::ChineseTraditional, "c1"},
        {SystemLanguage::Finnish, "fi"},
        {SystemLanguage::French, "fr"},
        {SystemLanguage::German, "de-DE"},
        {SystemLanguage::Italian, "it"},
        {SystemLanguage::Japanese, "jp"},
        {SystemLanguage::Korean, "kr"},
        {SystemLanguage::Norwegian, "no"},
        {SystemLanguage::Polish, "pl"},
        {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Slovenian, "si"},
        {SystemLanguage::Spanish, "es-US"},
        {SystemLanguage::Swedish, "se"},
        {SystemLanguage::Ukrainian, "ua"},
        {SystemLanguage::Vietnamese, "vi"},
        {SystemLanguage::Afrikaans, "en"},
        {SystemLanguage::Arabic, "en"},
        {SystemLanguage::Czech, "en"},
        {SystemLanguage::Romanian, "en"},
        {SystemLanguage::SerboCroatian, "en"},
        {SystemLanguage::Turkish, "en"},
        {SystemLanguage::English, "en"},
        {SystemLanguage::Unknown, "en"},
    };
    for (const auto& [language, code] : codes)
        EXPECT_EQ(LanguageCodes::For(language), code) << SystemLanguageName(language);

    DataManager& m = Start();
    // The code is one the device lookup can return, but the test document has only an English
    // table, so the language is set back.
    m.data.currentLanguage = "c1";
    m.CheckIfLanguageExists();
    EXPECT_EQ(m.data.currentLanguage, "en");
    // An empty table is enough: the check asks whether the language has a table, not what is in
    // it.
    m.translations.translations->emplace("c1", LanguageTable{});
    m.data.currentLanguage = "c1";
    m.CheckIfLanguageExists();
    EXPECT_EQ(m.data.currentLanguage, "c1");
    m.data.currentLanguage.reset();
    m.CheckIfLanguageExists();
    EXPECT_EQ(m.data.currentLanguage, "en");
}

TEST_F(DataManagerTest, NotificationsAreScheduledOnPauseAndCancelledOnResume) {
    DataManager& m = Start();
    RecordingNotifications& posted = Posted();
    m.OnApplicationPause(true);
    EXPECT_EQ(posted.cancelAllCount, 0);  // switched off: earlier ones stay
    m.OnApplicationPause(false);
    EXPECT_EQ(posted.cancelAllCount, 1);

    GameData& game = *m.gameData->gameData;
    // One title and one text serve both delays, so the texts checked below do not depend on which
    // entry is picked.
    game.notifications =
        Notifications{true, std::vector<std::string>{"n.title"}, std::vector<std::string>{"n.text"},
                      std::vector<float>{60.0f, 20000.0f}};
    UpgradeData idle;
    idle.id = "upgrade_idle_time";
    idle.start = 1.0f;
    idle.step = 1.0f;
    game.upgrades->push_back(idle);
    // The idle limit is the start of 1 plus one level of step 1, giving 2 hours or 7200 seconds.
    m.data.upgradeSaveData = {{"upgrade_idle_time", 1, -1}};  // 2 hours
    // Returns the seconds as gold, so the number in each title reveals the time that was passed
    // in: 60 stays 60, while 20000 is cut to 7200.
    m.hooks.calculateIdleGold = [](float seconds) { return static_cast<int>(seconds); };

    const DateTime before = DateTime::Now();
    m.OnApplicationPause(true);
    const auto scheduled = posted.Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].title, "Gold 60");
    EXPECT_EQ(scheduled[1].title, "Gold 7200");  // capped at the idle time
    EXPECT_EQ(scheduled[1].text, "Come back");
    EXPECT_EQ(scheduled[0].channelId, "1");
    EXPECT_EQ(scheduled[0].smallIcon, "icon_0");
    EXPECT_EQ(scheduled[0].largeIcon, "icon_1");
    // The cap applies to the gold and not to the timing: the second notification still fires after
    // the full 20000 seconds.
    EXPECT_NEAR(scheduled[1].fireTime.SecondsSince(before), 20000.0, 60.0);
    ASSERT_FALSE(posted.Channels().empty());
    EXPECT_EQ(posted.Channels().back().id, "1");
    EXPECT_EQ(posted.Channels().back().name, "Default Channel");
    m.OnApplicationPause(false);
    EXPECT_TRUE(posted.Scheduled().empty());
}

TEST_F(DataManagerTest, LeavingReportsQuitAfterTheSaveOnPauseOnlyWhenNoAdIsOnScreen) {
    DataManager& m = Start();
    std::vector<std::string> reports;
    std::vector<bool> savedBefore;
    // Notes at the moment of each report whether the save file exists, which turns the order of
    // saving and reporting into something to check.
    m.hooks.sendStats = [&](const std::string& extra) {
        reports.push_back(extra);
        savedBefore.push_back(fs::exists(Save()));
    };
    m.OnApplicationPause(true);
    m.OnApplicationPause(false);
    EXPECT_TRUE(reports.empty()) << "no ad manager: pausing sends nothing";

    bool adOnScreen = true;
    // Captures the flag by reference, so the test can switch the ad on and off without replacing
    // the hook.
    m.hooks.isAdBeingWatched = [&adOnScreen] { return adOnScreen; };
    m.OnApplicationPause(true);
    m.OnApplicationPause(false);
    EXPECT_TRUE(reports.empty()) << "an ad is being watched";

    adOnScreen = false;
    // The earlier pauses left a save behind; without removing it, the check on the order would
    // pass even if the report came first.
    fs::remove(Save());
    m.OnApplicationPause(true);
    m.OnApplicationPause(false);
    ASSERT_EQ(reports, (std::vector<std::string>{"&type=quit"}));
    EXPECT_TRUE(savedBefore[0]) << "the save comes first";

    // The ad is back on screen, the state that silenced the pause above, to show that quitting
    // does not ask about it.
    adOnScreen = true;
    fs::remove(Save());
    int captureStops = 0;
    m.hooks.stopExceptionCapture = [&captureStops] { ++captureStops; };
    m.OnApplicationQuit();
    ASSERT_EQ(reports, (std::vector<std::string>{"&type=quit", "&type=quit"}))
        << "quitting always reports";
    EXPECT_TRUE(savedBefore[1]);
    EXPECT_EQ(captureStops, 1);
}
