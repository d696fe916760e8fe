/*
 * Runs a child program with its three standard streams redirected to files in a fresh temporary
 * folder, and reads the two output files back once the child has ended. SpawnCommand supplies the
 * argument and environment arrays, and WaitForExit polls for the end. The folder is removed last,
 * when both outputs are already in memory.
 */
#include "tests/support/ProcessRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/support/ProcessSpawn.h"

namespace dusk::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; a null
    // result becomes an empty string.
    char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input,
                         const std::map<std::string, std::string>& env, double timeoutSeconds) {
    ProcessResult result;
    std::string dir = MakeTempFolder("dusktown-proc");
    std::string in = dir + "/in", out = dir + "/out", err = dir + "/err";
    // The unnamed stream is destroyed at the end of this statement, so the input is flushed and
    // closed before the child opens it.
    std::ofstream(in, std::ios::binary) << input;

    const SpawnCommand command(args, env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc =
        posix_spawnp(&pid, command.Argv()[0], &actions, nullptr, command.Argv(), command.Envp());
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        if (std::optional<int> code = WaitForExit(pid, timeoutSeconds)) {
            result.exitCode = *code;
        } else {
            kill(pid, SIGKILL);
            // Reaps the killed child so that no zombie stays behind; exitCode keeps its initial
            // -1.
            waitpid(pid, nullptr, 0);
        }
    }
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    // Empty entries are skipped: "/bin::/usr/bin" tests two folders.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace dusk::test
