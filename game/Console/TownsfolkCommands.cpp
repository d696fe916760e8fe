/*
 * Describes farmers, workers and loot bags as JSON, and the population in counts. An id is an
 * entry's index in its manager's list, and the answers refer to each other by it: a worker names
 * its bag, and a bag names the worker that claimed it. Such links hold only while the lists stay
 * as they are, so compare answers taken close together.
 */
#include "game/Console/TownsfolkCommands.h"

#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/Hut.h"
#include "game/Characters/LootBag.h"
#include "game/Characters/WorkerManager.h"
#include "game/Managers/LootManager.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

json Position(const Component& c) {
    const Vector3 p = c.GetTransform().Position();
    return json::array({p.x, p.y});
}

// Ids are places in their lists at the moment of the answer.
template <class T>
json IndexOf(const std::vector<Ref<T>>& list, const T* item) {
    // Needed before the search: an emptied reference also yields null, so a null item would
    // otherwise match the first emptied entry and get a false id.
    if (!item) return nullptr;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == item) return static_cast<int>(i);
    return nullptr;
}

const std::vector<Ref<Worker>>& Workers() {
    // The function returns a reference, so the empty list has to outlive the call; a plain local
    // would leave the caller with a dangling reference.
    static const std::vector<Ref<Worker>> none;
    const WorkerManager* manager = WorkerManager::Instance.Get();
    return manager ? manager->workers : none;
}

// Works as Workers() does: without a manager the callers get a lasting empty list and need no null
// test.
const std::vector<Ref<LootBag>>& Bags() {
    static const std::vector<Ref<LootBag>> none;
    const LootManager* manager = LootManager::Instance.Get();
    return manager ? manager->LootBags() : none;
}

CommandResult Farmers(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("farmers takes no arguments");
    const WorkerManager* manager = WorkerManager::Instance.Get();
    if (!manager) return CommandResult::Fail("no worker manager: the game scene is not loaded");
    const BuildingManager* town = BuildingManager::Instance.Get();
    json list = json::array();
    for (size_t i = 0; i < manager->farmers.size(); ++i) {
        const Farmer* f = manager->farmers[i].Get();
        // Skipped entries keep their number: if entry 1 of three is empty, the answer holds ids 0
        // and 2.
        if (!f) continue;
        // The number is the place of the hut's spot in the building manager's spot list, not a
        // place among the huts. It stays null without a home hut, without a spot for it or without
        // a building manager.
        json hut = nullptr;
        if (const Hut* home = f->homeHut.Get(); home && home->Spot())
            if (town) hut = IndexOf(town->Spots(), home->Spot());
        json looks;
        f->looks.Describe(looks);
        // "health" is only a sign of life here: 0 once the farmer has died, otherwise 1.
        list.push_back({{"id", static_cast<int>(i)},
                        {"position", Position(*f)},
                        {"state", std::string(f->StateName())},
                        {"hut", hut},
                        {"health", f->Died() ? 0 : 1},
                        {"speed", f->Speed()},
                        {"looks", looks}});
    }
    answer["farmers"] = std::move(list);
    return CommandResult::Ok();
}

CommandResult WorkersCommand(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("workers takes no arguments");
    // Tested on its own because Workers() hides a missing manager behind an empty list, which
    // would look like a game without workers.
    if (!WorkerManager::Instance)
        return CommandResult::Fail("no worker manager: the game scene is not loaded");
    json list = json::array();
    const auto& workers = Workers();
    for (size_t i = 0; i < workers.size(); ++i) {
        const Worker* w = workers[i].Get();
        if (!w) continue;
        // "bag" is the id that `loot` gives the same bag, or null if the worker has none or it is
        // not in the list.
        list.push_back({{"id", static_cast<int>(i)},
                        {"position", Position(*w)},
                        {"state", std::string(w->StateName())},
                        {"carrying", {{"bones", w->LootBones()}, {"bolts", w->LootBolts()}}},
                        {"bag", IndexOf(Bags(), w->lootBag.Get())}});
    }
    answer["workers"] = std::move(list);
    return CommandResult::Ok();
}

CommandResult Loot(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("loot takes no arguments");
    // As in `workers`, the helper's empty list would otherwise pass for a scene without loot.
    if (!LootManager::Instance)
        return CommandResult::Fail("no loot manager: the game scene is not loaded");
    json list = json::array();
    const auto& bags = Bags();
    for (size_t i = 0; i < bags.size(); ++i) {
        const LootBag* b = bags[i].Get();
        if (!b) continue;
        // A negative number is answered as null, while 0 stays 0, so the two cases can be told
        // apart.
        const int left = b->WavesLeft();
        // "claimedBy" is a worker's id as `workers` gives it. It is null for an unassigned bag,
        // and also when the claiming worker is not in the list.
        list.push_back(
            {{"id", static_cast<int>(i)},
             {"position", Position(*b)},
             {"bones", b->Bones()},
             {"bolts", b->Bolts()},
             {"claimedBy", b->IsAssigned() ? IndexOf(Workers(), b->ClaimedBy()) : json()},
             {"wavesLeft", left < 0 ? json() : json(left)}});
    }
    answer["loot"] = std::move(list);
    return CommandResult::Ok();
}

}  // namespace

json TownsfolkCommands::DescribePopulation() {
    const WorkerManager* manager = WorkerManager::Instance.Get();
    if (!manager) return nullptr;
    // One call supplies all the numbers, so they describe the same moment.
    const WorkerManager::Counts c = manager->CountPopulation();
    return {{"farmers", c.farmers}, {"free", c.free},       {"building", c.building},
            {"hidden", c.hidden},   {"turning", c.turning}, {"limit", c.limit},
            {"workers", c.workers}};
}

void TownsfolkCommands::Register(Console& console) {
    console.Register("farmers", "farmers", Farmers);
    console.Register("workers", "workers", WorkersCommand);
    console.Register("loot", "loot", Loot);
}

}  // namespace dusk::game
