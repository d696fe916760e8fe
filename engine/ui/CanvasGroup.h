#pragma once
// Fades and blocks a whole UI subtree: alpha multiplies every graphic below it;
// with blocksRaycasts off nothing below catches the pointer; with interactable off
// no button below reacts. Popups use it to fade in and out.
#include "engine/core/Component.h"

namespace dusk {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Whether every CanvasGroup from `object` up allows interaction.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace dusk
