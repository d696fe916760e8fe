/*
 * Folds one frame's events into button flags and touch slots. BeginFrame first ages what the last
 * frame left, then carries out a requested release, then applies the events in order, and last
 * works out how far each finger moved. Mouse buttons, the primary finger and ReleaseAll share
 * Press and Release, which keep held, down and up flags consistent. A touch that ends stays listed
 * for the frame that reports it and is erased at the start of the next.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace dusk {

namespace {
bool ValidButton(int button) {
    return button >= 0 && button < InputState::kButtonCount;
}
}  // namespace

void InputState::BeginFrame(std::span<const InputEvent> events, bool releaseAll) {
    _down.fill(false);
    _up.fill(false);
    _wheel = {};
    std::erase_if(_touches, [](const TouchSlot& s) {
        return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
    });
    for (TouchSlot& s : _touches) {
        // The delta is measured from here once all events are in, so several moves in a frame add
        // up: 10 to 14 to 19 gives 9.
        s.previous = s.touch.position;
        s.touch.deltaPosition = {};
        // A finger that went up in the frame it touched down ends now, one frame late.
        if (s.endNextFrame || s.cancelNextFrame) {
            s.touch.phase = s.cancelNextFrame ? TouchPhase::Canceled : TouchPhase::Ended;
            s.endNextFrame = s.cancelNextFrame = false;
        } else {
            s.touch.phase = TouchPhase::Stationary;
        }
    }
    // Must come before the events, so that a press arriving in this frame survives the release.
    if (releaseAll) ReleaseAll();
    for (const InputEvent& e : events) Apply(e);
    // A touch that began in this frame keeps a zero delta even if it also moved; the next frame
    // measures from where it now stands.
    for (TouchSlot& s : _touches)
        if (s.touch.phase != TouchPhase::Began)
            s.touch.deltaPosition = s.touch.position - s.previous;
}

bool InputState::GetMouseButton(int button) const {
    return ValidButton(button) && (_held[button] || _down[button]);
}
bool InputState::GetMouseButtonDown(int button) const {
    return ValidButton(button) && _down[button];
}
bool InputState::GetMouseButtonUp(int button) const {
    return ValidButton(button) && _up[button];
}

void InputState::ReleaseAll() {
    // Passing the current position keeps the pointer where it is. Buttons that are not held report
    // no Up.
    for (int b = 0; b < kButtonCount; ++b) Release(b, _mousePosition);
    for (TouchSlot& s : _touches) {
        if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) continue;
        // Only a direct call after the events meets a Began touch, since BeginFrame has already
        // aged the phases.
        if (s.touch.phase == TouchPhase::Began)
            s.cancelNextFrame = true;
        else
            s.touch.phase = TouchPhase::Canceled;
    }
    _primaryFinger = -1;
}

InputState::TouchSlot* InputState::FindTouch(int fingerId) {
    // A slot that is already ending does not match, so a finger id reused within the frame gets a
    // new slot and the old one still reports its end.
    for (TouchSlot& s : _touches)
        if (s.touch.fingerId == fingerId && s.touch.phase != TouchPhase::Ended &&
            s.touch.phase != TouchPhase::Canceled && !s.endNextFrame && !s.cancelNextFrame)
            return &s;
    return nullptr;
}

void InputState::Press(int button, Vector2 position) {
    _mousePosition = position;
    if (!ValidButton(button) || _held[button]) return;
    _held[button] = true;
    _down[button] = true;
}

void InputState::Release(int button, Vector2 position) {
    _mousePosition = position;
    // A release without a press gives no Up, so the real button-up that follows a ReleaseAll goes
    // unnoticed.
    if (!ValidButton(button) || !_held[button]) return;
    _held[button] = false;
    _up[button] = true;
}

void InputState::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseDown:
            Press(e.button, e.position);
            break;
        case T::MouseUp:
            Release(e.button, e.position);
            break;
        case T::MouseMove:
            _mousePosition = e.position;
            break;
        case T::Wheel:
            _wheel += e.wheel;
            break;
        case T::FingerDown: {
            if (FindTouch(e.fingerId)) break;  // a repeated down: keep the finger we have
            bool first = std::none_of(_touches.begin(), _touches.end(), [](const TouchSlot& s) {
                return s.touch.phase != TouchPhase::Ended &&
                       s.touch.phase != TouchPhase::Canceled && !s.endNextFrame &&
                       !s.cancelNextFrame;
            });
            TouchSlot slot;
            slot.touch = {e.fingerId, e.position, {}, TouchPhase::Began};
            slot.previous = e.position;
            _touches.push_back(slot);
            // If the primary finger lifts while another stays down, no finger takes over button 0
            // until all are up and a new one lands.
            if (first && _primaryFinger < 0) {
                _primaryFinger = e.fingerId;
                Press(0, e.position);
            }
            break;
        }
        case T::FingerMove: {
            TouchSlot* s = FindTouch(e.fingerId);
            if (!s) break;
            s->touch.position = e.position;
            if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
            if (e.fingerId == _primaryFinger) _mousePosition = e.position;
            break;
        }
        case T::FingerUp:
        case T::FingerCancel: {
            TouchSlot* s = FindTouch(e.fingerId);
            if (!s) break;
            bool cancel = e.type == T::FingerCancel;
            s->touch.position = e.position;
            if (s->touch.phase == TouchPhase::Began)
                (cancel ? s->cancelNextFrame : s->endNextFrame) = true;
            else
                s->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            // The button is released at once even when the touch's end has to wait: a tap inside
            // one frame gives Down and Up now and Ended in the next.
            if (e.fingerId == _primaryFinger) {
                _primaryFinger = -1;
                Release(0, e.position);
            }
            break;
        }
    }
}

}  // namespace dusk
