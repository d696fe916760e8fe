#pragma once
#include "engine/core/Vector2.h"

namespace dusk {

/// One raw pointer happening, as a backend reports it. Positions are screen pixels
/// with the origin at the bottom-left (backends convert from their own space).
struct InputEvent {
    enum class Type {
        MouseDown,   ///< `button` pressed at `position`
        MouseUp,     ///< `button` released at `position`
        MouseMove,   ///< pointer moved to `position`
        Wheel,       ///< `wheel` steps (y > 0 = away from the user / zoom in)
        FingerDown,  ///< finger `fingerId` touched at `position`
        FingerMove,
        FingerUp,
        FingerCancel  ///< the system took the finger away (a gesture, a call)
    };
    Type type = Type::MouseMove;
    Vector2 position;
    int button = 0;  ///< 0 = primary (left), 1 = secondary (right), 2 = middle
    int fingerId = 0;
    Vector2 wheel;
};

}  // namespace dusk
