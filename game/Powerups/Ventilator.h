#pragma once
// A hut's fan for the fan power-up: zombies in its push area stop walking and
// are blown straight away from the hut at the power-up's value in units per
// second. One that leaves the area while the fan runs is held 0.4 s more; a
// re-entry within that time cancels the release. Closing lets everyone walk
// again; the closing animation ends with Hide.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerListener.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Enemy;
class Hut;
class PowerUpData;

class Ventilator : public Component, public TriggerListener {
public:
    static constexpr float kReleaseDelay = 0.4f;

    /// The push area's object (its trigger), scaled to fanPushbackRange.
    Ref<GameObject> pushArea;
    /// Bool "Close"; its closing clip calls Hide.
    Ref<Animator> animator;
    Ref<Hut> hut;
    bool isFanEnabled = false;

    /// Starts the fan with the fan's record (push speed = its value at its level).
    void Show(PowerUpData* pud, float pushSpeed);
    void Close();
    void Hide();
    float PushSpeed() const { return _pushSpeed; }
    int Listed() const { return static_cast<int>(_enemies.size()); }
    bool Lists(const Enemy& enemy) const;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Entry {
        Ref<Enemy> enemy;
        float releaseIn = -1.0f;  // below 0: inside, no release pending
    };
    void Release(size_t index);

    std::vector<Entry> _enemies;
    PowerUpData* _pud = nullptr;
    float _pushSpeed = 0.0f;
};

}  // namespace dusk::game
