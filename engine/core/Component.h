#pragma once
// A behaviour attached to a game object. Life cycle, called by the World:
//   Awake       once, when the object is first active in the hierarchy
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update
//   Update, LateUpdate   each frame while active and enabled
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, when destroyed (only if Awake ran)
// Deactivating the object stops the component's routines; disabling the
// component alone does not.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace dusk {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The object this component is attached to; valid for the component's whole life.
    GameObject& GetGameObject() const { return *_owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component; refused (empty handle, warning)
    /// while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    /// Calls `hook(true)` each time this component becomes active and enabled (just
    /// before OnEnable; at once if it already is) and `hook(false)` each time it stops
    /// (just after OnDisable), for helpers that live exactly as long as that state.
    void FollowEnabledState(std::function<void(bool)> hook);

    /// The class name without namespaces, for dumps and logs.
    std::string TypeName() const;
    /// Adds this component's inspectable state to `out` (a JSON object). The
    /// console's dumps and the inspector read components through this.
    virtual void Describe(nlohmann::json& out) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;

    void TrackRoutine(const std::shared_ptr<RoutineState>& state);
    void EnterEnabled();  // the hooks, then OnEnable
    void LeaveEnabled();  // OnDisable, then the hooks

    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _running = false;  // in the World's per-frame list, OnEnable has run
    bool _destroyed = false;
    int _runIndex = -1;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<std::function<void(bool)>> _enabledHooks;
};

}  // namespace dusk

// GameObject.h defines Component::GetComponent once both classes are complete.
#include "engine/core/GameObject.h"
