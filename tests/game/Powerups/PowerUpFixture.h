#pragma once
// The whole game scene with the power-ups configured at known numbers, and helpers
// to hold a power-up as a card would.
#include <memory>

#include "game/Managers/PowerUpManager.h"
#include "game/Powerups/PowerUp.h"
#include "tests/game/Buildings/TowerFixture.h"

namespace powerup_test {

using namespace tower_test;
using PowerUpPtr = std::shared_ptr<dusk::game::PowerUp>;
/// Records "PowerUp.Activate" / "PowerUp.Deactivate" as "+id" / "-id", in order.
class PowerUpEvents {
public:
    std::vector<std::string> seen;
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), entry));
    }

private:
    void On(dusk::game::PowerUp* p) { seen.push_back("+" + (p ? p->id : "")); }
    void Off(dusk::game::PowerUp* p) { seen.push_back("-" + (p ? p->id : "")); }
    EventSubscription _on{Events::PowerUpActivate, this, &PowerUpEvents::On};
    EventSubscription _off{Events::PowerUpDeactivate, this, &PowerUpEvents::Off};
};

class PowerUpTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        auto& s = document["game_data"]["settings"];
        s["enemy_freeze_duration"] = 5;
        s["fan_pushback_range"] = 40;
        s["molotov_area_damage_range"] = 1;
        s["min_molotov_throw_distance"] = 1;
        s["max_molotov_throw_distance"] = 3;
        s["min_molotov_wait_time"] = 0.5;
        s["max_molotov_wait_time"] = 0.5;
        // Each power-up: energy price, duration, value at level 0 = start.
        const std::tuple<const char*, int, float, float> records[] = {
            {"gunner", 2, 5, 2},   {"sniper", 2, 5, 0.2f},   {"bomber", 3, 5, 25},
            {"fan", 3, 4, 1.5f},   {"ice_cube", 2, 6, 3},    {"nuke", 5, 3, 2},
            {"molotov", 2, 6, 20}, {"wall_spikes", 2, 5, 15}};
        auto& list = document["game_data"]["powerups"];
        list = nlohmann::json::array();
        for (auto [id, energy, duration, start] : records)
            list.push_back({{"id", id},
                            {"energy", energy},
                            {"duration", duration},
                            {"start", start},
                            {"step", 1},
                            {"max", 10},
                            {"enabled", true}});
    }

    PowerUpManager& Manager() { return *PowerUpManager::Instance; }

    /// A card's power-up for `id`.
    PowerUpPtr Card(const std::string& id) {
        auto p = std::make_shared<dusk::game::PowerUp>();
        p->powerUpData = &PowerUp(id);
        return p;
    }
    /// Activates `id` with enough energy given first.
    PowerUpPtr Activate(const std::string& id) {
        auto p = Card(id);
        Wallet().energy += p->powerUpData->energy;
        Manager().ActivatePowerUp(p);
        return p;
    }

    /// Pooled objects of `name` that are shown now.
    int ShownPooled(const std::string& name) const {
        int n = 0;
        if (GameObject* effects = world->FindIncludingInactive("PowerUpEffects"))
            for (GameObject* o : effects->Children())
                if (o->Name() == name && o->ActiveInHierarchy()) ++n;
        return n;
    }
};

}  // namespace powerup_test
