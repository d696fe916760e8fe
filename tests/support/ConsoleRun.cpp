/*
 * Runs the program on a script and turns its output into JSON answers. Start builds the command
 * line and environment, Script checks the exit code and parses, and OkScript also checks each
 * answer. Runs of one object share its home, so a run with the same player and data folder finds
 * what an earlier one left. Mismatches are non-fatal GoogleTest failures, so the caller still gets
 * the answers.
 */
#include "tests/support/ConsoleRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>

using nlohmann::json;

namespace dusk::test {

ConsoleRun::ConsoleRun(std::string binary, const std::string& prefix)
    : _binary(std::move(binary)), _home(MakeTempFolder(prefix)) {}

ConsoleRun::~ConsoleRun() {
    // With an error_code a failed removal is not thrown, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(_home, ignored);
}

ProcessResult ConsoleRun::Run(std::vector<std::string> args, const std::string& input,
                              std::map<std::string, std::string> env) const {
    args.insert(args.begin(), _binary);
    // emplace keeps a key that is already there, so the caller's own value wins.
    env.emplace("XDG_STATE_HOME", _home + "/state");
    env.emplace("HOME", _home);
    return RunProcess(args, input, env);
}

ProcessResult ConsoleRun::Start(const std::string& script, const ConsoleOptions& options) const {
    // Player "a" with the default data gets a/data, a/state and HOME a, all under the home.
    const std::string player = options.player.empty() ? _home : _home + "/" + options.player;
    std::vector<std::string> args = options.wrapper;
    args.push_back(_binary);
    args.insert(args.end(), options.args.begin(), options.args.end());
    args.insert(args.end(), {"--data-dir", player + "/" + options.data, "--seed",
                             std::to_string(options.seed), "--script", "-"});
    std::map<std::string, std::string> env = options.env;
    env.emplace("XDG_STATE_HOME", player + "/state");
    env.emplace("HOME", player);
    return RunProcess(args, script, env);
}

std::vector<json> ConsoleRun::Script(const std::string& script,
                                     const ConsoleOptions& options) const {
    const ProcessResult r = Start(script, options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Answers(r.out);
}

std::vector<json> ConsoleRun::OkScript(const std::string& script,
                                       const ConsoleOptions& options) const {
    std::vector<json> lines = Script(script, options);
    ExpectEveryAnswerOk(lines);
    return lines;
}

std::string StepScript(const std::vector<ScriptStep>& steps, const char* shotsDir) {
    std::string script;
    for (const ScriptStep& s : steps) {
        script += s.command + "\n";
        if (shotsDir && !s.shot.empty())
            script += "screenshot " + std::string(shotsDir) + "/" + s.shot + ".png\n";
    }
    return script;
}

std::vector<json> Answers(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line becomes a discarded value that fails is_object(); it
        // is still added, so indexes match output lines.
        json j = json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << "not a JSON object: " << line;
        lines.push_back(std::move(j));
    }
    return lines;
}

const json& Answer(const std::vector<json>& lines, const std::string& cmd, int nth) {
    // nth drops only on a matching cmd: from 1, the first match leaves 0 and the second is
    // returned. The reference points into `lines`, which must outlive it.
    for (const json& l : lines)
        if (l.is_object() && l.value("cmd", "") == cmd && nth-- == 0) return l;
    static const json none;
    ADD_FAILURE() << "no answer to " << cmd;
    return none;
}

void ExpectEveryAnswerOk(const std::vector<json>& lines) {
    for (const json& l : lines) EXPECT_TRUE(l.is_object() && l.value("ok", false)) << l.dump();
}

}  // namespace dusk::test
