#pragma once
// One cell of the power-up energy bar: a full marker, or a partial fill.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class GameObject;
class Image;
}  // namespace dusk

namespace dusk::game {

class UIEnergyCell : public Component {
public:
    Ref<GameObject> full;
    Ref<Image> imageFill;

    /// A full cell shows its marker; an empty one also drops its fill to 0.
    void Setup(bool isFull);
    void SetFill(float fill);
};

}  // namespace dusk::game
