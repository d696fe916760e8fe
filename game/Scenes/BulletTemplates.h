#pragma once
// The templates of the Bullets folder: the towers' shots ("Bullet1".."Bullet3" by
// level, "Bomb" for the bomber, "BulletProjectile") and the pooled effects of the
// effect manager ("MuzzleFlash", "HitSpark", "Explosion").
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) the shot and effect templates.
void RegisterBulletTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
