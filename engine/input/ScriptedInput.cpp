/*
 * Turns scripted calls into queued events, which Drain hands over in one batch. The pointer and
 * finger positions are updated when a call is made, not when its event is delivered, so a release
 * or a finger's end can be queued without naming a position.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace dusk {

using T = InputEvent::Type;

void ScriptedInput::Press(Vector2 position, int button) {
    _pointer = position;
    _queue.push_back({T::MouseDown, position, button});
}

void ScriptedInput::Move(Vector2 position) {
    _pointer = position;
    _queue.push_back({T::MouseMove, position});
}

void ScriptedInput::Release(int button) {
    _queue.push_back({T::MouseUp, _pointer, button});
}

void ScriptedInput::Tap(Vector2 position, int button) {
    Press(position, button);
    Release(button);
}

void ScriptedInput::Wheel(float y, float x) {
    InputEvent e{T::Wheel, _pointer};
    // The parameters take y first but the vector takes x first: Wheel(2) gives {0, 2}.
    e.wheel = {x, y};
    _queue.push_back(e);
}

void ScriptedInput::FingerDown(int fingerId, Vector2 position) {
    // Drops a leftover entry, so each finger id has one stored position.
    std::erase_if(_fingers, [&](const auto& f) { return f.first == fingerId; });
    _fingers.emplace_back(fingerId, position);
    _queue.push_back({T::FingerDown, position, 0, fingerId});
}

void ScriptedInput::FingerMove(int fingerId, Vector2 position) {
    for (auto& f : _fingers)
        if (f.first == fingerId) f.second = position;
    _queue.push_back({T::FingerMove, position, 0, fingerId});
}

void ScriptedInput::FingerUp(int fingerId) {
    // The position is read before the entry is erased; the other way round the finger would lift
    // at the pointer.
    _queue.push_back({T::FingerUp, FingerPosition(fingerId), 0, fingerId});
    std::erase_if(_fingers, [&](const auto& f) { return f.first == fingerId; });
}

void ScriptedInput::FingerCancel(int fingerId) {
    _queue.push_back({T::FingerCancel, FingerPosition(fingerId), 0, fingerId});
    std::erase_if(_fingers, [&](const auto& f) { return f.first == fingerId; });
}

Vector2 ScriptedInput::FingerPosition(int fingerId) const {
    for (const auto& f : _fingers)
        if (f.first == fingerId) return f.second;
    return _pointer;
}

void ScriptedInput::Drain(std::vector<InputEvent>& out) {
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

}  // namespace dusk
