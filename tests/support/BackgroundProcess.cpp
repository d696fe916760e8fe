/*
 * Starts a child with posix_spawn, its standard input and output on two pipes, and keeps the
 * parent's ends and the pid. Output gathers in a buffer that ReadLine cuts into lines. A pid above
 * 0 marks a started child whose exit code Wait has not returned yet; Signal, Wait and the
 * destructor act on the process only then.
 */
#include "tests/support/BackgroundProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "tests/support/ProcessSpawn.h"

namespace dusk::test {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& args,
                                     const std::string& stderrPath,
                                     const std::map<std::string, std::string>& env) {
    // A child that has gone must not take the test down with it when we write to it.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    // O_CLOEXEC keeps the original pipe ends out of the child, while the dup2 copies stay open in
    // it. If the child inherited in[1], it would never see the end of its own input.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    const SpawnCommand command(args, env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, command.Argv()[0], &actions, nullptr, command.Argv(), command.Envp());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends: while it held out[1], ReadLine would not see end of file
    // after the child exits.
    close(in[0]);
    close(out[1]);
    _in = in[1];
    _out = out[0];
    if (rc == 0) _pid = pid;
}

BackgroundProcess::~BackgroundProcess() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
    CloseInput();
    if (_out >= 0) close(_out);
}

bool BackgroundProcess::WriteLine(const std::string& line) {
    if (_in < 0) return false;
    const std::string text = line + "\n";
    size_t done = 0;
    // A pipe may take only part of the text, so each round goes on from `done`.
    while (done < text.size()) {
        const ssize_t n = write(_in, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> BackgroundProcess::ReadLine(double seconds) {
    // One deadline covers all rounds, so output arriving in small pieces cannot stretch the wait.
    const auto deadline = After(seconds);
    for (;;) {
        // Buffered lines go out before the time is checked: with "a\nb\nc" held, two calls return
        // a and b even for 0 seconds, and c waits for its newline.
        if (size_t nl = _buffer.find('\n'); nl != std::string::npos) {
            std::string line = _buffer.substr(0, nl);
            _buffer.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || _out < 0) return std::nullopt;
        pollfd p{_out, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(_out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        _buffer.append(chunk, static_cast<size_t>(n));
    }
}

void BackgroundProcess::CloseInput() {
    if (_in >= 0) close(_in);
    _in = -1;
}

void BackgroundProcess::Signal(int signal) {
    if (_pid > 0) kill(_pid, signal);
}

int BackgroundProcess::Wait(double seconds) {
    if (_pid <= 0) return -1;
    const std::optional<int> code = WaitForExit(_pid, seconds);
    // Without a code the pid is kept, so a later Wait or the destructor can still act on it.
    if (!code) return -1;
    _pid = -1;
    return *code;
}

}  // namespace dusk::test
