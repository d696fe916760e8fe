/*
 * Both Setup overloads choose the bones picture and pass a finished text to Show, which fills the
 * two labels and restarts the rise.
 */
#include "game/Characters/Indicators/CoinIndicator.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "game/Extensions/Misc.h"

namespace dusk::game {

void CoinIndicator::Setup(int amount) {
    if (image) image->sprite = soft;
    Show(std::to_string(amount));
}

void CoinIndicator::Setup(Vector3 position, float bones) {
    GetTransform().SetPosition(position);
    if (image) image->sprite = soft;
    Show(Misc::ToMoney(bones, false));
}

void CoinIndicator::Show(std::string text) {
    // The sign goes in before either label is filled, so both read the same: 25 becomes "+25".
    text.insert(0, 1, '+');
    if (textShadow) textShadow->SetText(text);
    // Filled after the shadow because this call moves the text away.
    if (textBones) textBones->SetText(std::move(text));
    GetGameObject().SetActive(true);
    if (animator) animator->Play("Rise", 0.0f);
}

void CoinIndicator::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["text"] = textBones ? textBones->Text() : std::string();
}

}  // namespace dusk::game
