#pragma once
// One nuke bomb, from the object pool: it falls on the zombie with the most
// unmarked zombies within 2 units (marking that group, so the next bomb of the
// same nuke goes elsewhere), or on the spawn ring when there is none, and hits
// everything within 2 units, air zombies included. Its animation calls
// PlayImpactSound, Explode and Hide; Hide raises "Nuke.Exploded".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Enemy;

class NukeBomb : public Component {
public:
    static constexpr float kBlastRadius = 2.0f;

    /// Plays "Drop" from its start at Setup.
    Ref<Animator> animator;

    void Setup(float damage);
    void PlayImpactSound();
    /// The blast (once per bomb).
    void Explode();
    void Hide();

    Vector3 Target() const { return _target; }
    float Damage() const { return _damage; }
    bool Exploded() const { return _exploded; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    bool _exploded = false;
    Vector3 _target;
    float _damage = 0.0f;
    const char* _lastSound = "";
    std::vector<Enemy*> _scratch;
};

}  // namespace dusk::game
