/*
 * Registers console commands that inspect and drive a run: each handler looks up its managers
 * afresh, checks that the request fits the current state, acts, and fills the JSON answer. A
 * refusal returns a failed result with the reason before anything is changed, so the order of
 * checks inside a handler matters. The wave handlers share WaveJson, and the two that report
 * zombies share DescribeEnemy, which keeps the shape of the answers the same across commands.
 * Commands that change something build their answer afterwards, so it shows the resulting state.
 */
#include "game/Console/WaveCommands.h"

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/behaviour/TransformRef.h"
#include "engine/core/Time.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Console/CommandNumbers.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveData.h"
#include "game/Targetable.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

constexpr float kMaxSpeed = 100.0f;

// Shared refusal of the handlers that need the wave manager; the enemy handlers word their own.
CommandResult NoScene() {
    return CommandResult::Fail("no wave manager: the game scene is not loaded");
}

json WaveJson(const WaveManager& waves) {
    // The JSON library turns a braced list into an object when each element is a pair that starts
    // with a string, so each entry here must stay a name and a value; one element of another shape
    // would turn the whole result into an array.
    return {{"wave", waves.Wave()},
            {"nextWave", waves.NextWave()},
            {"highestWave", waves.HighestWave()},
            {"isWaveActive", waves.IsWaveActive()},
            {"isGameOver", waves.IsGameOver()},
            {"enemiesToKill", waves.EnemiesToKill()},
            {"enemiesInWave", waves.enemiesInWave},
            {"enemiesSpawned", waves.EnemiesSpawned()},
            {"pending", waves.PendingSpawns()},
            {"modifier", waves.Modifier()},
            {"rewardModifier", waves.RewardModifier()},
            {"collectedGold", waves.collectedGold},
            {"civiliansLost", waves.civiliansLost},
            {"buildingDistance", waves.BuildingDistance()}};
}

// Looks for a living reference first and falls back to the behaviour tree's "target" variable, so
// a victim wins when both are set. The result has kind, x and y, or is JSON null when neither
// source gives a target.
json TargetJson(const Enemy& enemy) {
    if (const Targetable* victim = enemy.target.Get()) {
        const Vector3 at = victim->GetTransform().Position();
        return {{"kind", victim->TypeName()}, {"x", at.x}, {"y", at.y}};
    }
    // A point to walk to (the final point, a wander point) rather than a victim.
    if (const BehaviorTree* tree = enemy.Tree())
        if (const auto* shared = tree->GetVariable<TransformRef>("target"); shared && *shared) {
            // Reached only when the variable exists and holds a reference; the condition above
            // tests both before the position is read.
            const Vector3 at = shared->Value()->Position();
            return {{"kind", "point"}, {"x", at.x}, {"y", at.y}};
        }
    return nullptr;
}

}  // namespace

json WaveCommands::DescribeEnemy(const Enemy& enemy, int id) {
    const Vector3 at = enemy.GetTransform().Position();
    // The position becomes a two-number array, not an object, because its first element is not a
    // string: a zombie at x 3, y 4 gives [3, 4]. The enums are cast so that they appear as plain
    // numbers.
    return {{"id", id},
            {"enemyId", enemy.EnemyId()},
            {"group", std::string(ZombieGroupName(enemy.group))},
            {"type", static_cast<int>(enemy.enemyType)},
            {"behavior", static_cast<int>(enemy.behavior)},
            {"position", {at.x, at.y}},
            {"health", enemy.Health()},
            {"maxHealth", enemy.MaxHealth()},
            {"speed", enemy.speed},
            {"frozen", enemy.Frozen()},
            {"target", TargetJson(enemy)}};
}

// Needs both managers to exist and both to report that they are finished; either one missing
// counts as not ready. Asking before the data manager exists may also log the absence once,
// through CurrentData.
bool WaveCommands::SceneReady() {
    const DataManager* data = CurrentData::Manager();
    const WorkerManager* workers = WorkerManager::Instance.Get();
    return data && data->IsDataLoaded() && workers && workers->IsInited();
}

void WaveCommands::Register(Console& console) {
    console.Register("start-wave", "start-wave", [](const Args&, json& answer) {
        WaveManager* waves = WaveManager::Instance.Get();
        if (!waves) return NoScene();
        // Checked before SceneReady, so during a run the caller hears about the run and not about
        // loading. Both checks precede StartFirstWave, which therefore never runs from here on a
        // half-restored town.
        if (waves->IsWaveActive()) return CommandResult::Fail("a run is active");
        if (!SceneReady())
            return CommandResult::Fail("the scene is not ready: the town is still loading");
        waves->StartFirstWave();
        answer["wave"] = WaveJson(*waves);
        return CommandResult::Ok();
    });
    console.Register("wave", "wave", [](const Args&, json& answer) {
        const WaveManager* waves = WaveManager::Instance.Get();
        if (!waves) return NoScene();
        answer["wave"] = WaveJson(*waves);
        return CommandResult::Ok();
    });
    console.Register("enemies", "enemies", [](const Args&, json& answer) {
        const EnemyManager* manager = EnemyManager::Instance.Get();
        if (!manager) return CommandResult::Fail("no enemy manager: the game scene is not loaded");
        // Created as an array explicitly: a default JSON value is null, and with no living zombies
        // the answer must still be an empty list.
        json list = json::array();
        const auto& all = manager->Enemies();
        for (size_t i = 0; i < all.size(); ++i) {
            // A slot may hold a dead reference, an inactive object or a zombie that is no longer
            // alive, and those are skipped. The id stays the slot index, so ids can have gaps:
            // with slot 1 inactive, slots 0 and 2 are listed as 0 and 2.
            const Enemy* e = all[i].Get();
            if (e && e->GetGameObject().ActiveInHierarchy() && e->IsAlive())
                list.push_back(DescribeEnemy(*e, static_cast<int>(i)));
        }
        answer["enemies"] = std::move(list);
        return CommandResult::Ok();
    });
    console.Register("spawn", "spawn ENEMY_ID X Y [WAVE]", [](const Args& args, json& answer) {
        EnemyManager* manager = EnemyManager::Instance.Get();
        if (!manager) return CommandResult::Fail("no enemy manager: the game scene is not loaded");
        if (args.size() < 3 || args.size() > 4)
            return CommandResult::Fail("expected ENEMY_ID X Y and an optional WAVE");
        int id = 0, wave = 0;
        float x = 0, y = 0;
        if (!CommandNumbers::ParseInt(args[0], id))
            return CommandResult::Fail("ENEMY_ID is not a whole number");
        if (!CommandNumbers::ParseFloat(args[1], x) || !CommandNumbers::ParseFloat(args[2], y))
            return CommandResult::Fail("X and Y must be numbers");
        // Without a fourth argument the zombie is made for the saved wave, or for wave 0 when
        // there is no save record. A given WAVE overwrites that default: with 7 saved, "spawn 2 1
        // 1" uses 7 and "spawn 2 1 1 3" uses 3.
        const SaveData* save = CurrentData::Save();
        wave = save ? save->wave : 0;
        if (args.size() == 4 && (!CommandNumbers::ParseInt(args[3], wave) || wave < 0))
            return CommandResult::Fail("WAVE must be a whole number, 0 or more");
        // Looked up before spawning so that an unknown id and a template that cannot be made get
        // different messages.
        if (!EnemyManager::FindData(id))
            return CommandResult::Fail(fmt::format("no enemy record with id {}", id));
        Enemy* enemy = manager->SpawnEnemyAt(id, {x, y, 0.0f}, wave, EnemyBehavior::Attack);
        if (!enemy) return CommandResult::Fail("the enemy's template cannot be made");
        // The list is searched after the spawn to find the slot of the new zombie, so that its id
        // agrees with what the "enemies" command reports.
        const auto& all = manager->Enemies();
        int index = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == enemy) index = static_cast<int>(i);
        answer["enemy"] = DescribeEnemy(*enemy, index);
        return CommandResult::Ok();
    });
    console.Register("kill-enemies", "kill-enemies", [](const Args&, json& answer) {
        EnemyManager* manager = EnemyManager::Instance.Get();
        if (!manager) return CommandResult::Fail("no enemy manager: the game scene is not loaded");
        int killed = 0;
        // Indexed: a death may spawn nothing, but never changes the list under us.
        const auto& all = manager->Enemies();
        for (size_t i = 0; i < all.size(); ++i) {
            Enemy* e = all[i].Get();
            // Passes over empty slots, inactive objects and zombies that either state check
            // reports as gone, so none of them is hit or counted.
            if (!e || !e->GetGameObject().ActiveInHierarchy() || !e->IsAlive() || e->Dead())
                continue;
            // The damage equals the zombie's current health, so a zombie with 35 health takes a
            // hit of 35.
            e->Hit(e->Health(), false);
            ++killed;
        }
        answer["killed"] = killed;
        return CommandResult::Ok();
    });
    console.Register("speed", "speed FACTOR", [](const Args& args, json& answer) {
        float factor = 0;
        // The argument count is tested first because args[0] must not be read when the list is
        // empty. Both ends of the range are accepted: 0 and 100 pass, 100.5 is refused.
        if (args.size() != 1 || !CommandNumbers::ParseFloat(args[0], factor) || factor < 0.0f ||
            factor > kMaxSpeed)
            return CommandResult::Fail(fmt::format("expected a factor from 0 to {}", kMaxSpeed));
        Time::SetTimeScale(factor);
        answer["timeScale"] = Time::TimeScale();
        return CommandResult::Ok();
    });
    console.Register("set-wave", "set-wave N", [](const Args& args, json& answer) {
        WaveManager* waves = WaveManager::Instance.Get();
        if (!waves) return NoScene();
        int n = 0;
        if (args.size() != 1 || !CommandNumbers::ParseInt(args[0], n) || n < 0)
            return CommandResult::Fail("expected a wave number, 0 or more");
        if (waves->IsWaveActive()) return CommandResult::Fail("a run is active");
        SaveData* save = CurrentData::Save();
        if (!save) return CommandResult::Fail("no save record yet");
        // Both numbers are set, so the highest wave can go down as well as up: "set-wave 5" after
        // reaching 12 leaves 5 in both. The record is changed before PrepareWave so that the wave
        // is prepared with the new numbers already in place.
        save->wave = n;
        save->highestWave = n;
        waves->PrepareWave();
        answer["wave"] = WaveJson(*waves);
        return CommandResult::Ok();
    });
    console.Register("continue", "continue", [](const Args&, json& answer) {
        WaveManager* waves = WaveManager::Instance.Get();
        if (!waves) return NoScene();
        // Two stages are told apart: a run that is not over has nothing to continue from, while
        // one that is over but not yet shown has to wait. FinishGame is called only once both have
        // passed.
        if (!waves->IsGameOver()) return CommandResult::Fail("no game over to continue from");
        if (!waves->IsGameOverShown())
            return CommandResult::Fail("the game over is still pending (3 s of game time)");
        waves->FinishGame();
        answer["wave"] = WaveJson(*waves);
        return CommandResult::Ok();
    });
}

}  // namespace dusk::game
