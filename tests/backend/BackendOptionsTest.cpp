/*
 * Checks how the backend turns its command line and environment into settings, and how it treats
 * the database location. Parse returns an empty result for a bad command line and puts the reason
 * in an optional error string, so the tests check the result before reading fields. The path tests
 * cover the environment and the lookup order, and the last group tells Postgres URLs from file
 * paths and masks passwords.
 */
#include "backend/BackendOptions.h"
#include "backend/RecordStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace dusk::backend {
namespace {

TEST(BackendOptions, Defaults) {
    auto options = BackendOptions::Parse({});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->listenAddress, "127.0.0.1");
    EXPECT_EQ(options->port, 8080);
    EXPECT_EQ(options->databasePath, "");
    EXPECT_EQ(options->configPath, "");
    EXPECT_EQ(options->threads, 16);
    EXPECT_FALSE(options->showHelp);
    EXPECT_FALSE(options->showVersion);
}

TEST(BackendOptions, ReadsEveryOptionInBothForms) {
    // Mixes values given as the next argument with values after an equals sign. Port 0 is a valid
    // choice, not a missing one.
    auto options =
        BackendOptions::Parse({"--listen", "::1", "--port=0", "--db", "/tmp/x.db",
                               "--config=/tmp/c.json", "--threads", "3", "--per-address=500"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->listenAddress, "::1");
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->databasePath, "/tmp/x.db");
    EXPECT_EQ(options->configPath, "/tmp/c.json");
    EXPECT_EQ(options->threads, 3);
    EXPECT_EQ(options->connectionsPerAddress, 500);
    EXPECT_TRUE(BackendOptions::Parse({"--help"})->showHelp);
    EXPECT_TRUE(BackendOptions::Parse({"-h"})->showHelp);
    EXPECT_TRUE(BackendOptions::Parse({"--version"})->showVersion);
}

TEST(BackendOptions, RefusesBadCommandLines) {
    // The ranges are tried one step outside: -1 and 65536 for the port, 0 and 257 for the threads.
    // 80x shows that digits with trailing text are refused, and --config= that an empty value
    // differs from leaving the option out.
    const std::vector<std::vector<std::string>> bad = {
        {"--port"},
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "80x"},
        {"--port", ""},
        {"--threads", "0"},
        {"--threads", "257"},
        {"--db", ""},
        {"--config="},
        {"--listen="},
        {"--verbose"},
        {"serve"},
        {"--per-address", "0"},
    };
    for (const auto& args : bad) {
        std::string error;
        // args[0] labels a failure, so each row needs at least one argument.
        EXPECT_FALSE(BackendOptions::Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(BackendOptions, UsageNamesEveryOption) {
    std::string usage = BackendOptions::Usage();
    for (const char* option : {"--listen", "--port", "--db", "--config", "--threads",
                               "--per-address", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(BackendOptions::VersionText().rfind("dusktown-backend ", 0), 0u);
}

TEST(BackendOptions, DefaultDatabaseFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may not survive the setenv below.
    std::string keep = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(BackendOptions::DefaultDatabasePath(), "/data/home/dusktown-backend/backend.db");
    // A variable that was unset is unset again rather than left empty, so later tests see the
    // environment unchanged.
    if (saved) {
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(BackendOptions, ConfigCandidatesStartBesideAnInstalledProgram) {
    auto candidates = BackendOptions::ConfigCandidates("/opt/dusk/bin/dusktown-backend");
    ASSERT_FALSE(candidates.empty());
    // The program's bin folder gives way to share/dusktown beside it, ahead of the test assets
    // folder.
    EXPECT_EQ(candidates.front(), "/opt/dusk/share/dusktown/data.json");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[1], std::string(DUSKTOWN_TEST_ASSETS) + "/data.json");
}

}  // namespace
}  // namespace dusk::backend

namespace dusk::backend {
namespace {

TEST(RecordStore, ChoosesTheStoreByTheDbValueAndHidesPasswords) {
    EXPECT_TRUE(RecordStore::IsPostgresUrl("postgres://db/x"));
    EXPECT_TRUE(RecordStore::IsPostgresUrl("postgresql://db/x"));
    // The scheme counts only at the start of the value; inside a path it is part of a file name.
    EXPECT_FALSE(RecordStore::IsPostgresUrl("/var/lib/postgres://x.db"));
    const struct {
        const char* location;
        const char* logged;
    } cases[] = {
        {"postgres://dusk:s3cret@db:5432/dusktown", "postgres://dusk:***@db:5432/dusktown"},
        {"postgresql://dusk@db/dusktown", "postgresql://dusk@db/dusktown"},
        {"postgres://db/dusktown?user=a&password=s3cret&sslmode=require",
         "postgres://db/dusktown?user=a&password=***&sslmode=require"},
        {"postgres://db/dusktown?password=s3cret", "postgres://db/dusktown?password=***"},
        {"/tmp/a:b@c.db", "/tmp/a:b@c.db"},
    };
    // Only the password is masked, in the query just up to the next ampersand. A URL without one,
    // and a file path with a colon and an at sign, come back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(RecordStore::Redacted(c.location), c.logged) << c.location;
}

}  // namespace
}  // namespace dusk::backend
