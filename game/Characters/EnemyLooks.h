#pragma once
// The records of a zombie template that dress it and place its effects: which
// pictures each body slot may show per look group, and which child object plays
// each effect.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Characters/EnemyKinds.h"
#include "game/Data/ZombieGroup.h"

namespace dusk {
class GameObject;
class SpriteRenderer;
}  // namespace dusk

namespace dusk::game {

/// One body slot and the interchangeable pictures it may show.
struct RandomSingleSprite {
    Ref<SpriteRenderer> spriteRenderer;
    std::vector<std::string> sprites;
};

/// Slots whose picture lists are parallel: one index is drawn for all of them.
struct RandomPairedSprite {
    std::vector<RandomSingleSprite> pairedObjects;
};

/// The look of one group.
struct SpriteRandomizer {
    std::string name;  ///< a label only
    ZombieGroup group = ZombieGroup::None;
    std::vector<RandomSingleSprite> singleSprites;
    std::vector<RandomPairedSprite> pairedSprites;
};

/// One effect object of the template.
struct ParticlesList {
    ParticlesType particleType = ParticlesType::Walk;
    Ref<GameObject> particleObject;
    /// Turned about the vertical axis when the body faces the other way.
    bool rotateOnFlip = false;
};

}  // namespace dusk::game
