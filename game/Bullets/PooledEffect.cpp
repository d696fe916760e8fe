/*
 * Derives scale, alpha and picture from the time since the object was shown, so a reused effect
 * starts over on each showing.
 */
#include "game/Bullets/PooledEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk::game {

void PooledEffect::OnEnable() {
    _time = 0.0f;
    // Matches no frame, so the first Pose sets the picture again.
    _frame = -1;
    Pose();
}

void PooledEffect::Update() {
    _time += Time::DeltaTime();
    if (_time >= duration && hideWhenDone) {
        GetGameObject().SetActive(false);
        return;
    }
    Pose();
}

void PooledEffect::Pose() {
    // A duration of 0 or less goes straight to the end pose.
    const float t = duration > 0.0f ? std::clamp(_time / duration, 0.0f, 1.0f) : 1.0f;
    const float scale = (scaleFrom + (scaleTo - scaleFrom) * t) * size;
    GetTransform().SetLocalScale({scale, scale, 1.0f});
    SpriteRenderer* picture = renderer.Get();
    if (!picture) return;
    picture->color.a = alphaFrom + (alphaTo - alphaFrom) * t;
    if (frames.empty()) return;
    // With 4 frames, t = 0.5 gives frame 2; t = 1 would give 4, so the minimum holds it at 3.
    const int frame = std::min(static_cast<int>(t * static_cast<float>(frames.size())),
                               static_cast<int>(frames.size()) - 1);
    // Only a change of frame touches the picture name, so a warm effect copies no text.
    if (frame != _frame) picture->sprite = frames[static_cast<size_t>(frame)];
    _frame = frame;
}

}  // namespace dusk::game
