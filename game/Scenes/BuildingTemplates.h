#pragma once
// The templates of game/Buildings: the building spot, the tower, the hut and
// the wall (its eleven shapes), with their pictures, colliders, navigation
// footprints and bars.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) "BuildingSpot", "Tower", "Hut" and "Wall".
void RegisterBuildingTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
