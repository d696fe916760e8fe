/*
 * Works the power-up bar from the console: pressing a card, describing the bar and changing the
 * energy. Activate goes through the same click a player makes and then checks that the power-up
 * really started, while GiveEnergy writes the wallet directly and tells listeners by an event.
 * CardJson gives both Activate and DescribeBar their shape for a card, with slots counted from 0.
 */
#include "game/Console/PowerUpCommands.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "engine/app/ConsoleArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiEventSystem.h"
#include "game/Data/CurrentData.h"
#include "game/Data/GameData.h"
#include "game/Data/PowerUpData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Managers/PowerUpManager.h"
#include "game/Managers/WalletManager.h"
#include "game/Powerups/PowerUp.h"
#include "game/UI/PowerUpBarCard.h"
#include "game/UI/UIPowerUpBar.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

// Far past any bar; keeps a typo from wrapping the counter.
constexpr long long kEnergyLimit = 1000000;

// Finds the bar while it is hidden too, so that "no bar in this scene" and "bar not shown" can be
// answered differently; Shown tells the second case.
UIPowerUpBar* Bar() {
    if (!World::HasCurrent()) return nullptr;
    GameObject* object = World::Current().FindIncludingInactive(UIPowerUpBar::kTemplateName);
    return object ? object->GetComponent<UIPowerUpBar>() : nullptr;
}

bool Shown(const UIPowerUpBar& bar) {
    return bar.GetGameObject().ActiveInHierarchy();
}

int Energy() {
    const WalletManager* wallet = WalletManager::Instance.Get();
    return wallet ? wallet->energy : 0;
}

// The card must hold a power-up with its data, as both are followed without a test. Without a
// PowerUpManager `timeLeft` reads 0.
json CardJson(const PowerUpBarCard& card, int slot) {
    const PowerUp& p = *card.GetPowerUp();
    const PowerUpManager* manager = PowerUpManager::Instance.Get();
    return {{"id", p.powerUpData->id.value_or("")},
            {"slot", slot},
            {"energy", p.powerUpData->energy},
            {"activated", p.activated},
            {"disabled", card.IsDisabled()},
            {"timeLeft", manager ? manager->TimeLeft(p) : 0.0f}};
}

// Looks the id up in the configuration, so Activate can tell an unknown name from a power-up that
// merely has no card.
PowerUpData* Configured(const std::string& id) {
    GameData* game = CurrentData::Document();
    if (!game || !game->powerUps) return nullptr;
    for (PowerUpData& p : *game->powerUps)
        if (p.id == id) return &p;
    return nullptr;
}

// The checks run from the broadest cause to the narrowest, so the first failure names the real
// obstacle: no bar, unknown id, not equipped, no run, then the card's own reason.
CommandResult Activate(const Args& args, json& answer) {
    if (args.size() != 1) return CommandResult::Fail("usage: activate ID");
    UIPowerUpBar* bar = Bar();
    if (!bar || !PowerUpManager::Instance)
        return CommandResult::Fail("no power-up bar: the game scene is not loaded");
    const std::string& id = args[0];
    PowerUpData* data = Configured(id);
    if (!data) return CommandResult::Fail("no power-up \"" + id + "\"");
    // A hidden bar counts as having no card. An owned and equipped power-up then falls through to
    // "no run", and any other is told "not equipped".
    PowerUpBarCard* card = Shown(*bar) ? bar->FindCard(id) : nullptr;
    if (!card && !(data->IsOwned() && data->IsEquiped()))
        return CommandResult::Fail(id + ": not equipped");
    if (!card || !Shown(*bar)) return CommandResult::Fail(id + ": no run");
    // An empty text from WhyNot means that nothing stands in the way; otherwise it is the reason,
    // passed on as it is.
    if (std::string why = card->WhyNot(); !why.empty()) return CommandResult::Fail(id + ": " + why);
    if (!UiEventSystem::Click(card->GetGameObject()))
        return CommandResult::Fail(id + ": the card takes no press");
    // The click being taken only says that something received it; the flag shows whether the
    // power-up started.
    if (!card->GetPowerUp()->activated) return CommandResult::Fail(id + ": the press did nothing");
    const auto& cards = bar->Cards();
    // Finds the card's place in the list, so `slot` agrees with what DescribeBar reports for it.
    const auto at = std::find_if(cards.begin(), cards.end(),
                                 [card](const Ref<PowerUpBarCard>& c) { return c.Get() == card; });
    answer["powerUp"] = CardJson(*card, static_cast<int>(at - cards.begin()));
    answer["energy"] = Energy();
    return CommandResult::Ok();
}

}  // namespace

// Null only when there is no bar. A hidden bar gives an empty list with `shown` false, and the
// energy is reported either way.
json PowerUpCommands::DescribeBar() {
    const UIPowerUpBar* bar = Bar();
    if (!bar) return nullptr;
    json cards = json::array();
    if (Shown(*bar)) {
        const auto& list = bar->Cards();
        // Dead references are skipped but still counted: with the second of three gone, the others
        // keep slots 0 and 2.
        for (size_t slot = 0; slot < list.size(); ++slot)
            if (const PowerUpBarCard* card = list[slot].Get())
                cards.push_back(CardJson(*card, static_cast<int>(slot)));
    }
    return {{"powerups", std::move(cards)}, {"energy", Energy()}, {"shown", Shown(*bar)}};
}

// Also the energy branch of `give`. The amount is added to what is there and may be negative.
CommandResult PowerUpCommands::GiveEnergy(const std::string& amount, json& answer) {
    long long n = 0;
    CommandResult error = CommandResult::Ok();
    if (!ConsoleArgs::ReadWholeNumber(amount, -kEnergyLimit, kEnergyLimit, n, error)) return error;
    WalletManager* wallet = WalletManager::Instance.Get();
    if (!wallet) return CommandResult::Fail("no wallet: the game scene is not loaded");
    // The sum is made in long long, so it can't overflow before the clamp: 30 with -50 gives -20
    // and is stored as 0, and 999990 with 20 stops at 1000000.
    wallet->energy = static_cast<int>(std::clamp<long long>(wallet->energy + n, 0, kEnergyLimit));
    // Sent after the new value is stored, so listeners that read the wallet see it.
    EventBroker::ExecuteEvent(Events::WalletEnergy);
    answer["energy"] = wallet->energy;
    return CommandResult::Ok();
}

void PowerUpCommands::Register(Console& console) {
    console.Register("activate", "activate POWERUP", Activate);
    console.Register("powerups", "powerups", [](const Args& args, json& answer) {
        if (!args.empty()) return CommandResult::Fail("powerups takes no arguments");
        json bar = DescribeBar();
        if (bar.is_null()) return CommandResult::Fail("no power-up bar in this scene");
        for (auto& [key, value] : bar.items()) answer[key] = value;
        return CommandResult::Ok();
    });
}

}  // namespace dusk::game
