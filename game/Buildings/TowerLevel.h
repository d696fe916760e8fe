#pragma once
// The look of one tower level, a child object of the tower: where its shots
// leave, the turret that turns to the target and recoils on "Shooting", the
// template of its projectile, the label with the tower's damage, its badge.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Animator;
class Label;
}  // namespace dusk

namespace dusk::game {

class TowerLevel : public Component {
public:
    /// Where shots start (the muzzle, on the turret so it turns with it).
    Ref<GameObject> shootingPosition;
    /// The part that points at the target; none for a level without one.
    Ref<GameObject> turret;
    /// Looked up on the turret at start when not set; takes the "Shooting" trigger.
    Ref<Animator> animator;
    /// Pool name of this level's projectile.
    std::string bullet;
    /// Shows the tower's damage.
    Ref<Label> textLevel;
    Ref<GameObject> levelBadge;
    /// Shown at each shot (the muzzle flash comes from the effect manager).
    Ref<GameObject> particleBoom;

    /// Turns the turret towards a map point (its picture points along +x).
    void Aim(Vector3 at);
    /// The muzzle's world position, or the level object's without one.
    Vector3 ShootingPoint() const;
    /// The turret's angle in degrees about the depth axis.
    float AimDegrees() const;
    /// Recoil: triggers "Shooting" on the animator.
    void Fire();
    /// Writes the damage into the label (two decimals at most, as the screens show it).
    void ShowDamage(float damage);

protected:
    void Awake() override;
};

}  // namespace dusk::game
