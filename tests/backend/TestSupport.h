#pragma once
// Helpers shared by the backend tests: a temporary folder, the test
// configuration document, and a server running on a free loopback port.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendServer.h"
#include "backend/BackendService.h"
#include "backend/RequestLog.h"
#include "backend/StatsStore.h"

namespace dusk::backend::test {

/// A GUID in the form the game sends.
inline const std::string kUserId = "1F0C8E4A-3B2D-4C6E-9A8B-7D5E4F3A2B1C";
inline const std::string kOtherUserId = "AB12CD34-EF56-4789-ABCD-EF0123456789";

/// Percent-encodes every byte but the unreserved ones (letters, digits, "-._~").
std::string UrlEncode(const std::string& text);

/// The configuration document of tests/backend/data.
std::string TestConfigPath();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

/// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

/// A store in a temporary file, a service with the test document, and a server serving
/// on a free loopback port on its own thread until the object is destroyed.
class RunningServer {
public:
    explicit RunningServer(ServerSettings settings = {});
    ~RunningServer();

    int Port() const { return _port; }
    StatsStore& Store() { return *_store; }
    BackendService& Service() { return *_service; }
    BackendServer& Server() { return *_server; }
    /// A client for this server with short time-outs; it sends paths as given (no re-encoding).
    httplib::Client Client() const;
    /// Every log line written so far.
    std::vector<std::string> LogLines();
    /// Stops the server and waits for its thread.
    void Stop();

    /// Query of a valid stats request of `type` for `userId`.
    static std::string StatsQuery(const std::string& userId = kUserId,
                                  const std::string& type = "invoke");
    static std::string IdentityQuery(const std::string& userId = kUserId);

private:
    TempDir _dir;
    std::mutex _logMutex;
    std::vector<std::string> _lines;
    std::unique_ptr<RequestLog> _log;
    std::unique_ptr<StatsStore> _store;
    std::unique_ptr<BackendService> _service;
    std::unique_ptr<BackendServer> _server;
    std::thread _thread;
    int _port = -1;
};

}  // namespace dusk::backend::test
