#pragma once
// A backend driven by code: tests and the headless console queue presses, moves,
// releases, fingers and wheel steps at screen points (pixels, bottom-left origin);
// the next Input phase delivers them in the order they were queued.
#include <utility>
#include <vector>

#include "engine/input/InputBackend.h"

namespace dusk {

class ScriptedInput final : public InputBackend {
public:
    /// Moves the pointer to `position` and presses `button` there.
    void Press(Vector2 position, int button = 0);
    void Move(Vector2 position);
    /// Releases `button` where the pointer is.
    void Release(int button = 0);
    /// Press and release at `position` within one frame.
    void Tap(Vector2 position, int button = 0);
    void Wheel(float y, float x = 0.0f);
    void FingerDown(int fingerId, Vector2 position);
    void FingerMove(int fingerId, Vector2 position);
    void FingerUp(int fingerId);
    void FingerCancel(int fingerId);
    /// Queues any raw event.
    void Push(const InputEvent& event) { _queue.push_back(event); }
    Vector2 PointerPosition() const { return _pointer; }

    void Drain(std::vector<InputEvent>& out) override;

private:
    Vector2 FingerPosition(int fingerId) const;

    std::vector<InputEvent> _queue;
    Vector2 _pointer;
    std::vector<std::pair<int, Vector2>> _fingers;
};

}  // namespace dusk
