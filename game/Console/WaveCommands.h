#pragma once
// The console commands of runs and zombies: start-wave, wave, enemies, spawn,
// kill-enemies, speed, set-wave and continue, documented in docs/console.md.
// They act through the wave and enemy managers, so they answer "ok": false
// while the game scene is not there.
#include <nlohmann/json_fwd.hpp>

namespace dusk {
class Console;
}

namespace dusk::game {

class Enemy;

class WaveCommands {
public:
    /// Adds the wave and zombie commands to `console`.
    static void Register(Console& console);

    /// The town and its people are restored: what the wave button waits for.
    static bool SceneReady();

    /// What `enemies` answers for one zombie; `id` is its place in the enemy manager's list.
    static nlohmann::json DescribeEnemy(const Enemy& enemy, int id);
};

}  // namespace dusk::game
