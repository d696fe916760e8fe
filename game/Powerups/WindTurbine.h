#pragma once
// A wind turbine that lifts the zombies in its trigger straight up (+y) at
// `force` units per second while they stand still. Nothing in the run shows
// one yet; its template is registered for tools and later use.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerListener.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Enemy;

class WindTurbine : public Component, public TriggerListener {
public:
    /// Trigger "Close" on its controller.
    Ref<Animator> animator;
    float force = 0.1f;

    void Show();
    void Close();
    void Hide();
    int Listed() const { return static_cast<int>(_enemies.size()); }

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::vector<Ref<Enemy>> _enemies;
};

}  // namespace dusk::game
