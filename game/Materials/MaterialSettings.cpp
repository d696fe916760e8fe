/*
 * Writes `speed` into its sprite renderer's property block once at start; without a renderer it
 * does nothing.
 */
#include "game/Materials/MaterialSettings.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/MaterialPropertyBlock.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk::game {

void MaterialSettings::Start() {
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) return;
    MaterialPropertyBlock block;
    // Filled from the renderer first, so values already set there survive the write back.
    renderer->GetPropertyBlock(block);
    block.SetFloat("_Speed", speed);
    renderer->SetPropertyBlock(block);
}

}  // namespace dusk::game
