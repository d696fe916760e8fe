#pragma once
// Implemented by components that react to the UI pointer (Button, game widgets
// such as a draggable power-up slot). A component derives from both Component and
// UiPointerHandler; the event system finds it on the raycast hit or its parents.
#include "engine/core/Vector2.h"

namespace dusk {

class GameObject;

/// Screen pixels, bottom-left origin.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;         ///< where the press began
    Vector2 delta;                 ///< movement since the previous frame
    int fingerId = -1;             ///< -1 for the mouse
    GameObject* target = nullptr;  ///< the object whose handler is called
};

class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Press and release on this same handler.
    virtual void OnPointerClick(const PointerEventData&) {}
    /// Whether this handler wants drags (then the drag calls below reach it).
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace dusk
