#pragma once
// The pointer state of one frame, built from that frame's events. Pure logic (no
// SDL, no World), so its rules are tested directly:
//  - Down/Up flags hold for the frame in which the press/release happened; a press
//    and release inside one frame set both, and the button also counts as held in
//    that frame, so nothing that polls "held" misses a quick tap.
//  - A finger that begins and ends inside one frame reports Began in that frame and
//    Ended in the next: each touch has one phase per frame.
//  - The first finger down (while no other is) drives mouse button 0 and the mouse
//    position, like the mouse; further fingers only appear as touches. The mouse
//    never creates touches.
#include <array>
#include <span>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace dusk {

class InputState {
public:
    static constexpr int kButtonCount = 3;

    /// Starts a new frame: clears edges and wheel, drops touches that ended, releases
    /// everything held when `releaseAll` (see ReleaseAll), then applies `events` in order.
    void BeginFrame(std::span<const InputEvent> events, bool releaseAll = false);

    /// Held at the end of the frame, or pressed during it.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const { return _mousePosition; }
    /// Wheel steps this frame (y > 0 = zoom in).
    Vector2 MouseScrollDelta() const { return _wheel; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    /// Touches in the order their fingers went down. `index` must be < TouchCount().
    const Touch& GetTouch(int index) const { return _touches[index].touch; }
    /// The finger acting as mouse button 0, or -1.
    int PrimaryFingerId() const { return _primaryFinger; }
    /// Ends everything held (focus lost) in the current frame: held buttons report Up,
    /// fingers Canceled.
    void ReleaseAll();

private:
    struct TouchSlot {
        Touch touch;
        Vector2 previous;
        bool endNextFrame = false;
        bool cancelNextFrame = false;
    };
    TouchSlot* FindTouch(int fingerId);
    void Press(int button, Vector2 position);
    void Release(int button, Vector2 position);
    void Apply(const InputEvent& e);

    std::array<bool, kButtonCount> _held{};
    std::array<bool, kButtonCount> _down{};
    std::array<bool, kButtonCount> _up{};
    Vector2 _mousePosition;
    Vector2 _wheel;
    std::vector<TouchSlot> _touches;
    int _primaryFinger = -1;
};

}  // namespace dusk
