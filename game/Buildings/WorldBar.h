#pragma once
// A bar drawn on the map over a building: a dark back and a coloured fill that
// shrinks from the right. Health bars and construction progress use it; it is
// two sprites, so it costs nothing beyond their drawing.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace dusk {
class SpriteRenderer;
}

namespace dusk::game {

class WorldBar : public Component {
public:
    /// Adds a bar object named `name` under `parent`, `size` in world units, centred at `local`.
    static WorldBar& Create(GameObject& parent, const char* name, Vector2 local, Vector2 size,
                            Color fill, int sortingOrder);

    /// Fill 0..1; values outside are clamped, a NaN reads as empty.
    void SetFill(float amount);
    float Fill() const { return _fill; }

    void Describe(nlohmann::json& out) const override;

private:
    Ref<SpriteRenderer> _fillRenderer;
    Vector2 _size;
    float _fill = 1.0f;
};

}  // namespace dusk::game
