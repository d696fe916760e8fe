#pragma once
// A floating amount label: the bones a farmer pocketed or a worker unloaded,
// shown with its currency picture where it was earned. Its rise animation ends
// with AnimationHelper::Hide, which hides it (back to the pool for pooled ones).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Animator;
class Label;
class SpriteRenderer;
}  // namespace dusk

namespace dusk::game {

class CoinIndicator : public Component {
public:
    Ref<Label> textBones;
    /// The same text in ink behind it, so the amount reads on the light town floor too.
    Ref<Label> textShadow;
    Ref<SpriteRenderer> image;
    /// The pictures for bolts (hard) and bones (soft).
    std::string hard = "loot/bolt", soft = "loot/bone";
    /// Restarted on every Setup so that a reused label rises again.
    Ref<Animator> animator;

    /// The farmer's own label: the whole amount, the bones picture.
    void Setup(int amount);
    /// A pooled label at `position` showing `bones` as money.
    void Setup(Vector3 position, float bones);

    void Describe(nlohmann::json& out) const override;

private:
    void Show(std::string text);
};

}  // namespace dusk::game
