#pragma once
// The spikes of one wall piece: while the "wall_spikes" power-up runs they rise
// when ground zombies stand in their trigger, and each strike of their
// animation hits everyone there. They arm a random 0-0.3 s after the
// activation (the walls' spikes rise out of step); a deactivation cancels a
// pending arm.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerListener.h"

namespace dusk::game {

class Enemy;
class PowerUp;

class Spikes : public Component, public TriggerListener {
public:
    static constexpr float kMaxArmDelay = 0.3f;
    static constexpr float kFlourishTime = 1.0f;
    static constexpr float kFlourishChance = 0.2f;

    /// The visible spikes; its animation strikes (through SpikesHelper).
    Ref<GameObject> spikesObject;

    void ActivatePowerUp(PowerUp* powerUp);
    void DeactivatePowerUp(PowerUp* powerUp);
    /// One strike: every listed zombie takes the power-up's damage.
    void DamageEnemies();

    bool IsArmed() const { return _spikesPowerUpActive; }
    float Damage() const { return _damage; }
    int Listed() const { return static_cast<int>(enemies.size()); }

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    void Describe(nlohmann::json& out) const override;

    /// The ground zombies in the trigger, in order of entry.
    std::vector<Ref<Enemy>> enemies;

protected:
    void Awake() override;
    void Update() override;

private:
    void Show(bool shown);

    float _damage = 0.0f;
    bool _spikesPowerUpActive = false;
    float _armIn = -1.0f;  // seconds to the pending arm; below 0: none pending
    float time = 0.0f;
    bool _spikesFakeAttack = false;
    float _flourishLeft = 0.0f;
    int _lastRemaining = 1;
};

}  // namespace dusk::game
