#pragma once
// Implemented by components that want to hear when a trigger shape of their
// object starts or stops overlapping another shape. PhysicsWorld calls every
// component of both objects that implements it; see engine/physics/README.md
// for when in the frame the calls come.

namespace dusk {

class Collider2D;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;

    /// A shape of this object began to overlap `other`; at least one of the two is a trigger.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    /// The overlap ended: they moved apart, or a shape was disabled, deactivated or destroyed.
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
};

}  // namespace dusk
