/*
 * Static forwarding from game code to the pointer state of the current World. Every query looks
 * the service up afresh, so it follows a change of current World, and answers false, zero or a
 * default value when Service() returns null.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"

namespace dusk {

InputService* Input::Service() {
    return World::HasCurrent() ? World::Current().GetService<InputService>() : nullptr;
}

bool Input::GetMouseButton(int button) {
    auto* s = Service();
    return s && s->State().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = Service();
    return s && s->State().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = Service();
    return s && s->State().GetMouseButtonUp(button);
}
Vector2 Input::MousePosition() {
    auto* s = Service();
    return s ? s->State().MousePosition() : Vector2{};
}
Vector2 Input::MouseScrollDelta() {
    auto* s = Service();
    return s ? s->State().MouseScrollDelta() : Vector2{};
}
int Input::TouchCount() {
    auto* s = Service();
    return s ? s->State().TouchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = Service();
    // InputState::GetTouch indexes its list unchecked, so the range is tested here. With two
    // touches, index 2 takes this branch, as does any index without a service.
    if (!s || index < 0 || index >= s->State().TouchCount()) {
        Log::Warning("Input", "GetTouch({}) with {} touches", index,
                     s ? s->State().TouchCount() : 0);
        return Touch{-1, {}, {}, TouchPhase::Ended};
    }
    return s->State().GetTouch(index);
}

}  // namespace dusk
