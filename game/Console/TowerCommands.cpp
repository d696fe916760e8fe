/*
 * Describes the towers and the shots in flight as JSON. Towers come from the building manager's
 * list, shots from the children of the effect manager's shot container. Both name their target
 * through the same lookup in the enemy manager's list, so a target number in one answer can be
 * matched with the other.
 */
#include "game/Console/TowerCommands.h"

#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "engine/core/GameObject.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Tower.h"
#include "game/Bullets/Bullet.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Managers/EffectManager.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

// A zombie is named by its place in the enemy manager's list, which never reorders.
json EnemyRef(const Enemy* enemy) {
    // Null stands for no enemy, no enemy manager or an enemy that is not in the list. Testing
    // `enemy` first also keeps a null pointer from matching an emptied entry. Emptied entries
    // still take up a number, so the others keep theirs.
    const EnemyManager* manager = EnemyManager::Instance.Get();
    if (!enemy || !manager) return nullptr;
    const auto& all = manager->Enemies();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].Get() == enemy) return i;
    return nullptr;
}

json TowerJson(const Tower& t) {
    const BuildingSpot* spot = t.Spot();
    const TowerStats& s = t.Stats();
    const Vector3 focus = t.ShootingFocus();
    // A slot of -1 marks a tower without a spot; x and y are then 0, which alone could be taken
    // for the cell (0, 0). "target" is searched for at the moment of the answer, and only for an
    // active tower. "focus" is null when none is set.
    return {{"slot", spot ? spot->buildingSlot : -1},
            {"x", spot ? spot->x : 0},
            {"y", spot ? spot->y : 0},
            {"state", BuildingStateName(t.State())},
            {"level", t.Level()},
            {"damage", s.Damage()},
            {"rof", t.ShootingInterval()},
            {"range", s.RangeScale()},
            {"critical", s.CriticalChance()},
            {"guns", t.GunsRunning()},
            {"health", t.Health()},
            {"maxHealth", t.MaxHealth()},
            {"enemiesInRange", t.Enemies().size()},
            {"target", EnemyRef(t.State() == BuildingState::Active ? t.FindTarget() : nullptr)},
            {"focus", t.HasShootingFocus() ? json::array({focus.x, focus.y}) : json(nullptr)},
            {"sniper", s.Sniper()},
            {"gunner", s.Gunner()},
            {"bomber", s.Bomber()}};
}

CommandResult Towers(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("towers takes no arguments");
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return CommandResult::Fail("no building manager: the game scene is not loaded");
    json list = json::array();
    // Emptied references are skipped, so a tower's place in the answer can differ from its place
    // in the manager's list; "slot", "x" and "y" identify it.
    for (const Ref<Tower>& t : manager->Towers())
        if (t) list.push_back(TowerJson(*t));
    answer["towers"] = std::move(list);
    return CommandResult::Ok();
}

CommandResult Shots(const Args& args, json& answer) {
    if (!args.empty()) return CommandResult::Fail("shots takes no arguments");
    EffectManager* effects = EffectManager::Instance.Get();
    if (!effects) return CommandResult::Fail("no effect manager: the game scene is not loaded");
    json list = json::array();
    // Without a container the command still succeeds, with an empty list.
    if (GameObject* container = effects->shotContainer.Get()) {
        for (GameObject* child : container->Children()) {
            const Bullet* shot = child->GetComponent<Bullet>();
            // Leaves out children that are no bullets, those inactive in the hierarchy and shots
            // that have already arrived, so that only shots still under way are listed.
            if (!shot || !child->ActiveInHierarchy() || shot->Arrived()) continue;
            const Vector3 p = child->transform.Position();
            list.push_back({{"kind", shot->Kind()},
                            {"position", json::array({p.x, p.y})},
                            {"target", EnemyRef(shot->AimedEnemy())},
                            {"damage", shot->Damage()},
                            {"critical", shot->Critical()}});
        }
    }
    answer["shots"] = std::move(list);
    return CommandResult::Ok();
}

}  // namespace

void TowerCommands::Register(Console& console) {
    console.Register("towers", "towers", Towers);
    console.Register("shots", "shots", Shots);
}

}  // namespace dusk::game
