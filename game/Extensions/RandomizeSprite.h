#pragma once
// Decoration that shows one of its pictures, chosen by the run's reproducible
// random draws so that the same seed dresses the map the same way.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace dusk {
class SpriteRenderer;
}

namespace dusk::game {

class RandomizeSprite : public Component {
public:
    /// Picture paths to choose from.
    std::vector<std::string> randomSprites;

    void Describe(nlohmann::json& out) const override;

protected:
    void Start() override;

private:
    SpriteRenderer* _spriteRender = nullptr;
};

}  // namespace dusk::game
