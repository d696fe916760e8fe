#pragma once
// The zombie templates (one per EnemyData::prefab index), the jet man's shot
// and the critical-hit label, registered with the World's templates.
#include <string>
#include <vector>

namespace dusk {
class TemplateRegistry;
struct Template;
}  // namespace dusk

namespace dusk::game {

/// Template names by prefab index: 0 the townsfolk zombies (groups None..Redneck and the
/// flag carrier), 1 meatball, 2 punk, 3 jet man, 4 pyroman, 5 truck.
const std::vector<std::string>& EnemyTemplateNames();
inline constexpr const char* kProjectileTemplate = "ProjectileJetPack";
inline constexpr const char* kCriticalTemplate = "CriticalIndicator";

/// Registers every zombie template, the shot and the label (again: replaced).
void RegisterEnemyTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
