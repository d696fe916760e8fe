#pragma once
// Sets the "_Speed" parameter of its own renderer's material when it starts
// (animated water, swaying grass); the shared material is left as it is.
#include "engine/core/Component.h"

namespace dusk::game {

class MaterialSettings : public Component {
public:
    float speed = 1.0f;

protected:
    void Start() override;
};

}  // namespace dusk::game
