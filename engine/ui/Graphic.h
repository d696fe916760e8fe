#pragma once
// Base of everything a canvas draws (Image, Label). A graphic with raycastTarget
// set catches the pointer: the UI raycast reports it and stops map input under it.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/graphics/RectF.h"
#include "engine/ui/UiDrawContext.h"

namespace dusk {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// Draws into `rect` (pixels, top-left origin: the renderer's space).
    virtual void Draw(UiDrawContext& context, const RectF& rect) = 0;

    /// A colour multiplied in by transitions (a button's pressed tint); white = none.
    void SetTransitionTint(Color tint) { _transitionTint = tint; }
    Color TransitionTint() const { return _transitionTint; }
    /// color × transition tint × the context's alpha.
    Color DrawColor(const UiDrawContext& context) const;

    void Describe(nlohmann::json& out) const override;

private:
    Color _transitionTint = Color::White();
};

}  // namespace dusk
