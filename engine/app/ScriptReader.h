#pragma once
// Console commands arriving line by line from a file, standard input or any
// stream, read on a thread of their own so a window keeps drawing while it waits
// for the next line. The main thread takes lines with Next.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace dusk {

class ScriptReader {
public:
    enum class Status { Line, Waiting, Ended };

    ScriptReader() = default;
    /// Lets a reader still blocked on standard input go (the process ends it).
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    /// Starts reading `source`: a file, or "-" for standard input. False (and `error`)
    /// when the file cannot be opened.
    bool Open(const std::string& source, std::string& error);
    /// Starts reading `stream`, which must outlive the reader.
    void Open(std::istream& stream);

    /// The next line, waiting up to `wait` for it; Ended once the source is exhausted.
    Status Next(std::string& line, std::chrono::milliseconds wait);

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable ready;
        std::deque<std::string> lines;
        bool ended = false;
    };
    void Start(std::istream& stream);

    std::unique_ptr<std::ifstream> _file;
    bool _stdin = false;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
    std::thread _thread;
};

}  // namespace dusk
