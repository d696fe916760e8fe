/*
 * Exercises a device's data folder on the real file system: reading, writing and deleting files,
 * refusing names that lead outside, and coping with a folder that cannot be used. The fixture
 * gives each test an empty temporary root, and Device gets a folder below it that does not exist
 * yet. Tests place files next to that folder, under the root, to check that they are left
 * untouched.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "tests/support/LogCapture.h"

using namespace dusk;
namespace fs = std::filesystem;

namespace {

struct DeviceTest : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's files.
    fs::path root = fs::temp_directory_path() / ("dusktown-device-" + std::to_string(::getpid()));
    fs::path folder = root / "data";
    // Clears what an aborted run with the same process id may have left behind.
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { fs::remove_all(root); }
    Device Make() {
        DeviceInfo info;
        // The added slash lets a test check that DataFolder gives the path back without it.
        info.dataFolder = folder.string() + "/";
        info.appVersion = "1.2.3";
        return Device(info);
    }
};

TEST_F(DeviceTest, CreatesTheFolderAndFilesRoundTrip) {
    Device device = Make();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(device.DataFolder(), folder.string()) << "absolute, no trailing separator";
    EXPECT_FALSE(device.FileExists("w6.dat"));
    EXPECT_EQ(device.ReadFile("w6.dat"), std::nullopt);

    // The explicit length of 5 matters: without it the string would end at the zero byte. The
    // zero, the newline and the 0xff byte must all come back unchanged.
    std::string binary("a\0b\n\xff", 5);
    ASSERT_TRUE(device.WriteFile("w6.dat", binary));
    EXPECT_TRUE(device.FileExists("w6.dat"));
    EXPECT_EQ(device.ReadFile("w6.dat"), binary);
    ASSERT_TRUE(device.WriteFile("w6.dat", "shorter"));
    EXPECT_EQ(device.ReadFile("w6.dat"), "shorter") << "replaced, not overwritten in place";
    EXPECT_FALSE(fs::exists(folder / "w6.dat.tmp"));

    ASSERT_TRUE(device.WriteFile("screenshots/a.png", "png"));
    EXPECT_TRUE(fs::exists(folder / "screenshots" / "a.png")) << "sub-folders are made";
    ASSERT_TRUE(device.CreateFile("empty"));
    EXPECT_EQ(device.ReadFile("empty"), "");

    EXPECT_TRUE(device.DeleteFile("w6.dat"));
    EXPECT_FALSE(device.FileExists("w6.dat"));
    EXPECT_TRUE(device.DeleteFile("w6.dat")) << "already gone counts as deleted";
    EXPECT_FALSE(device.FileExists("screenshots")) << "a folder is not a file";
}

TEST_F(DeviceTest, NamesThatLeaveTheFolderAreRefused) {
    Device device = Make();
    // Works only after Make, which creates the data folder and with it the root this file goes
    // into.
    std::ofstream(root / "outside.txt") << "secret";
    struct Case {
        const char* name;
        bool confined;
    } cases[] = {
        {"data.json", true},  {"screenshots/x.png", true},
        {"./w6.dat", true},   {"a..b", true},
        {"..", false},        {"../outside.txt", false},
        {"a/../../x", false}, {"/etc/passwd", false},
        {"", false},          {".", false},
        {"folder/", false},   {"a\\..\\b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Device::IsConfinedName(c.name), c.confined) << c.name;
        // Accepted names need no more here; the refused ones go on to show that every file call
        // turns them down too.
        if (c.confined) continue;
        EXPECT_EQ(device.ReadFile(c.name), std::nullopt) << c.name;
        EXPECT_FALSE(device.WriteFile(c.name, "x")) << c.name;
        EXPECT_FALSE(device.DeleteFile(c.name)) << c.name;
        EXPECT_FALSE(device.FileExists(c.name)) << c.name;
    }
    std::ifstream in(root / "outside.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "secret");
}

}  // namespace

TEST_F(DeviceTest, AFolderThatCannotBeUsedSavesNothingAndSaysSoOnce) {
    fs::create_directories(root);
    std::ofstream(root / "file") << "not a folder";
    // The second path runs through a plain file, so no folder can be created there.
    const fs::path cases[] = {root / "file", root / "file" / "below"};
    for (const fs::path& path : cases) {
        std::string problem;
        EXPECT_FALSE(Device::CheckFolder(path.string(), problem)) << path;
        EXPECT_FALSE(problem.empty()) << path;
    }

    // Held in an optional so that the capture can end before the checks below report anything.
    std::optional<test::LogCapture> log(std::in_place);
    DeviceInfo info;
    info.dataFolder = (root / "file").string();
    Device device(info);
    EXPECT_FALSE(device.IsUsable());
    EXPECT_EQ(device.Problem(), "it is not a folder");
    EXPECT_FALSE(device.WriteFile("w6.dat", "record"));
    EXPECT_FALSE(device.WriteFile("window.json", "{}"));
    const auto warnings = log->Messages(LogLevel::Warning);
    log.reset();
    // Two writes failed, but only the first may add a warning to the one from the constructor.
    ASSERT_EQ(warnings.size(), 2u) << "one at start, one for all the writes";
    EXPECT_NE(warnings[1].find("not saved"), std::string::npos) << warnings[1];
    // The first letter of "not a folder" is still there, so neither write replaced the file.
    EXPECT_EQ(std::ifstream(root / "file").rdbuf()->sgetc(), 'n') << "the file is left alone";
}

TEST_F(DeviceTest, AUsableFolderKeepsNoTraceOfTheCheck) {
    std::string problem;
    // Called while the folder does not exist yet, which must not count as a problem.
    EXPECT_TRUE(Device::CheckFolder(folder.string(), problem)) << problem;
    EXPECT_TRUE(Make().IsUsable());
    EXPECT_TRUE(fs::is_empty(folder));
}
