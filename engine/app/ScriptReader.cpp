/*
 * Reads lines on a background thread into a queue that Next empties. Thread and reader share only
 * the mutex-guarded Shared block, which each of them co-owns. Open may start one source per
 * object, since assigning over a running std::thread ends the process.
 */
#include "engine/app/ScriptReader.h"

#include <filesystem>
#include <iostream>

namespace dusk {

ScriptReader::~ScriptReader() {
    if (!_thread.joinable()) return;
    bool ended;
    {
        std::lock_guard lock(_shared->mutex);
        ended = _shared->ended;
    }
    // A reader blocked on an open terminal would never return; it only touches the
    // shared state it co-owns, so it may outlive us.
    if (ended || !_stdin)
        _thread.join();
    else
        _thread.detach();
}

bool ScriptReader::Open(const std::string& source, std::string& error) {
    if (source == "-") {
        _stdin = true;
        Start(std::cin);
        return true;
    }
    // A folder opens as a stream on Linux and then reads nothing.
    if (std::error_code ec; std::filesystem::is_directory(source, ec)) {
        error = "cannot read script " + source + ": it is a folder";
        return false;
    }
    _file = std::make_unique<std::ifstream>(source);
    if (!*_file) {
        error = "cannot read script " + source;
        _file.reset();
        return false;
    }
    Start(*_file);
    return true;
}

void ScriptReader::Open(std::istream& stream) {
    Start(stream);
}

void ScriptReader::Start(std::istream& stream) {
    // The shared state is captured by value, not through this, so a detached thread keeps it alive
    // after the reader is destroyed.
    _thread = std::thread([shared = _shared, &stream] {
        std::string line;
        while (std::getline(stream, line)) {
            std::lock_guard lock(shared->mutex);
            shared->lines.push_back(std::move(line));
            shared->ready.notify_one();
        }
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
        shared->ready.notify_one();
    });
}

ScriptReader::Status ScriptReader::Next(std::string& line, std::chrono::milliseconds wait) {
    std::unique_lock lock(_shared->mutex);
    _shared->ready.wait_for(lock, wait,
                            [this] { return !_shared->lines.empty() || _shared->ended; });
    // Queued lines go out before the end is reported, so Ended means the queue is empty too.
    // Waiting means the time ran out first, and line is left untouched.
    if (!_shared->lines.empty()) {
        line = std::move(_shared->lines.front());
        _shared->lines.pop_front();
        return Status::Line;
    }
    return _shared->ended ? Status::Ended : Status::Waiting;
}

}  // namespace dusk
