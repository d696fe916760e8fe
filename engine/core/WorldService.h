#pragma once
// A per-World facility (physics, animation, input, rendering) that the World
// calls at its place in the frame and destroys after every object is gone.

namespace dusk {

/// The frame order: Input → Physics → (Update) → (routines) → Animation →
/// (LateUpdate) → Render → EndOfFrame (after deferred destroys).
enum class FramePhase { Input, Physics, Animation, Render, EndOfFrame };

class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void OnPhase(FramePhase) {}
};

}  // namespace dusk
