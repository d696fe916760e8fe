/*
 * Turns a level's turret, tells where its shots start and at what angle, and sets off the effects
 * of a shot. The linked parts are optional: each method looks its reference up again and skips the
 * step or falls back when there is none. AimDegrees reads the same rotation that Aim writes.
 */
#include "game/Buildings/TowerLevel.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace dusk::game {

namespace {
constexpr int kShooting = Animator::StringToHash("Shooting");
constexpr float kDegrees = 57.29577951f;
}  // namespace

void TowerLevel::Awake() {
    if (!animator && turret) animator = turret->GetComponent<Animator>();
}

// Depth is ignored; atan2 measures from +x, so a target straight above gives 90 degrees.
void TowerLevel::Aim(Vector3 at) {
    GameObject* part = turret.Get();
    if (!part) return;
    const Vector3 from = part->transform.Position();
    const float dx = at.x - from.x, dy = at.y - from.y;
    // Closer than 0.0001 units there is no usable direction, so the turret keeps its angle.
    if (dx * dx + dy * dy < 1e-8f) return;
    part->transform.SetRotation(std::atan2(dy, dx) * kDegrees);
}

Vector3 TowerLevel::ShootingPoint() const {
    if (GameObject* muzzle = shootingPosition.Get()) return muzzle->transform.Position();
    return GetTransform().Position();
}

float TowerLevel::AimDegrees() const {
    if (GameObject* part = turret.Get()) return part->transform.Rotation();
    return 0.0f;
}

void TowerLevel::Fire() {
    if (Animator* a = animator.Get()) a->SetTrigger(kShooting);
    if (GameObject* boom = particleBoom.Get()) boom->SetActive(true);
}

void TowerLevel::ShowDamage(float damage) {
    Label* label = textLevel.Get();
    if (!label) return;
    // Whole damage prints bare: 12 gives "12", while 2.5 gives "2.50".
    label->SetText(damage == std::floor(damage) ? fmt::format("{}", static_cast<long>(damage))
                                                : fmt::format("{:.2f}", damage));
}

}  // namespace dusk::game
