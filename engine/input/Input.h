#pragma once
// The pointer as game code reads it, from the running World's InputService (all
// neutral when there is none). Screen pixels, origin bottom-left, y up; button 0 is
// the primary button, which the first finger on a touch screen also drives.
#include "engine/core/Vector2.h"
#include "engine/input/Touch.h"

namespace dusk {

class InputService;

class Input {
public:
    /// Held now, or pressed during this frame.
    static bool GetMouseButton(int button);
    /// Pressed during this frame.
    static bool GetMouseButtonDown(int button);
    /// Released during this frame.
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    /// Wheel steps this frame; y > 0 rolls away from the user (zoom in).
    static Vector2 MouseScrollDelta();
    static int TouchCount();
    /// The touch at `index` (in the order the fingers went down); a neutral Ended touch
    /// and a log line for an index out of range.
    static Touch GetTouch(int index);
    /// The running World's service, or nullptr.
    static InputService* Service();
};

}  // namespace dusk
