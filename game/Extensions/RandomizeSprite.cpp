#include "game/Extensions/RandomizeSprite.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/Managers/RandomManager.h"

namespace dusk::game {

void RandomizeSprite::Start() {
    _spriteRender = GetComponent<SpriteRenderer>();
    if (!_spriteRender || randomSprites.empty()) return;
    // Advance the manager's seed exactly as RandomValue does, so every decoration
    // takes the next draw of the run; without a manager the shared stream serves.
    float v = RandomManager::Instance ? RandomManager::Instance->RandomValue() : Random::Value();
    // count - 1: the last picture only comes up on a draw of exactly 1.
    auto index = static_cast<size_t>(v * static_cast<float>(randomSprites.size() - 1));
    _spriteRender->sprite = randomSprites[std::min(index, randomSprites.size() - 1)];
}

void RandomizeSprite::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["choices"] = randomSprites.size();
    if (_spriteRender) out["sprite"] = _spriteRender->sprite;
}

}  // namespace dusk::game
