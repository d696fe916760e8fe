/*
 * Turns changes of focus, pause and quit into calls on listener components. SetFocus, SetPaused
 * and Quit each compare with the stored state, store the new one, log and then broadcast, so a
 * listener that reads the state during its call sees the new value. Once quitting is set, later
 * focus and pause changes are refused.
 */
#include "engine/app/ApplicationEvents.h"

#include <vector>

#include "engine/app/ApplicationListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"

namespace dusk {

ApplicationEvents* ApplicationEvents::Current() {
    return World::HasCurrent() ? World::Current().GetService<ApplicationEvents>() : nullptr;
}

template <class Call>
void ApplicationEvents::Broadcast(Call call) {
    // Listeners are gathered first: one of them may create, disable or destroy others.
    std::vector<Ref<Component>> targets;
    for (Scene* scene : _world.Scenes().LoadedScenes()) {
        for (GameObject* root : scene->Roots()) {
            std::vector<Component*> found;
            root->GetComponentsInChildren(found);
            for (Component* c : found)
                if (dynamic_cast<ApplicationListener*>(c)) targets.emplace_back(c);
        }
    }
    // An earlier listener may have destroyed or disabled a later one, so each reference is
    // resolved and checked again just before its call. A std::exception is logged and the
    // remaining listeners still hear the event.
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<ApplicationListener*>(c));
        } catch (const std::exception& e) {
            Log::Error("App", "{} on \"{}\" failed: {}", c->TypeName(), c->GetGameObject().Name(),
                       e.what());
        }
    }
}

bool ApplicationEvents::SetFocus(bool hasFocus) {
    if (_focus == hasFocus || _quitting) return false;
    _focus = hasFocus;
    if (!hasFocus)
        if (auto* input = _world.GetService<InputService>()) input->ReleaseAll();
    Log::Debug("App", "focus {}", hasFocus ? "gained" : "lost");
    Broadcast([hasFocus](ApplicationListener& l) { l.OnApplicationFocus(hasFocus); });
    return true;
}

bool ApplicationEvents::SetPaused(bool paused) {
    if (_paused == paused || _quitting) return false;
    _paused = paused;
    Log::Debug("App", "{}", paused ? "paused" : "resumed");
    Broadcast([paused](ApplicationListener& l) { l.OnApplicationPause(paused); });
    return true;
}

void ApplicationEvents::Quit() {
    if (_quitting) return;
    // Set before the broadcast, so a listener that calls Quit again returns at once instead of
    // recursing.
    _quitting = true;
    Log::Info("App", "quitting");
    Broadcast([](ApplicationListener& l) { l.OnApplicationQuit(); });
}

}  // namespace dusk
