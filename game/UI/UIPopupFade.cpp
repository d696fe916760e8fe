/*
 * Only the alpha of the animated colour reaches the CanvasGroup; red, green and blue are ignored,
 * and without a group nothing changes.
 */
#include "game/UI/UIPopupFade.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace dusk::game {

void UIPopupFade::AddTo(GameObject& root) {
    root.AddComponent<Animator>(std::string(kController));
    root.AddComponent<UIPopupFade>();
}

void UIPopupFade::SetAnimatedColor(const Color& color) {
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = color.a;
}

}  // namespace dusk::game
