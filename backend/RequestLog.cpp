#include "backend/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace dusk::backend {
namespace {

std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

RequestLog::RequestLog(Sink sink) : _sink(std::move(sink)) {}

std::string RequestLog::Sanitize(std::string_view text, std::size_t maxLength) {
    std::string out;
    for (char c : text) {
        if (out.size() >= maxLength) {
            out += "...";
            break;
        }
        out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    }
    return out;
}

void RequestLog::Request(const RequestLine& line) {
    std::string text = Timestamp() + " " + Sanitize(line.remoteAddress, 64) + " " +
                       Sanitize(line.method, 16) + " " + Sanitize(line.path) + " " +
                       std::to_string(line.status) + " " + std::to_string(line.bytes) + "B";
    if (line.milliseconds >= 0) {
        char ms[32];
        std::snprintf(ms, sizeof ms, " %.2fms", line.milliseconds);
        text += ms;
    }
    if (!line.note.empty()) text += " - " + Sanitize(line.note, 200);
    Write(text);
}

void RequestLog::Info(std::string_view message) {
    Write(Timestamp() + " info: " + std::string(message));
}

void RequestLog::Warning(std::string_view message) {
    Write(Timestamp() + " warning: " + std::string(message));
}

void RequestLog::Error(std::string_view message) {
    Write(Timestamp() + " error: " + std::string(message));
}

void RequestLog::Write(const std::string& line) {
    std::lock_guard lock(_mutex);
    if (_sink) {
        _sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

}  // namespace dusk::backend
