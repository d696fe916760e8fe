/*
 * Lists the town's spots and buildings and lets the console act on them. Commands that name a grid
 * cell share one lookup, which turns two arguments into a spot or a failure message; they check
 * their other conditions before they change anything in the town. Building goes through the spot's
 * menu and its buttons, while finishing, unlocking and damaging call the game objects directly.
 * Changed spots and buildings are described after the change, with the same JSON helpers as the
 * lists use.
 */
#include "game/Console/TownCommands.h"

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "engine/ui/Button.h"
#include "game/Buildings/BuildSelection.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/TownAccess.h"
#include "game/Buildings/Wall.h"
#include "game/Characters/WorkerManager.h"
#include "game/Console/CommandNumbers.h"
#include "game/Data/SaveData.h"
#include "game/Managers/WalletManager.h"
#include "game/Obstacles/SegmentManager.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

json Point(Vector3 p) {
    return json::array({p.x, p.y});
}

json SpotJson(const BuildingSpot& s) {
    return {{"slot", s.buildingSlot},
            {"x", s.x},
            {"y", s.y},
            {"state", SpotStateName(s.spotState)},
            {"restriction", BuildRestrictionName(s.buildRestriction)},
            {"position", Point(s.GetTransform().Position())}};
}

// A building without a spot gets slot -1 and the cell (0, 0), so the slot is what to test. The
// remaining values are read from the building itself.
json BuildingJson(const Building& b) {
    const BuildingSpot* spot = b.Spot();
    json out = {{"type", BuildingTypeName(b.Type())},
                {"slot", spot ? spot->buildingSlot : -1},
                {"x", spot ? spot->x : 0},
                {"y", spot ? spot->y : 0},
                {"state", BuildingStateName(b.State())},
                {"health", b.Health()},
                {"maxHealth", b.MaxHealth()},
                {"level", b.Level()}};
    // Only a wall with an active wall object gets "wallType"; for anything else the key is absent,
    // not null.
    if (const auto* wall = dynamic_cast<const Wall*>(&b))
        if (const WallObject* shape = wall->ActiveWallObject())
            out["wallType"] = WallTypeName(shape->wallType);
    return out;
}

// Reads "X Y" at args[first]; fills `spot` or says why not.
CommandResult SpotArg(const Args& args, size_t first, BuildingSpot*& spot) {
    // The caller has to check the argument count first, because args[first + 1] is read unchecked.
    // `build` passes 1 and so reads arguments 1 and 2 of its three; the commands that begin with X
    // Y pass 0. On success `spot` is not null.
    int x = 0, y = 0;
    if (!CommandNumbers::ParseInt(args[first], x) || !CommandNumbers::ParseInt(args[first + 1], y))
        return CommandResult::Fail(
            fmt::format("expected whole grid cells, got '{} {}'", args[first], args[first + 1]));
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return CommandResult::Fail("no building manager: the game scene is not loaded");
    spot = manager->SpotAt(x, y);
    if (!spot) return CommandResult::Fail(fmt::format("no spot at ({}, {})", x, y));
    return CommandResult::Ok();
}

CommandResult Spots(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("spots takes no arguments");
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return CommandResult::Fail("no building manager: the game scene is not loaded");
    // Set before the loop so that a town without spots answers an empty array rather than leaving
    // the key out.
    answer["spots"] = json::array();
    for (const Ref<BuildingSpot>& s : manager->Spots())
        if (s) answer["spots"].push_back(SpotJson(*s));
    return CommandResult::Ok();
}

CommandResult Buildings(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("buildings takes no arguments");
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return CommandResult::Fail("no building manager: the game scene is not loaded");
    answer["buildings"] = json::array();
    // Emptied references are passed over, so this list can be shorter than the building count in
    // DescribeTown.
    for (const Ref<Building>& b : manager->Buildings())
        if (b) answer["buildings"].push_back(BuildingJson(*b));
    return CommandResult::Ok();
}

// As the player does it: open the spot's menu, then press the kind's button.
CommandResult Build(const Args& args, json& answer) {
    if (args.size() != 3) return CommandResult::Fail("expected tower|hut|wall X Y");
    const std::string& kind = args[0];
    if (kind != "tower" && kind != "hut" && kind != "wall")
        return CommandResult::Fail(fmt::format("unknown kind '{}': tower, hut or wall", kind));
    BuildingSpot* spot = nullptr;
    if (CommandResult r = SpotArg(args, 1, spot); !r.IsOk()) return r;
    // The checks from here on put a short word such as "wave:" or "state:" before the message,
    // which tells the causes apart. The wave and the spot's state are tested before the menu is
    // opened.
    if (IsWaveActive()) return CommandResult::Fail("wave: nothing is built while a wave runs");
    if (spot->spotState != SpotState::ON)
        return CommandResult::Fail(
            fmt::format("state: the spot is {}, not ON", SpotStateName(spot->spotState)));
    // `kind` was checked above, so the last branch can only mean a wall.
    const BuildRestriction wanted = kind == "tower" ? BuildRestriction::Tower
                                    : kind == "hut" ? BuildRestriction::Hut
                                                    : BuildRestriction::Wall;
    // A spot with restriction None takes any of the three kinds. One restricted to Hut refuses
    // "tower" and accepts "hut".
    if (spot->buildRestriction != BuildRestriction::None && spot->buildRestriction != wanted)
        return CommandResult::Fail(fmt::format("restriction: the spot takes only a {}",
                                               BuildRestrictionName(spot->buildRestriction)));
    // The menu is fetched after it has been shown; if there is none, `button` below becomes null
    // and the command fails with the "state:" message.
    spot->ShowBuildingSelection();
    BuildSelection* menu = spot->Selection();
    const WorkerManager* workers = WorkerManager::Instance.Get();
    if (!workers || workers->GetFreeWorkers() == 0)
        return CommandResult::Fail("workers: no farmer is free to build");
    Button* button = !menu             ? nullptr
                     : kind == "tower" ? menu->buttonTower.Get()
                     : kind == "hut"   ? menu->buttonHut.Get()
                                       : menu->buttonWall.Get();
    // The press does the building. A missing button and one that refuses the press give the same
    // failure.
    if (!button || !button->Click())
        return CommandResult::Fail("state: the build menu did not offer that button");
    // Needs no null test: SpotArg has already failed if there was no building manager.
    BuildingManager* manager = BuildingManager::Instance.Get();
    // The press returns no building, so the result is looked up on the spot; finding one there is
    // the proof that the press worked.
    Building* built = manager->BuildingOn(*spot);
    if (!built) return CommandResult::Fail("the building manager placed nothing");
    answer["building"] = BuildingJson(*built);
    return CommandResult::Ok();
}

CommandResult FinishConstruction(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("finish-construction takes no arguments");
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return CommandResult::Fail("no building manager: the game scene is not loaded");
    int finished = 0;
    // A copy: a finished building changes nothing in the list, but its events may.
    const std::vector<Ref<Building>> buildings = manager->Buildings();
    for (const Ref<Building>& ref : buildings) {
        Building* b = ref.Get();
        // Buildings in any other state are left alone, so a second run straight after a complete
        // one reports 0.
        if (!b || b->State() != BuildingState::Building) continue;
        // Adds the time still missing plus one second: with a build time of 20 and 12.5 already
        // built it adds 8.5, which makes 21. The surplus keeps float rounding from leaving the sum
        // just short of the end.
        b->AddBuildTime(b->buildTime - b->BuiltTime() + 1.0f);
        // Counts what really became active, not how many buildings were given time.
        if (b->State() == BuildingState::Active) ++finished;
        // Its builder is free again, as the construction task leaves it.
        if (WorkerManager* workers = WorkerManager::Instance.Get())
            for (const Ref<Farmer>& f : workers->farmers)
                if (f && f->building.Get() == b) f->building.Reset();
    }
    answer["finished"] = finished;
    return CommandResult::Ok();
}

CommandResult UnlockSpot(const Args& args, json& answer) {
    if (args.size() != 2) return CommandResult::Fail("expected X Y");
    BuildingSpot* spot = nullptr;
    if (CommandResult r = SpotArg(args, 0, spot); !r.IsOk()) return r;
    SegmentManager* segments = SegmentManager::Instance.Get();
    WalletManager* wallet = WalletManager::Instance.Get();
    if (!segments || !wallet) return CommandResult::Fail("the game scene is not loaded");
    if (spot->spotState != SpotState::EXTEND)
        return CommandResult::Fail(
            fmt::format("the spot is {}, not EXTEND", SpotStateName(spot->spotState)));
    // A negative price means that the configuration has none; a price of 0 is valid and goes on to
    // the wallet check.
    const int price = segments->SpotPrice(*spot);
    if (price < 0) return CommandResult::Fail("the configuration prices no spot");
    // The last check before anything changes: a failure up to here leaves both the bolts and the
    // spot as they were. Spending and unlocking then follow with no way out between them.
    if (!wallet->HasBolts(static_cast<float>(price)))
        return CommandResult::Fail(fmt::format("price: {} bolts needed", price));
    wallet->SpendBolts(static_cast<float>(price));
    segments->UnlockSpot(*spot);
    answer["price"] = price;
    // Described after the unlocking, so the answer carries the spot's new state.
    answer["spot"] = SpotJson(*spot);
    return CommandResult::Ok();
}

CommandResult DamageBuilding(const Args& args, json& answer) {
    if (args.size() != 3) return CommandResult::Fail("expected X Y AMOUNT");
    BuildingSpot* spot = nullptr;
    if (CommandResult r = SpotArg(args, 0, spot); !r.IsOk()) return r;
    float amount = 0;
    if (!CommandNumbers::ParseFloat(args[2], amount))
        return CommandResult::Fail(fmt::format("expected an amount, got '{}'", args[2]));
    // SpotArg succeeded, so the building manager's instance is there to be dereferenced.
    Building* building = BuildingManager::Instance->BuildingOn(*spot);
    if (!building) return CommandResult::Fail("no building stands there");
    // The building is read again after the hit, so the object has to survive a deadly one at least
    // until this command returns.
    building->Hit(amount, nullptr);
    answer["building"] = BuildingJson(*building);
    answer["died"] = building->Died();
    return CommandResult::Ok();
}

}  // namespace

json TownCommands::DescribeTown() {
    const BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return nullptr;
    // These are the sizes of the manager's lists, emptied references included.
    return {{"buildings", manager->Buildings().size()},
            {"towers", manager->Towers().size()},
            {"huts", manager->Huts().size()},
            {"walls", manager->Walls().size()},
            {"center", Point(manager->GetTownCenter(true))},
            {"radius", manager->GetTownRadius()}};
}

void TownCommands::Register(Console& console) {
    console.Register("spots", "spots", Spots);
    console.Register("buildings", "buildings", Buildings);
    console.Register("build", "build tower|hut|wall X Y", Build);
    console.Register("finish-construction", "finish-construction", FinishConstruction);
    console.Register("unlock-spot", "unlock-spot X Y", UnlockSpot);
    console.Register("damage-building", "damage-building X Y AMOUNT", DamageBuilding);
}

}  // namespace dusk::game
