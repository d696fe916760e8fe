#pragma once
// Runs the power-ups of the bar during a run: pays their energy, announces them
// ("PowerUp.Activate" / "PowerUp.Deactivate") to the towers, huts, walls and
// spikes that carry their effects, throws the ice cubes itself, and times each
// activation on game time. Every timer holds its power-up, so a card that is
// replaced meanwhile changes nothing; a run's end ("Wave.End", "Game.Over")
// ends every running power-up, raising its deactivation. Shows the bar from
// "Wave.Start" to "Wave.End".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk::game {

class PowerUp;

class PowerUpManager : public Component {
public:
    static inline Ref<PowerUpManager> Instance;

    /// Pool name of the ice cube.
    static inline const std::string kIceCube = "IceCube";
    /// The fan's card stays active this long after its deactivation, seconds.
    static constexpr float kFanRelease = 1.0f;

    /// Where the introduction popup plugs in; each may be empty.
    struct Hooks {
        std::function<void()> hideIntro;
        std::function<void(const PowerUp&)> showIntro;
    };
    Hooks hooks;

    /// The power-up bar's object, active during a run.
    Ref<GameObject> uiPowerUpBar;
    /// The last activated power-up while it runs.
    std::shared_ptr<PowerUp> activePowerUp;
    bool towerPowerupActive = false;

    /// Pays and starts `powerUp` (the card checked that it may). Nothing for none.
    void ActivatePowerUp(const std::shared_ptr<PowerUp>& powerUp);
    /// Its time is up: "PowerUp.Deactivate" now; inactive now, or 1 s later for the fan.
    void DeactivatePowerUp(PowerUp& powerUp);
    /// Ends every running power-up at once (a run's end), each with its deactivation.
    void EndAll();
    void ShowBar();
    void HideBar();
    /// One ice cube on a random living zombie, or on the ring when there is none.
    void ThrowIceCube();
    /// A point on the spawn ring band, [distance + 3, distance + 7] from the origin.
    static Vector3 RandomRingPoint();

    /// Seconds until `powerUp` deactivates; 0 when it does not run.
    float TimeLeft(const PowerUp& powerUp) const;
    /// The tower power-up whose effect is on now (before its deactivation), or none: a
    /// tower finished meanwhile takes its bonus from it.
    const PowerUp* RunningTowerPowerUp() const;
    /// Activations whose timers (or fan release) still run.
    int Running() const { return static_cast<int>(_running.size()); }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Timer {
        std::shared_ptr<PowerUp> powerUp;
        float timeLeft = 0.0f;
        // Ice cubes still to drop and when the next one falls.
        int cubesLeft = 0;
        float nextCube = 0.0f;
        float cubeCycle = 0.0f;
        // After the deactivation: the fan's card turns inactive when this runs out.
        bool deactivated = false;
        float releaseLeft = 0.0f;
    };

    void Finish(PowerUp& powerUp);
    void OnWaveStart();
    void OnRunEnd();

    std::vector<Timer> _running;
    std::shared_ptr<PowerUp> _introPending;
    int _introFrame = 0;
};

}  // namespace dusk::game
