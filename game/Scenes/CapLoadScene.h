#pragma once
// The development scene "CapLoad": the battle at the configuration's limits, for
// the frame overlay and the benchmarks. The built-in configuration's largest spot
// grid filled with walls (the outer ring), towers and huts (inside),
// `populationLimit` farmers, `zombiesInWaveLimit` zombies of a wave at the town,
// and three power-ups running (a tower one and both wall ones). Everything is made
// the way the game makes it: the data manager, the game scene, the building
// manager, the population growth, the wave, the power-up manager. Zombies and
// buildings cannot fall and the power-ups never run out, so the load holds.
// Its data manager starts a fresh record and saves like the game's: the command
// line gives it a throwaway data folder, never the player's.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace dusk {
class SceneManager;
}  // namespace dusk

namespace dusk::game {

class PowerUp;

class CapLoadScene : public Component {
public:
    static constexpr const char* kName = "CapLoad";
    /// The power-ups kept running: one tower power-up at a time, and the walls' two.
    static inline const std::vector<std::string> kPowerUps = {"gunner", "molotov", "wall_spikes"};

    /// Registers the scene, and the game scene it brings in, unless registered already.
    static void Register(SceneManager& scenes);

    /// Zooms the camera out, as a pinch would, until the whole town and the zombies at
    /// its walls show between the heads-up display's bars. Read when the town is filled.
    bool fitView = true;

    /// The town is full, the wave started and the power-ups run: the load stands
    /// once the wave's zombies have reached the town (about 30 s later).
    bool IsLoaded() const { return _loaded; }

    /// Spots of the largest grid (every one unlocked here); 0 without a configuration.
    int GridCells() const;
    /// What the scene holds now; 0 while the part is not there.
    int Buildings() const;
    int ZombiesAlive() const;
    int Farmers() const;
    int PowerUpsRunning() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    Routine Load();
    void FillTown();
    void FitView();
    void StartPowerUps();

    /// What the bar's cards would hold; the power-up manager holds them too while they run.
    std::vector<std::shared_ptr<PowerUp>> _powerUps;
    bool _loaded = false;
};

}  // namespace dusk::game
