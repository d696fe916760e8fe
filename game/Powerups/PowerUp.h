#pragma once
// One activation slot of the power-up bar: the card owns it (shared), and the
// power-up manager holds it too while its timer runs, so a card replaced at a
// run's start never leaves a timer pointing at nothing.
#include <memory>
#include <string>

namespace dusk::game {

class PowerUpData;

class PowerUp : public std::enable_shared_from_this<PowerUp> {
public:
    /// The configured record; may be null (an empty card). Owned by the document.
    PowerUpData* powerUpData = nullptr;
    bool activated = false;
    bool disabled = false;

    /// Captured when activated, so listeners and timers never read a record the
    /// configuration may have replaced since.
    std::string id;
    /// The power-up's value at the player's level (PowerUpData::GetValue) at activation.
    float value = 0.0f;
    /// Seconds the activation lasts.
    float duration = 0.0f;

    /// Copies id, value and duration from the record (none: all empty).
    void Capture();
    /// One of the three tower power-ups, of which one at a time runs.
    static bool IsTowerPowerUp(const std::string& powerUpId);
};

}  // namespace dusk::game
