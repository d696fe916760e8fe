#pragma once
// The zombie behind a trigger's shape: a shape tagged "Enemy" that the enemy
// manager knows, or none (a shape that maps to no zombie is ignored).
namespace dusk {
class Collider2D;
}

namespace dusk::game {

class Enemy;

/// The zombie of `shape`, or nullptr.
Enemy* TriggerEnemy(Collider2D& shape);

}  // namespace dusk::game
