/*
 * Changes and reads the player's money, experience, upgrades, power-ups and quests from the
 * console. A changing command checks its argument count, fetches the managers it needs, makes the
 * change through them or the configured entry, and fills `answer` with figures read afterwards.
 * The json helpers serve both these commands and DescribeEconomy, so a purchase answers in the
 * same shape that `state` lists. Managers and configuration are looked up anew on every call and
 * may be absent, which is why each lookup is tested before use.
 */
#include "game/Console/EconomyCommands.h"

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "game/Console/CommandNumbers.h"
#include "game/Console/PowerUpCommands.h"
#include "game/Console/TownCommands.h"
#include "game/Console/TownsfolkCommands.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Managers/ExperienceManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/UpgradeManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

// Words the failure for an absent manager: Missing("wallet") answers "no wallet: the game scene is
// not loaded".
CommandResult Missing(const char* what) {
    return CommandResult::Fail(fmt::format("no {}: the game scene is not loaded", what));
}

// Walks the configuration in force and returns the first entry with this id, or null. The pointer
// leads into the live list, not to a copy, so use it within the command and don't keep it: another
// configuration or a resized list would leave it dangling.
PowerUpData* FindPowerUp(const std::string& id) {
    GameData* game = CurrentData::Document();
    if (!game || !game->powerUps) return nullptr;
    // An entry without an id has an empty optional here, which equals no string, so it can't be
    // found, not even by "".
    for (PowerUpData& p : *game->powerUps)
        if (p.id == id) return &p;
    return nullptr;
}

// The inner pairs each start with a string, so nlohmann builds an object from them and not an
// array of arrays.
json CostJson(const Cost& cost) {
    return {{"bones", cost.bones}, {"bolts", cost.bolts}, {"badges", cost.badges}};
}

// Bones, bolts and badges come from the save record, but energy lives only in the WalletManager.
// Without that manager energy reads 0, so DescribeEconomy can still answer from the data alone.
json WalletJson(const SaveData& data) {
    const WalletManager* wallet = WalletManager::Instance.Get();
    return {{"bones", data.bones},
            {"bolts", data.bolts},
            {"badges", data.badges},
            {"energy", wallet ? wallet->energy : 0}};
}

// `exp` and `expLevel` are saved values, while the next goal is worked out by the manager and
// reads 0 when there is none.
json ExpJson(const SaveData& data) {
    const ExperienceManager* experience = ExperienceManager::Instance.Get();
    return {{"exp", data.exp},
            {"expLevel", data.expLevel},
            {"nextGoal", experience ? experience->NextGoal() : 0.0f}};
}

// Through the level forms, so looking makes no save entry.
json UpgradeJson(const UpgradeData& upgrade) {
    // The level is read once and handed to the other calls, so value, next value and cost all
    // speak of the same level. A saved level above the top still counts as `isMax`: with a top of
    // 10, both 10 and 12 give true.
    const int level = upgrade.GetSavedLevel();
    return {{"id", upgrade.id.value_or("")},
            {"level", level},
            {"value", upgrade.GetValue(level)},
            {"nextValue", upgrade.GetNextLevelValue(level)},
            {"maxLevel", upgrade.MaxLevel()},
            {"isMax", level >= upgrade.MaxLevel()},
            {"nextCost", CostJson(upgrade.GetNextLevelCost(level))}};
}

json PowerUpJson(PowerUpData& powerUp) {
    return {{"id", powerUp.id.value_or("")},  {"owned", powerUp.IsOwned()},
            {"level", powerUp.GetLevel()},    {"index", powerUp.GetIndex()},
            {"equiped", powerUp.IsEquiped()}, {"nextCost", CostJson(powerUp.GetNextLevelCost())}};
}

// Progress is asked of the manager by id, step and claimability of the configured quest. `quest`
// may be null, as QuestProgress passes on whatever GetQuest returns; the answer then has step 0
// and `claimable` false.
json QuestJson(const std::string& id, const QuestData* quest) {
    const QuestManager* quests = QuestManager::Instance.Get();
    return {{"id", id},
            {"progress", quests ? quests->GetQuestProgress(id) : 0.0f},
            {"currentStep", quest ? quest->GetCurrentStep() : 0},
            {"claimable", quest && quest->IsClaimable()}};
}

// Counts the save entries flagged as equipped, which Equip holds against the slot limit.
int EquippedCount(const SaveData& data) {
    int count = 0;
    for (const PowerUpSaveData& e : data.powerUpSaveData) count += e.equiped ? 1 : 0;
    return count;
}

// Adds to one currency and answers with the whole wallet. Energy branches off first because it
// takes whole numbers within a range of its own, whereas the other three take any finite float,
// negative ones included.
CommandResult Give(const Args& args, json& answer) {
    if (args.size() == 2 && args[0] == "energy")
        return PowerUpCommands::GiveEnergy(args[1], answer);
    float amount = 0;
    // The count is tested before args[1] is touched. "give energy" without an amount also ends
    // here, since the branch above wants exactly two words.
    if (args.size() != 2 || !CommandNumbers::ParseFloat(args[1], amount))
        return CommandResult::Fail("expected bones|bolts|badges and an amount");
    WalletManager* wallet = WalletManager::Instance.Get();
    DataManager* manager = DataManager::Instance.Get();
    if (!wallet || !manager) return Missing("wallet");
    if (args[0] == "bones") {
        wallet->AddBones(amount);
    } else if (args[0] == "bolts") {
        wallet->AddBolts(amount);
    } else if (args[0] == "badges") {
        wallet->AddBadges(amount);
    } else {
        // Reached only once the managers are found, so a misspelt currency outside the game scene
        // is answered with the missing wallet instead.
        return CommandResult::Fail("unknown currency \"" + args[0] +
                                   "\"; bones, bolts, badges or energy");
    }
    answer["wallet"] = WalletJson(manager->data);
    return CommandResult::Ok();
}

// Both `exp` and `wallet` are read after AddExperience returns, so they show the state it left.
CommandResult AddExp(const Args& args, json& answer) {
    float amount = 0;
    if (args.size() != 1 || !CommandNumbers::ParseFloat(args[0], amount))
        return CommandResult::Fail("expected an amount of experience");
    ExperienceManager* experience = ExperienceManager::Instance.Get();
    DataManager* manager = DataManager::Instance.Get();
    if (!experience || !manager) return Missing("experience manager");
    experience->AddExperience(amount);
    answer["exp"] = ExpJson(manager->data);
    answer["wallet"] = WalletJson(manager->data);
    return CommandResult::Ok();
}

// Buys one level of an upgrade line. The top level is ruled out first, so that a refusal by
// BuyIncrease can be worded as a matter of cost.
CommandResult BuyUpgrade(const Args& args, json& answer) {
    if (args.size() != 1) return CommandResult::Fail("expected an upgrade id");
    UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    WalletManager* wallet = WalletManager::Instance.Get();
    if (!upgrades || !wallet) return Missing("upgrade manager");
    UpgradeData* upgrade = upgrades->GetUpgrade(args[0]);
    if (!upgrade) return CommandResult::Fail("no upgrade line \"" + args[0] + "\"");
    if (upgrade->IsMax()) return CommandResult::Fail(args[0] + " is at its top level");
    // Taken before the purchase, so the failure message names the price of the level that was
    // refused.
    const Cost cost = upgrade->GetNextLevelCost();
    if (!upgrade->BuyIncrease())
        return CommandResult::Fail(fmt::format("cannot afford {}: {} bones, {} bolts, {} badges",
                                               args[0], cost.bones, cost.bolts, cost.badges));
    answer["upgrade"] = UpgradeJson(*upgrade);
    return CommandResult::Ok();
}

// Buys a power-up or raises it by one level, both through BuyIncrease.
CommandResult BuyPowerUp(const Args& args, json& answer) {
    if (args.size() != 1) return CommandResult::Fail("expected a power-up id");
    if (!WalletManager::Instance) return Missing("wallet");
    PowerUpData* powerUp = FindPowerUp(args[0]);
    if (!powerUp) return CommandResult::Fail("no power-up \"" + args[0] + "\"");
    // Only an owned power-up can be turned away as complete; one not yet owned goes on to the
    // purchase whatever IsMax says of it.
    if (powerUp->IsOwned() && powerUp->IsMax())
        return CommandResult::Fail(args[0] + " is at its top level");
    const Cost cost = powerUp->GetNextLevelCost();
    if (!powerUp->BuyIncrease())
        return CommandResult::Fail(fmt::format("cannot afford {}: {} bones, {} bolts, {} badges",
                                               args[0], cost.bones, cost.bolts, cost.badges));
    answer["powerUp"] = PowerUpJson(*powerUp);
    return CommandResult::Ok();
}

// Serves both `equip` and `unequip`, with `equip` choosing the direction. Ownership is checked for
// both, and asking for the state the power-up already has is a failure, not a silent success.
CommandResult Equip(const Args& args, json& answer, bool equip) {
    if (args.size() != 1) return CommandResult::Fail("expected a power-up id");
    DataManager* manager = DataManager::Instance.Get();
    if (!manager) return Missing("data manager");
    PowerUpData* powerUp = FindPowerUp(args[0]);
    if (!powerUp) return CommandResult::Fail("no power-up \"" + args[0] + "\"");
    if (!powerUp->IsOwned()) return CommandResult::Fail(args[0] + " is not owned");
    if (equip) {
        // Tested before the slot count, so that repeating `equip` with all slots taken says
        // "equipped already" and doesn't ask the player to remove something. The count excludes
        // the newcomer: at kSlots - 1 it still fits, at kSlots it is refused.
        if (powerUp->IsEquiped()) return CommandResult::Fail(args[0] + " is equipped already");
        // The power-up screen's limit, with its message.
        if (EquippedCount(manager->data) >= PowerUpData::kSlots)
            return CommandResult::Fail("5/5 Powerups equipped. REMOVE some!");
        powerUp->Equip();
    } else {
        if (!powerUp->IsEquiped()) return CommandResult::Fail(args[0] + " is not equipped");
        powerUp->Unequip();
    }
    answer["powerUp"] = PowerUpJson(*powerUp);
    return CommandResult::Ok();
}

// Adds progress to a quest by id, then reads the quest back, so `progress` in the answer is the
// manager's figure after the change and not the amount given.
CommandResult QuestProgress(const Args& args, json& answer) {
    float amount = 0;
    if (args.size() != 2 || !CommandNumbers::ParseFloat(args[1], amount))
        return CommandResult::Fail("expected a quest id and an amount");
    QuestManager* quests = QuestManager::Instance.Get();
    if (!quests) return Missing("quest manager");
    quests->IncreaseQuestProgress(args[0], amount);
    answer["quest"] = QuestJson(args[0], quests->GetQuest(args[0]));
    return CommandResult::Ok();
}

// Claims through the QuestManager, but wants the wallet and the data as well before it starts,
// because the answer reports the wallet.
CommandResult ClaimQuest(const Args& args, json& answer) {
    if (args.size() != 1) return CommandResult::Fail("expected a quest id");
    QuestManager* quests = QuestManager::Instance.Get();
    DataManager* manager = DataManager::Instance.Get();
    if (!quests || !manager || !WalletManager::Instance) return Missing("quest manager");
    QuestData* quest = quests->GetQuest(args[0]);
    if (!quest) return CommandResult::Fail("no quest \"" + args[0] + "\"");
    // Checked ahead of the claim, so ClaimQuest is called only for a quest that has something to
    // give.
    if (!quest->IsClaimable()) return CommandResult::Fail(args[0] + " has nothing to claim");
    // Keep the claim ahead of the two lines below: `quest` and `wallet` are meant to show what it
    // left behind.
    answer["step"] = quests->ClaimQuest(args[0]);
    answer["quest"] = QuestJson(args[0], quest);
    answer["wallet"] = WalletJson(manager->data);
    return CommandResult::Ok();
}

}  // namespace

json EconomyCommands::DescribeEconomy() {
    DataManager* manager = DataManager::Instance.Get();
    GameData* game = CurrentData::Document();
    // nullptr turns into a json null, which `state` tests with is_null() to tell "no data" from an
    // empty economy.
    if (!manager || !game) return nullptr;
    json state;
    state["wallet"] = WalletJson(manager->data);
    state["exp"] = ExpJson(manager->data);
    // Each list starts as an empty array, so its key is there for readers even when the
    // configuration lacks that section.
    state["upgrades"] = json::array();
    if (game->upgrades)
        for (const UpgradeData& upgrade : *game->upgrades)
            state["upgrades"].push_back(UpgradeJson(upgrade));
    state["powerUps"] = json::array();
    if (game->powerUps)
        for (PowerUpData& powerUp : *game->powerUps)
            state["powerUps"].push_back(PowerUpJson(powerUp));
    state["quests"] = json::array();
    if (game->quests)
        for (const QuestData& quest : *game->quests)
            state["quests"].push_back(QuestJson(quest.id.value_or(""), &quest));
    return state;
}

// The handlers take no state from here: all but the lambdas are plain functions, and the lambdas
// capture nothing, so they may outlive this call.
void EconomyCommands::Register(Console& console) {
    console.Register("give", "give bones|bolts|badges|energy AMOUNT", Give);
    console.Register("add-exp", "add-exp AMOUNT", AddExp);
    console.Register("buy-upgrade", "buy-upgrade ID", BuyUpgrade);
    console.Register("buy-powerup", "buy-powerup ID", BuyPowerUp);
    console.Register("equip", "equip POWERUP",
                     [](const Args& args, json& answer) { return Equip(args, answer, true); });
    console.Register("unequip", "unequip POWERUP",
                     [](const Args& args, json& answer) { return Equip(args, answer, false); });
    console.Register("quest-progress", "quest-progress ID AMOUNT", QuestProgress);
    console.Register("claim-quest", "claim-quest ID", ClaimQuest);
    console.Register("state", "state", [](const Args& args, json& answer) {
        if (!args.empty()) return CommandResult::Fail("state takes no arguments");
        // Must stay a named variable, because items() in the loop below refers to it and doesn't
        // own it.
        json state = DescribeEconomy();
        if (state.is_null()) return CommandResult::Fail("no configuration in force yet");
        // The parts are copied to the top level of the answer, so a reader finds `wallet` directly
        // and not under a `state` key.
        for (auto& [key, value] : state.items()) answer[key] = value;
        // Town and population are extras: when either is null its key is left out and the command
        // still succeeds.
        if (json town = TownCommands::DescribeTown(); !town.is_null())
            answer["town"] = std::move(town);
        if (json people = TownsfolkCommands::DescribePopulation(); !people.is_null())
            answer["population"] = std::move(people);
        return CommandResult::Ok();
    });
}

}  // namespace dusk::game
