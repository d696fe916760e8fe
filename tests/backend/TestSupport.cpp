/*
 * Gives the backend tests their temporary folders, file helpers, encoded queries and a complete
 * server running inside the test process. RunningServer builds log, store, configuration, service
 * and server in that order, binds to loopback and then serves on its own thread until Stop. Setup
 * failures throw, so a test never goes on with a half-built server.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/ConfigDocument.h"

namespace dusk::backend::test {

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Through unsigned char, bytes from 0x80 up stay positive, as isalnum and the table index
        // need. Byte 0xD0 gives 13 and 0, so "%D0".
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(ch);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TestConfigPath() {
    return std::string(DUSKTOWN_BACKEND_TEST_DATA) + "/config.json";
}

// A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dusktown-backend-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    _path = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload doesn't throw on a failed removal; an exception leaving a destructor
    // would end the process.
    std::filesystem::remove_all(_path, ec);
}

RunningServer::RunningServer(ServerSettings settings) {
    _log = std::make_unique<RequestLog>([this](const std::string& line) {
        // Guards the lines against a test that calls LogLines while the server is still logging.
        std::lock_guard lock(_logMutex);
        _lines.push_back(line);
    });
    std::string error;
    _store = StatsStore::Open(_dir.File("backend.db"), &error);
    if (!_store) throw std::runtime_error("store: " + error);
    auto config = ConfigDocument::Load(TestConfigPath(), &error);
    if (!config) throw std::runtime_error("config: " + error);
    _service = std::make_unique<BackendService>(*_store, config);
    _server = std::make_unique<BackendServer>(*_service, *_log, settings);
    // Port 0 lets the system pick a free port, so servers in parallel tests don't collide.
    _port = _server->Bind("127.0.0.1", 0, &error);
    if (_port <= 0) throw std::runtime_error("bind: " + error);
    // Connections made before Serve() starts wait in the listen backlog.
    _thread = std::thread([this] { _server->Serve(); });
}

RunningServer::~RunningServer() {
    Stop();
}

void RunningServer::Stop() {
    if (_server) _server->Stop();
    // After the join the thread is no longer joinable, so the destructor can call Stop again after
    // a test did.
    if (_thread.joinable()) _thread.join();
}

httplib::Client RunningServer::Client() const {
    httplib::Client client("127.0.0.1", _port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    client.set_write_timeout(10, 0);
    // Paths arrive already encoded; a second pass would turn "%" into "%25".
    client.set_url_encode(false);
    return client;
}

std::vector<std::string> RunningServer::LogLines() {
    std::lock_guard lock(_logMutex);
    return _lines;
}

std::string RunningServer::IdentityQuery(const std::string& userId) {
    return "app=and.w6&user_id=" + userId + "&ver=1.0.0";
}

std::string RunningServer::StatsQuery(const std::string& userId, const std::string& type) {
    return IdentityQuery(userId) + "&duration=125&level=4&workers=7&type=" + type;
}

}  // namespace dusk::backend::test
