#pragma once
// A World with scripted platform services for the reporting tests: a data
// manager whose start sequence does not run (its record is the test's), the
// analytics manager on a recording service, and a worker manager on demand,
// stepped on a fixed 0.1 s frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/Config.h"
#include "game/Data/DataManager.h"
#include "game/Managers/AnalyticsManager.h"
#include "tests/support/ScratchFolder.h"

namespace reporting_test {

using namespace dusk;
using namespace dusk::game;
namespace fs = std::filesystem;

inline constexpr const char* kBackend = "http://backend.test/";
inline constexpr const char* kUserId = "11111111-2222-4333-8444-555555555555";

class ReportingTest : public ::testing::Test {
protected:
    std::optional<dusk::test::ScratchFolder> scratch;
    fs::path dir;
    std::unique_ptr<World> world;
    std::unique_ptr<FixedStepRunner> run;
    ScriptedHttpClient* http = nullptr;
    DataManager* dm = nullptr;
    AnalyticsManager* analytics = nullptr;
    RecordingAnalytics* recorded = nullptr;

    void SetUp() override {
        scratch.emplace("reporting");
        dir = scratch->Path();
        Config::backend_url = kBackend;
        world = std::make_unique<World>();
        Platform& platform = world->AddService<Platform>(Platform::ForTests(dir.string()));
        http = static_cast<ScriptedHttpClient*>(&platform.Http());
        run = std::make_unique<FixedStepRunner>(*world, 0.1);
    }
    void TearDown() override {
        run.reset();
        world.reset();
        Config::backend_url.clear();
    }

    /// The data manager, present but idle: the test's record stands, nothing loads.
    DataManager& AddDataManager() {
        dm = &world->CreateObject("DataManager").AddComponent<DataManager>();
        dm->SetEnabled(false);
        dm->data.userId = kUserId;
        return *dm;
    }
    AnalyticsManager& AddAnalytics() {
        analytics = &world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        auto service = std::make_unique<RecordingAnalytics>();
        recorded = service.get();
        analytics->UseService(std::move(service));
        return *analytics;
    }
    WorkerManager& AddWorkers(int farmers) {
        GameObject& root = world->CreateObject("WorkerManager");
        auto& workers = root.AddComponent<WorkerManager>();
        for (int i = 0; i < farmers; ++i)
            workers.farmers.emplace_back(
                &world->CreateObject("Farmer", &root).AddComponent<Farmer>());
        return workers;
    }

    /// The URLs of the statistics requests sent so far, in order.
    std::vector<std::string> StatsUrls() const {
        std::vector<std::string> urls;
        for (const auto& r : http->Requests())
            if (r.url.find("stats.php") != std::string::npos) urls.push_back(r.url);
        return urls;
    }
};

}  // namespace reporting_test
