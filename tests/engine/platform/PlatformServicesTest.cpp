#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/DesktopStorePage.h"
#include "engine/platform/FixedInstallSource.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedHttpClient.h"

using namespace dusk;
namespace fs = std::filesystem;

namespace {

struct PlatformServicesTest : ::testing::Test {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::path folder =
        fs::temp_directory_path() / ("dusktown-platform-" + std::to_string(::getpid()));
    // Also clears before the test, because a run that crashed earlier never reached TearDown and
    // process ids are reused.
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { fs::remove_all(folder); }
    DeviceInfo Info() const {
        DeviceInfo info;
        info.dataFolder = folder.string();
        return info;
    }
    nlohmann::json ReadJson(const std::string& name) const {
        std::ifstream in(folder / name);
        // With exceptions turned off, a missing or broken file gives a discarded value, which
        // is_object() reports as false.
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(PlatformServicesTest, DesktopNotificationsWriteWhatIsScheduledAndCancelled) {
    Device device(Info());
    DateTime fire = *DateTime::FromCivil(2030, 1, 2, 3, 4, 5);
    {
        DesktopNotifications notes(device);
        notes.RegisterChannel({"1", "Default Channel", "Generic notifications", 2});
        notes.Schedule({"1", "Gold!", "Your town made 1.2K", fire, "icon_0", "icon_1"});
        // Read while notes is still alive, so the schedule has to reach the disk before the
        // destructor runs.
        auto doc = ReadJson(DesktopNotifications::kFileName);
        ASSERT_TRUE(doc.is_object());
        EXPECT_EQ(doc["channels"][0]["name"], "Default Channel");
        ASSERT_EQ(doc["scheduled"].size(), 1u);
        EXPECT_EQ(doc["scheduled"][0]["title"], "Gold!");
        EXPECT_EQ(doc["scheduled"][0]["text"], "Your town made 1.2K");
        EXPECT_EQ(doc["scheduled"][0]["fireTime"], "2030-01-02T03:04:05.0000000");
        EXPECT_EQ(doc["scheduled"][0]["smallIcon"], "icon_0");
        EXPECT_EQ(doc["scheduled"][0]["largeIcon"], "icon_1");
    }
    // A second instance on the same device has nothing but the file to learn the schedule from.
    DesktopNotifications again(device);
    ASSERT_EQ(again.Scheduled().size(), 1u) << "an earlier run's schedule is read back";
    EXPECT_EQ(again.Scheduled()[0].fireTime, fire);
    again.CancelAll();
    auto doc = ReadJson(DesktopNotifications::kFileName);
    EXPECT_TRUE(doc["scheduled"].empty());
    ASSERT_EQ(doc["history"].size(), 2u);
    // The cancel is appended after the earlier entry, and its count of 1 matches the single
    // notification that was pending.
    EXPECT_EQ(doc["history"][1]["action"], "cancel-all");
    EXPECT_EQ(doc["history"][1]["count"], 1);
}

TEST_F(PlatformServicesTest, ABrokenNotificationsFileStartsEmpty) {
    Device device(Info());
    // The array and the outer object are never closed, so the whole text fails to parse.
    device.WriteFile(DesktopNotifications::kFileName, "{\"scheduled\": [1, {\"title\": 3}");
    DesktopNotifications notes(device);
    EXPECT_TRUE(notes.Scheduled().empty());
    // This text parses: the number 1 is dropped, while the object stays and its non-string title
    // reads as empty.
    device.WriteFile(DesktopNotifications::kFileName, R"({"scheduled": [1, {"title": 3}]})");
    DesktopNotifications odd(device);
    ASSERT_EQ(odd.Scheduled().size(), 1u) << "entries that are not objects are skipped";
    EXPECT_EQ(odd.Scheduled()[0].title, "");
}

TEST_F(PlatformServicesTest, StorePageHandsTheAddressOverAsOneArgument) {
    fs::create_directories(folder);
    fs::path opener = folder / "opener.sh";
    fs::path out = folder / "args.txt";
    // The script records its argument count and first argument in a .part file, then renames it,
    // so the polling loop cannot see a half-written result. The temporary stream closes at the end
    // of this statement, before the script is run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string()
                          << ".part'\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
    ::chmod(opener.c_str(), 0755);
    DesktopStorePage store(opener.string());
    // A shell given this text would split it at the semicolon and spaces and run touch; passed as
    // one argument it arrives unchanged, quotes included.
    const std::string url = "market://details?id=io.dusktown; touch pwned $(id) 'x'";
    ASSERT_TRUE(store.Open(url));
    // Waits up to 500 times 10 ms, about 5 seconds, since the opener may finish after Open
    // returns.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "1|" + url);
    EXPECT_FALSE(fs::exists("pwned"));

    DesktopStorePage missing("dusktown-no-such-opener");
    EXPECT_FALSE(missing.Open(url));
}

TEST_F(PlatformServicesTest, InstallSourceAnswersOnceAsked) {
    // The source is a temporary that is gone after this statement, so the query must stay usable
    // without it.
    auto none = FixedInstallSource(std::nullopt).Query();
    EXPECT_TRUE(none->IsDone());
    EXPECT_FALSE(none->IsSuccess());
    auto given = FixedInstallSource("utm_source=google-play").Query();
    EXPECT_TRUE(given->IsSuccess());
    EXPECT_EQ(given->Source(), "utm_source=google-play");
}

TEST_F(PlatformServicesTest, TheWorldsPlatformIsFoundFromGameCode) {
    World world;
    // Before the service is added, the lookup answers null instead of failing.
    EXPECT_EQ(Platform::Find(world), nullptr);
    auto& platform = world.AddService<Platform>(Platform::ForTests(folder.string()));
    // Current() takes no world, yet must give the very object that was added to this one.
    EXPECT_EQ(&Platform::Current(), &platform);
    EXPECT_TRUE(platform.Settings().headless);
    EXPECT_EQ(platform.GetDevice().DataFolder(), folder.string());
    // The pointer cast yields null for any other client type, so this proves that the test
    // platform uses the scripted client.
    EXPECT_NE(dynamic_cast<ScriptedHttpClient*>(&platform.Http()), nullptr);
}

}  // namespace
