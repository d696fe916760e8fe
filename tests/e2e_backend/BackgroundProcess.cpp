/*
 * Starts a child program with its input and output on pipes and its error stream in a file, so
 * that a test can talk to it line by line. The constructor spawns it, WriteLine and ReadLine carry
 * the conversation, and Signal and Wait end it. A positive _pid means a child that has not been
 * reaped; Signal, Wait and the destructor act only on that. Bytes read beyond the line being
 * returned stay in _buffer for the next ReadLine.
 */
#include "tests/e2e_backend/BackgroundProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace dusk::test {

namespace {

using Clock = std::chrono::steady_clock;

// Deadlines use the steady clock, so a change of the system time cannot stretch or cut a wait.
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
    // Close-on-exec keeps the test's own pipe ends out of this child and of others spawned later.
    // A stray copy of the write end would keep a child from ever seeing the end of its input.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    // Going through a map lets an entry of env replace the inherited one, where appending would
    // leave two entries for the same name.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        if (size_t eq = kv.find('='); eq != std::string::npos)
            vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) vars[k] = v;
    std::vector<std::string> envText;
    for (const auto& [k, v] : vars) envText.push_back(k + "=" + v);
    // These arrays point into the strings of envText and argCopy, so both must be complete before
    // the pointers are taken and must live until the spawn returns.
    std::vector<char*> envp, argv;
    for (std::string& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = args;
    for (std::string& s : argCopy) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now. If the test kept out[1] open, reading would never
    // report the end of output after the child exits.
    close(in[0]);
    close(out[1]);
    _in = in[1];
    _out = out[0];
    if (rc == 0) _pid = pid;
}

BackgroundProcess::~BackgroundProcess() {
    if (_pid > 0) {
        // SIGKILL cannot be caught or ignored, so the blocking waitpid that reaps the child
        // follows safely even if it ignores SIGTERM.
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
    // A pipe may take only part of the text, so the rest is sent in further writes. On false, part
    // of the line may already have gone out.
    while (done < text.size()) {
        const ssize_t n = write(_in, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> BackgroundProcess::ReadLine(double seconds) {
    const auto deadline = After(seconds);
    for (;;) {
        // The buffer is searched before the clock is checked. If one read brings "a\nb\n", this
        // call returns "a" and the next returns "b" without polling, even with no time left.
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
        // At the end of output or on an error, an unfinished last line stays in _buffer and is not
        // returned.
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
    const auto deadline = After(seconds);
    while (_pid > 0) {
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            // Once reaped, the process number may be given to another process, so it must not be
            // signalled again.
            _pid = -1;
            // A child ended by a signal gives -1, the same as a timeout. After a timeout, though,
            // _pid is kept, so a later Wait or the destructor can still deal with the child.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

}  // namespace dusk::test
