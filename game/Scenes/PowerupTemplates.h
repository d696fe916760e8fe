#pragma once
// The scene data of the power-ups: the pooled effect templates (ice cube,
// molotov, nuke launch and bomb, wind turbine), the fan and nuke launcher a hut
// carries, the thrower and spikes a wall carries, and the power-up manager.
namespace dusk {
class GameObject;
class TemplateRegistry;
class World;
}  // namespace dusk

namespace dusk::game {

class Hut;
class ObjectPoolManager;
class PowerUpManager;
class Wall;

/// Registers "IceCube", "Molotov", "NukeActivate", "NukeBomb" and "WindTurbine".
void RegisterPowerupTemplates(TemplateRegistry& templates);
/// The hut's fan (hidden) and nuke launcher (hidden).
void BuildHutPowerups(GameObject& root, Hut& hut);
/// The wall's molotov thrower (hidden) and its spikes.
void BuildWallPowerups(GameObject& root, Wall& wall);
/// The power-up manager on its own object, and the pooled effects in `pool`.
PowerUpManager& AddPowerUps(World& world, ObjectPoolManager& pool);
/// The in-run bar (hidden) and the power-up introduction, wired to `manager`.
void AddPowerUpBar(World& world, PowerUpManager& manager);

}  // namespace dusk::game
