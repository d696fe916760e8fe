#pragma once
// The enumerations that classify a zombie template and steer its life: what
// its behaviour tree does, whether ground-only effects reach it, which of its
// effect objects plays, and which way it faces. Values are fixed (saved and
// configured as numbers).
#include <cstdint>

namespace dusk::game {

enum class EnemyBehavior : std::int32_t {
    Random = 0,
    Passive = 1,
    Attack = 2,
    CenterPassive = 3,
    CenterAttack = 4,
};

enum class EnemyMovement : std::int32_t {
    Ground = 0,
    Air = 1,
};

enum class AttackType : std::int32_t {
    Melee = 0,
    Ranged = 1,
    Projectile = 2,
};

/// No member has the value 0, so an effect entry of type 0 matches no named type.
enum class ParticlesType : std::int32_t {
    Walk = -1,
    Attack = 1,
    Death = 2,
    Shoot = 3,
    Jet = 4,
};

enum class Direction : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
};

}  // namespace dusk::game
