#pragma once
// Passes the trigger callbacks of its object's shape on to a listener on
// another object (the fan's push area is scaled apart from the fan itself).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerListener.h"

namespace dusk::game {

class TriggerForward : public Component, public TriggerListener {
public:
    /// A component that implements TriggerListener; others are ignored.
    Ref<Component> target;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace dusk::game
