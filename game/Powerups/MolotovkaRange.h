#pragma once
// A wall's fire-bottle thrower for the molotov power-up: a circle trigger of
// radius maxMolotovThrowDistance that lists the ground zombies inside it, and a
// throw loop that, every minMolotovWaitTime-maxMolotovWaitTime seconds, throws
// a pooled "Molotov" at the first listed zombie at least minMolotovThrowDistance
// from the town's closest building, or now and then one away from the town.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/TriggerListener.h"

namespace dusk {
class CircleCollider2D;
}

namespace dusk::game {

class Enemy;

class MolotovkaRange : public Component, public TriggerListener {
public:
    static constexpr float kAwayChance = 0.2f;

    Ref<CircleCollider2D> circleCollider;

    void Show();
    void Hide();
    /// The zombie a throw goes to now, or none.
    Enemy* ChooseTarget() const;
    /// One throw of the loop (a target, else maybe one away from the town); true if thrown.
    bool ThrowOnce();
    int Listed() const { return static_cast<int>(_enemies.size()); }

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

protected:
    void Awake() override;

private:
    Routine ThrowLoop();

    std::vector<Ref<Enemy>> _enemies;
    float _damage = 0.0f;
};

}  // namespace dusk::game
