#pragma once
#include "engine/core/Vector2.h"

namespace dusk {

/// Where a finger is in its life. A finger reports exactly one phase per frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Positions are screen pixels (bottom-left origin).
struct Touch {
    int fingerId = 0;  ///< stable while the finger stays down; reused after
    Vector2 position;
    Vector2 deltaPosition;  ///< movement since the previous frame (zero in Began)
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace dusk
