#pragma once
// Routes the primary pointer (mouse button 0 / first finger) to UI handlers once per
// frame. On press, the topmost raycast hit is found and the first UiPointerHandler
// up from it (an active, enabled component on the hit object or a parent, under
// interactable canvas groups) gets OnPointerDown. On release it gets OnPointerUp,
// and OnPointerClick when the release hits the same handler. Moving more than
// dragThreshold pixels while pressed starts a drag on the first handler up from
// the hit that HandlesDrag(); a drag by another handler cancels the click.
//
// Runs in the Physics phase, i.e. after every Input-phase service has built the
// frame's pointer state, whatever order the services were added in.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/WorldService.h"
#include "engine/ui/UiPointerHandler.h"

namespace dusk {

class Component;
class GameObject;

class UiEventSystem : public WorldService {
public:
    /// Pixels the pointer must travel while pressed before a drag begins.
    float dragThreshold = 10.0f;

    /// The running World's event system, or nullptr.
    static UiEventSystem* Current();
    /// The object whose handler holds the current press, or nullptr.
    GameObject* PressedObject() const;
    /// The object being dragged, or nullptr.
    GameObject* DraggedObject() const;
    /// Presses and releases on `object` as a tap on it would (console, tests), whether
    /// or not something covers it; false when it has no active handler or its canvas
    /// group forbids interaction.
    static bool Click(GameObject& object);

    void OnPhase(FramePhase phase) override;
    /// Routes this frame's pointer now.
    void Process();

private:
    struct Handler {
        Ref<Component> component;
        UiPointerHandler* handler = nullptr;
        UiPointerHandler* Get() const { return component ? handler : nullptr; }
    };
    static Handler FindHandler(GameObject* from, bool needDrag);
    void EndPress(Vector2 position, bool canceled);

    Handler _press;
    Handler _drag;
    bool _dragging = false;
    bool _clickable = true;
    Vector2 _pressPosition;
    Vector2 _lastPosition;
};

}  // namespace dusk
