#include "game/Characters/Indicators/CriticalIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace dusk::game {

void CriticalIndicator::Setup(Vector3 position) {
    GetTransform().SetPosition(position);
    GetGameObject().SetActive(true);
    _left = kShowSeconds;
}

void CriticalIndicator::Update() {
    // A countdown rather than a routine, so a label costs nothing to start.
    if ((_left -= Time::DeltaTime()) <= 0.0f) GetGameObject().SetActive(false);
}

}  // namespace dusk::game
