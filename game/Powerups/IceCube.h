#pragma once
// The ice power-up's cube, from the object pool: it drops on a point (its
// animation), freezes every zombie within 1.5 units when it lands, ground and
// air alike, and goes back to the pool when the animation ends. A run's end
// sends it back at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Enemy;

class IceCube : public Component {
public:
    static constexpr float kFreezeRadius = 1.5f;

    /// Plays "Drop" from its start; calls Arrived and Hide through its events.
    Ref<Animator> animator;

    /// Moves to the point, activates, not arrived yet.
    void Init(Vector3 targetPos);
    /// The landing (once): "bomb-impact", and every zombie in range frozen.
    void Arrived();
    /// Back to the pool.
    void Hide();
    bool HasArrived() const { return _arrived; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    bool _arrived = false;
    const char* _lastSound = "";
    std::vector<Enemy*> _scratch;
};

}  // namespace dusk::game
