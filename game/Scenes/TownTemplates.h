#pragma once
// The town's templates: the building spot, the tower, the hut, the wall (its
// eleven shapes) and the farmer, with their pictures, colliders, navigation
// footprints and bars.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) "BuildingSpot", "Tower", "Hut", "Wall" and "Farmer".
void RegisterTownTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
