#pragma once
// The tower's range trigger: zombies' shapes entering and leaving it keep the
// tower's range list. The shape sits on the range object, scaled to the range.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerListener.h"

namespace dusk::game {

class Tower;

class TowerShootingArea : public Component, public TriggerListener {
public:
    Ref<Tower> tower;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace dusk::game
