/*
 * Turns the mouse state of each frame into press, drag, release and click calls on UI handlers. A
 * button press raycasts once and picks two handlers by walking up from the hit graphic, one for
 * the press and one for drags, and both are kept until EndPress. Get() is asked again after
 * callbacks, since a callback may have removed the handler.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace dusk {

UiEventSystem* UiEventSystem::Current() {
    return World::HasCurrent() ? World::Current().GetService<UiEventSystem>() : nullptr;
}

GameObject* UiEventSystem::PressedObject() const {
    Component* c = _press.component.Get();
    return c ? &c->GetGameObject() : nullptr;
}

GameObject* UiEventSystem::DraggedObject() const {
    Component* c = _dragging ? _drag.component.Get() : nullptr;
    return c ? &c->GetGameObject() : nullptr;
}

// Returns the nearest enabled handler at or above `from`. With needDrag, handlers that decline
// drags are passed over, so a Slider that is not interactable leaves the drag to a scroll list
// above it.
UiEventSystem::Handler UiEventSystem::FindHandler(GameObject* from, bool needDrag) {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* h = dynamic_cast<UiPointerHandler*>(c.get());
            if (!h || !c->IsActiveAndEnabled() || (needDrag && !h->HandlesDrag())) continue;
            // A non-interactable canvas group silences the handler without passing the
            // press to the handlers above it.
            if (!CanvasGroup::AllowsInteraction(*o)) return {};
            return {Ref<Component>(c.get()), h};
        }
    }
    return {};
}

void UiEventSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Physics) Process();
}

void UiEventSystem::Process() {
    const InputService* input =
        World::HasCurrent() ? World::Current().GetService<InputService>() : nullptr;
    if (!input) return;
    const InputState& s = input->State();
    const Vector2 pos = s.MousePosition();
    PointerEventData data{pos, _pressPosition, pos - _lastPosition, s.PrimaryFingerId(), nullptr};

    if (s.GetMouseButtonDown(0)) {
        // Cancelling still delivers OnPointerUp and OnEndDrag, but no click.
        if (_press.Get() || _dragging) EndPress(pos, true);  // a press we never saw end
        Graphic* hit = UiRaycaster::Raycast(pos);
        GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;
        _press = FindHandler(hitObject, false);
        // May differ from the press handler: on a button in a list, the button takes the press and
        // the list the drag.
        _drag = FindHandler(hitObject, true);
        _dragging = false;
        _clickable = true;
        _pressPosition = _lastPosition = pos;
        data.pressPosition = pos;
        data.delta = {};
        if (UiPointerHandler* h = _press.Get()) {
            data.target = PressedObject();
            h->OnPointerDown(data);
        }
    }

    bool releasing = s.GetMouseButtonUp(0);
    if (_press.Get() || _drag.Get()) {
        // Measured from the press point, not per frame, so a slow drag also gets past the
        // threshold.
        if (!_dragging && _drag.Get() && Vector2::Distance(pos, _pressPosition) > dragThreshold) {
            _dragging = true;
            // A drag taken by another handler (a list under a button) is not a click.
            if (_drag.component != _press.component) _clickable = false;
            data.target = &_drag.component->GetGameObject();
            _drag.Get()->OnBeginDrag(data);
        }
        // Also runs in the frame the drag begins, so the movement made up to the threshold is
        // applied at once.
        if (_dragging && _drag.Get() && (pos.x != _lastPosition.x || pos.y != _lastPosition.y)) {
            data.target = &_drag.component->GetGameObject();
            _drag.Get()->OnDrag(data);
        }
    }
    // Comes after the drag step, so movement in the release frame reaches OnDrag before OnEndDrag.
    if (releasing) EndPress(pos, false);
    _lastPosition = pos;
}

void UiEventSystem::EndPress(Vector2 position, bool canceled) {
    PointerEventData data{position, _pressPosition, position - _lastPosition, -1, nullptr};
    // The state is copied and cleared before any callback runs, so handlers already find no press
    // or drag in progress.
    Handler press = _press, drag = _drag;
    bool dragging = _dragging, clickable = _clickable && !canceled;
    _press = {};
    _drag = {};
    _dragging = false;
    if (UiPointerHandler* h = press.Get()) {
        data.target = &press.component->GetGameObject();
        h->OnPointerUp(data);
        if (clickable && press.Get()) {
            // Cast again after OnPointerUp: the click counts only if the release is over the same
            // handler, so sliding off a button before letting go cancels it.
            Graphic* hit = UiRaycaster::Raycast(position);
            Handler now = FindHandler(hit ? &hit->GetGameObject() : nullptr, false);
            if (now.Get() && now.component == press.component) press.Get()->OnPointerClick(data);
        }
    }
    if (dragging)
        if (UiPointerHandler* h = drag.Get()) {
            data.target = &drag.component->GetGameObject();
            h->OnEndDrag(data);
        }
}

// Sends down, up and click without a raycast, so an object covered by another can still be
// clicked. The result tells whether a handler was found, not whether it reacted.
bool UiEventSystem::Click(GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    Handler h = FindHandler(&object, false);
    if (!h.Get()) return false;
    Vector2 at;
    if (auto* rt = object.GetComponent<RectTransform>()) at = rt->ScreenRect().Center();
    PointerEventData data{at, at, {}, -1, &h.component->GetGameObject()};
    h.Get()->OnPointerDown(data);
    if (h.Get()) h.Get()->OnPointerUp(data);
    if (h.Get()) h.Get()->OnPointerClick(data);
    return true;
}

}  // namespace dusk
