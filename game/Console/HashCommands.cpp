#include "game/Console/HashCommands.h"

#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Console/WaveCommands.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveDataJson.h"
#include "game/Managers/RandomManager.h"

namespace dusk::game {

namespace {

using nlohmann::json;

// Members that follow the wall clock or the number of starts, not the play: two
// identical runs (or a run and its restart) differ in them by nature.
constexpr const char* kUnhashedSaveMembers[] = {"userId",
                                                "appStarts",
                                                "timeTotal",
                                                "workerReward",
                                                "libraryReward",
                                                "lastSaveTime",
                                                "lastDailyRewardClaimed"};

constexpr int kMostFramesToReady = 3600;

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

json Point(const GameObject& object) {
    const Vector3 p = object.transform.Position();
    return json::array({p.x, p.y});
}

bool BetweenRuns() {
    const WaveManager* waves = WaveManager::Instance.Get();
    return waves && !waves->IsWaveActive();
}

json SaveState() {
    const DataManager* manager = DataManager::Instance.Get();
    if (!manager) return nullptr;
    // The record as a save now would write it: between runs that takes the town as it
    // stands, so the snapshot does not depend on when the last save happened to be.
    SaveData record = manager->data;
    if (BetweenRuns() && manager->hooks.captureTown) manager->hooks.captureTown(record);
    json save = json::parse(SaveDataJson::ToJson(record).dump());
    for (const char* member : kUnhashedSaveMembers) save.erase(member);
    return save;
}

json BuildingsState() {
    json list = json::array();
    const BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return list;
    for (const Ref<Building>& ref : manager->Buildings()) {
        const Building* b = ref.Get();
        if (!b) continue;
        const BuildingSpot* spot = b->Spot();
        list.push_back({static_cast<int>(b->Type()), spot ? spot->buildingSlot : -1,
                        static_cast<int>(b->State()), b->Health(), b->Level(),
                        Point(b->GetGameObject())});
    }
    return list;
}

json EnemiesState() {
    json list = json::array();
    const EnemyManager* manager = EnemyManager::Instance.Get();
    if (!manager) return list;
    for (const Ref<Enemy>& ref : manager->Enemies()) {
        const Enemy* e = ref.Get();
        if (!e || !e->GetGameObject().ActiveInHierarchy() || !e->IsAlive()) continue;
        list.push_back({e->EnemyId(), e->Health(), e->Frozen(), Point(e->GetGameObject())});
    }
    return list;
}

json FarmersState() {
    json list = json::array();
    const WorkerManager* manager = WorkerManager::Instance.Get();
    if (!manager) return list;
    for (const Ref<Farmer>& ref : manager->farmers) {
        const Farmer* f = ref.Get();
        if (!f) continue;
        list.push_back({f->GetGameObject().ActiveSelf(), f->Health(), f->IsHidingInHut(),
                        f->transformingToEnemy, f->gatheredGold, Point(f->GetGameObject())});
    }
    return list;
}

// Between runs the next wave start re-seeds the generator from the run's seed and the
// wave, so what it holds until then cannot reach the battle: that seed is the state
// that matters. (Idle draws move the farmers, and those are hashed on their own.)
json RandomState() {
    if (BetweenRuns())
        return {{"nextWaveSeed", RandomManager::WaveSeed(WaveManager::Instance->Wave())}};
    return Random::State();
}

json WaveState() {
    const WaveManager* waves = WaveManager::Instance.Get();
    if (!waves) return nullptr;
    return {waves->Wave(),         waves->NextWave(),       waves->HighestWave(),
            waves->IsWaveActive(), waves->IsGameOver(),     waves->EnemiesToKill(),
            waves->enemiesInWave,  waves->EnemiesSpawned(), waves->PendingSpawns(),
            waves->collectedGold,  waves->civiliansLost};
}

}  // namespace

json HashCommands::HashedState() {
    const DataManager* data = DataManager::Instance.Get();
    json wallet = nullptr;
    if (data) wallet = {data->data.bones, data->data.bolts, data->data.badges};
    return {{"save", SaveState()},       {"buildings", BuildingsState()},
            {"enemies", EnemiesState()}, {"farmers", FarmersState()},
            {"wallet", wallet},          {"wave", WaveState()},
            {"random", RandomState()}};
}

void HashCommands::Register(Console& console, Application& app) {
    console.Register("ready", "ready", [&app](const Console::Args& args, json& answer) {
        if (!args.empty()) return CommandResult::Fail("ready takes no arguments");
        int frames = 0;
        // One frame at a time, then one more for what was restored to start: that frame
        // is the moment a restarted game equals the one that saved, before its farmers
        // take a step.
        while (!WaveCommands::SceneReady() && frames < kMostFramesToReady) {
            if (app.StepFrames(1) < 1) break;
            ++frames;
        }
        if (WaveCommands::SceneReady()) frames += app.StepFrames(1);
        answer["frames"] = frames;
        answer["frameCount"] = app.GetWorld().GetTime().frameCount;
        if (!WaveCommands::SceneReady())
            return CommandResult::Fail(
                fmt::format("the town is not ready after {} frames", frames));
        return CommandResult::Ok();
    });

    console.Register("hash", "hash", [](const Console::Args& args, json& answer) {
        if (!args.empty()) return CommandResult::Fail("hash takes no arguments");
        const json state = HashedState();
        // Each part's own digest too: where two runs part ways shows at a glance.
        json parts = json::object();
        for (const auto& [name, value] : state.items())
            parts[name] = fmt::format("{:016x}", Fnv1a(value.dump()));
        answer["hash"] = fmt::format("{:016x}", Fnv1a(state.dump()));
        answer["parts"] = std::move(parts);
        return CommandResult::Ok();
    });
}

}  // namespace dusk::game
