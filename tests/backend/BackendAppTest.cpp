/*
 * Runs the backend program inside the test process, with string streams in place of the console,
 * and checks the exit code and the printed text. Code 0 answers a request for help or the version,
 * 2 refuses a command line, and 1 reports a start that fails on the configuration, the database or
 * the port.
 */
#include "backend/BackendApp.h"

#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"

namespace dusk::backend {
namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunApp(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = BackendApp::Run(args, "/nonexistent/bin/dusktown-backend", out, err);
    return {code, out.str(), err.str()};
}

TEST(BackendApp, PrintsHelpAndVersion) {
    Outcome help = RunApp({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: dusktown-backend"), std::string::npos);
    Outcome version = RunApp({"--version"});
    EXPECT_EQ(version.code, 0);
    // rfind with position 0 matches only at the start, so the output must begin with the program
    // name and a space.
    EXPECT_EQ(version.out.rfind("dusktown-backend ", 0), 0u);
}

TEST(BackendApp, RefusesABadCommandLineWithCode2) {
    Outcome bad = RunApp({"--port", "seventy"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--port"), std::string::npos);
    EXPECT_NE(bad.err.find("--help"), std::string::npos);
}

TEST(BackendApp, FailsWithCode1WithoutAUsableConfiguration) {
    test::TempDir dir;
    Outcome missing =
        RunApp({"--config", dir.File("none.json"), "--db", dir.File("b.db"), "--port", "0"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.json"), std::string::npos);
    // This file can be read but not parsed, unlike none.json, which does not exist; the two
    // messages must differ accordingly.
    test::WriteFile(dir.File("broken.json"), "{ not json");
    Outcome broken =
        RunApp({"--config", dir.File("broken.json"), "--db", dir.File("b.db"), "--port", "0"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("not valid JSON"), std::string::npos);
}

TEST(BackendApp, FailsWithCode1WhenTheDatabaseCannotBeOpened) {
    test::TempDir dir;
    Outcome res = RunApp(
        {"--config", test::TestConfigPath(), "--db", dir.File("missing/dir/b.db"), "--port", "0"});
    EXPECT_EQ(res.code, 1);
    EXPECT_NE(res.err.find("cannot open the database"), std::string::npos);
}

TEST(BackendApp, FailsWithCode1WhenThePortIsTaken) {
    // Holds its port until the end of the test, so the program below asks for one in use.
    test::RunningServer other;
    test::TempDir dir;
    Outcome res = RunApp({"--config", test::TestConfigPath(), "--db", dir.File("b.db"), "--port",
                          std::to_string(other.Port())});
    EXPECT_EQ(res.code, 1);
    EXPECT_NE(res.err.find("cannot listen"), std::string::npos);
}

}  // namespace
}  // namespace dusk::backend
