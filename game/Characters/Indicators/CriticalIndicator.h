#pragma once
// The label that pops up where a critical hit killed a zombie. A pooled object:
// Setup places and shows it, and it returns to the pool after five seconds of
// game time.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace dusk::game {

class CriticalIndicator : public Component {
public:
    static constexpr float kShowSeconds = 5.0f;

    void Setup(Vector3 position);

protected:
    void Update() override;

private:
    float _left = 0.0f;
};

}  // namespace dusk::game
