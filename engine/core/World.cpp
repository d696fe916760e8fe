/*
 * Owns the game objects and drives both the frame and the life cycle of their components. Step
 * advances the clock, builds due scenes, starts and updates the components in the run list, and
 * destroys what was queued only near its end. Activity changes go through RequestRefresh, which
 * waits for an open Batch, to Refresh and RefreshComponent, which call Awake and move components
 * into or out of the run list. Handlers may change the trees and lists being walked, so the loops
 * go by index, over copies or through Ref.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace dusk {
namespace {
World* gCurrent = nullptr;

// An object goes with any ancestor whose destroy was asked for; only the root of
// the subtree carries the flag until the end of the frame.
bool DestroyPendingInHierarchy(const GameObject& object, bool anyQueued) {
    if (object.IsDestroyPending()) return true;
    // Destroy sets the flag and queues the object together, so an empty queue means no ancestor is
    // waiting and the walk up can be skipped.
    if (!anyQueued) return false;
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        if (o->IsDestroyPending()) return true;
    return false;
}
}  // namespace

World::World() {
    assert(!gCurrent && "only one World may run at a time");
    gCurrent = this;
}

World::~World() {
    // Set first, so that refreshes are ignored from here on and objects made by shutdown handlers
    // are not woken.
    _shuttingDown = true;
    _routines.StopAll();
    // Destroy every scene's roots through the normal path so OnDisable/OnDestroy run.
    for (Scene* s : _scenes.LoadedScenes()) {
        auto roots = s->Roots();
        for (GameObject* root : roots) DestroyNow(*root);
    }
    while (!_objects.empty()) {
        // Objects never attached to a scene (should not happen) still go.
        DestroyNow(*_objects.back());
    }
    // Only after the objects are gone, as DestroyNow reaches into the scene of each root.
    _scenes.Clear();
    _services.clear();
    _serviceIndex.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

World& World::Current() {
    assert(gCurrent && "no World is running");
    return *gCurrent;
}

bool World::HasCurrent() {
    return gCurrent != nullptr;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    // The object's own slot in _objects, which lets DestroyNow remove it without a search. It must
    // be updated whenever the object moves there.
    ref._storageIndex = _objects.size();
    _objects.push_back(std::move(object));
    // Refreshing a tree copies child lists into one scratch list, never longer than
    // every object: sized here, not when a big pooled tree is first switched on.
    if (_refreshChildren.capacity() < _objects.size())
        _refreshChildren.reserve(_objects.capacity());
    ++_objectsCreated;
    if (parent) {
        ref.SetParent(parent, false);
    } else {
        Scene& scene = _scenes.TargetScene();
        ref._scene = &scene;
        scene._roots.push_back(&ref);
    }
    return ref;
}

GameObject& World::Instantiate(const Template& t, GameObject* parent) {
    // Components wake only after the template has built the whole tree. Inside an outer batch they
    // are still asleep when this returns.
    Batch batch(*this);
    GameObject& root = CreateObject(t.name + "(Clone)", parent);
    if (t.build) t.build(root);
    RequestRefresh(root);
    return root;
}

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent) {
    const Template* t = _templates.Find(templateName);
    if (!t) {
        Log::Error("World", "no template named \"{}\"", templateName);
        return nullptr;
    }
    return &Instantiate(*t, parent);
}

void World::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    // Only a mark: the object stays in memory until ProcessDestroys, but the start and update
    // passes skip it and its descendants from now on.
    object->_destroyPending = true;
    _destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    _componentDestroyQueue.emplace_back(component);
}

GameObject* World::FindIn(std::string_view path, bool includeInactive) const {
    // "A/B/C" splits into "A" and "B/C"; a name without a slash leaves the rest empty.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : "";
    // Depth-first over every loaded scene, roots in creation order.
    std::vector<GameObject*> stack;
    for (Scene* s : const_cast<World*>(this)->_scenes.LoadedScenes()) {
        const auto& roots = s->Roots();
        // Pushed in reverse, so that the first root is popped first.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Leaves before the children are pushed, so the whole subtree is skipped.
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (o->Name() == first) {
                // When the rest of the path is missing below this object, the search goes on, as
                // another object may share the first name.
                GameObject* found = rest.empty() ? o : o->FindChild(rest);
                if (found && (includeInactive || found->ActiveInHierarchy())) return found;
            }
            const auto& kids = o->Children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    return FindIn(nameOrPath, false);
}
GameObject* World::FindIncludingInactive(std::string_view nameOrPath) const {
    return FindIn(nameOrPath, true);
}

// ---- life cycle ----

World::Batch::Batch(World& world) : _world(world) {
    ++_world._batchDepth;
}

World::Batch::~Batch() {
    // Only the outermost batch refreshes; inner ones just lower the depth.
    if (--_world._batchDepth > 0) return;
    // Taken out first, because handlers run below may open batches of their own, which fill and
    // flush _batchPending again.
    auto pending = std::move(_world._batchPending);
    _world._batchPending.clear();
    for (auto& ref : pending)
        if (GameObject* o = ref.Get()) _world.Refresh(*o);
}

void World::RequestRefresh(GameObject& object) {
    if (_shuttingDown) return;
    if (_batchDepth > 0) {
        _batchPending.emplace_back(&object);
        return;
    }
    Refresh(object);
}

void World::Refresh(GameObject& object) {
    Ref<GameObject> self(&object);
    // The size is read anew each round, since a handler may add components, and self ends the loop
    // if one frees the object.
    for (size_t i = 0; i < object._components.size() && self; ++i) {
        RefreshComponent(*object._components[i]);
    }
    if (!self || object._children.empty()) return;
    // A copy, as a handler may change the list; read by index, as nested levels
    // append their own slices behind this one.
    const size_t from = _refreshChildren.size();
    _refreshChildren.insert(_refreshChildren.end(), object._children.begin(),
                            object._children.end());
    const size_t to = _refreshChildren.size();
    // Children freed or moved to another parent by a handler are passed over.
    for (size_t i = from; i < to; ++i)
        if (GameObject* c = _refreshChildren[i].Get(); c && c->_parent == &object) Refresh(*c);
    // Cuts the list back to where this level began: if the outer level holds slots 0 to 2, a
    // child's slice starts at 3 and is gone when it returns.
    _refreshChildren.resize(from);
}

void World::RefreshComponent(Component& c) {
    if (c._destroyed || _shuttingDown) return;
    Ref<Component> self(&c);
    GameObject& object = *c._owner;
    bool active = object.ActiveInHierarchy();
    // Awake runs once, when the object is first active, even if the component itself is disabled.
    if (active && !c._awoken) {
        c._awoken = true;
        c.Awake();
        if (!self) return;
        // Read again, as Awake may have switched the object off.
        active = object.ActiveInHierarchy();
    }
    bool shouldRun = active && c._enabled && !object._destroyPending && !c._destroyed;
    if (shouldRun && !c._running) {
        // The flag and the run list are settled before the handler is called, so a refresh it
        // triggers does not enter a second time.
        c._running = true;
        AddToRunList(c);
        c.EnterEnabled();
    } else if (!shouldRun && c._running) {
        c._running = false;
        RemoveFromRunList(c);
        c.LeaveEnabled();
    }
    // Disabling just the component leaves its routines running; an inactive object ends them.
    if (self && !object.ActiveInHierarchy()) c.StopAllRoutines();
}

void World::CountComponent() {
    ++_liveComponents;
    // Leaves headroom for emptied slots, which stay until compaction. With 10 live components, a
    // capacity below 20 is raised to 40.
    if (_runList.capacity() < 2 * _liveComponents) _runList.reserve(4 * _liveComponents);
}

void World::AddToRunList(Component& c) {
    c._runIndex = static_cast<int>(_runList.size());
    _runList.push_back(&c);
}

void World::RemoveFromRunList(Component& c) {
    if (c._runIndex >= 0 && static_cast<size_t>(c._runIndex) < _runList.size() &&
        _runList[c._runIndex] == &c) {
        // Emptied rather than erased, because a pass may be walking the list and an erase would
        // shift later components under its index.
        _runList[c._runIndex] = nullptr;
        _runListHoles = true;
    }
    c._runIndex = -1;
}

void World::CompactRunList() {
    if (!_runListHoles) return;
    size_t out = 0;
    for (Component* c : _runList) {
        if (!c) continue;
        // Order is kept and indices follow: in [A, null, B], B moves from 2 to 1. This must not
        // run during a pass over the list.
        c->_runIndex = static_cast<int>(out);
        _runList[out++] = c;
    }
    _runList.resize(out);
    _runListHoles = false;
}

void World::RunStarts() {
    // The length is fixed up front, so components enabled by a Start wait for the next frame;
    // until then RunUpdates skips them as not started.
    for (size_t i = 0, n = _runList.size(); i < n; ++i) {
        Component* c = _runList[i];
        if (!c || c->_started || DestroyPendingInHierarchy(*c->_owner, !_destroyQueue.empty()))
            continue;
        c->_started = true;
        c->Start();
    }
}

void World::RunUpdates(bool late) {
    for (size_t i = 0, n = _runList.size(); i < n; ++i) {
        Component* c = _runList[i];
        if (!c || !c->_started || DestroyPendingInHierarchy(*c->_owner, !_destroyQueue.empty()))
            continue;
        if (_probe) _probe->Before(*c);
        if (late) {
            c->LateUpdate();
        } else {
            c->Update();
        }
        if (_probe) _probe->After(*c);
    }
}

// ---- destruction ----

void World::ProcessDestroys() {
    // Destroys requested by OnDestroy handlers are handled in the same pass.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Both queues are moved out before use, so handlers can queue more while these are walked;
        // the outer loop picks those up.
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
}

void World::DisableAndDestroyTree(GameObject& object) {
    // Marks every object in the tree, which lets FreeTree recognise one that was added after this
    // pass.
    object._destroyPending = true;
    // By index: a handler may add components to the object it is leaving.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        if (c->_destroyed) continue;
        if (c->_running) {
            c->_running = false;
            RemoveFromRunList(*c);
            c->LeaveEnabled();
        }
        c->StopAllRoutines();
    }
    // A copy, as the handlers called below may change the child list.
    std::vector<GameObject*> children = object._children;
    for (GameObject* child : children) DisableAndDestroyTree(*child);
}

void World::FreeTree(GameObject& object) {
    // A child made by an OnDestroy handler missed the disable pass; it must leave the
    // run list before it is freed.
    if (!object._destroyPending) DisableAndDestroyTree(object);
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component* c = object._components[i].get();
        if (c->_destroyed) continue;
        // Set before OnDestroy, so that a Destroy call from the handler on this same component is
        // ignored. A component that never woke gets no OnDestroy. The memory itself is released
        // later, in DestroyNow.
        c->_destroyed = true;
        --_liveComponents;
        if (c->_awoken) c->OnDestroy();
    }
    std::vector<GameObject*> children = object._children;
    for (GameObject* child : children) FreeTree(*child);
}

void World::DestroyNow(GameObject& object) {
    // First every OnDisable, then every OnDestroy, then the memory, so that
    // handlers can still reach their neighbours in the tree.
    DisableAndDestroyTree(object);
    FreeTree(object);
    if (object._parent) {
        auto& siblings = object._parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object._parent = nullptr;
    } else if (object._scene) {
        auto& roots = object._scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    }
    // Free bottom-up: children leave their storage slot before their parent.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (GameObject* c : o->_children) stack.push_back(c);
    }
    // Parents stand before their descendants in order, so walking it backwards frees children
    // first: A with children B and C is listed A, C, B and freed B, C, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        o->_children.clear();
        size_t index = o->_storageIndex;
        // Held here until the storage and its indices are consistent again; only then does the
        // destructor run.
        std::unique_ptr<GameObject> owned = std::move(_objects[index]);
        if (index != _objects.size() - 1) {
            // The last object fills the gap: freeing slot 2 of 5 moves the object from slot 4 to
            // 2.
            _objects[index] = std::move(_objects.back());
            _objects[index]->_storageIndex = index;
        }
        _objects.pop_back();
        owned.reset();
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c._destroyed) return;
    if (c._running) {
        c._running = false;
        RemoveFromRunList(c);
        c.LeaveEnabled();
    }
    c.StopAllRoutines();
    c._destroyed = true;
    --_liveComponents;
    if (c._awoken) c.OnDestroy();
    auto& list = c._owner->_components;
    // Looked up only now, since the handlers above may have changed the list. The erase frees the
    // component, so c must not be used afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// ---- the frame ----

void World::RunServices(FramePhase phase) {
    // The size is read each round, so a service added during a phase still gets that phase.
    for (size_t i = 0; i < _services.size(); ++i) _services[i]->OnPhase(phase);
}

void World::Step(double realSeconds) {
    // Must come first, as ProcessLoads compares request frames with the new frame count. Scenes
    // built next are then started and updated within this same frame.
    _time.Advance(realSeconds);
    _scenes.ProcessLoads();
    RunServices(FramePhase::Input);
    RunServices(FramePhase::Physics);
    RunStarts();
    RunUpdates(false);
    _routines.ResumeReady();
    RunServices(FramePhase::Animation);
    RunUpdates(true);
    RunServices(FramePhase::Render);
    // Destroys and unloads wait until the passes are over, so no component is freed while the run
    // list is walked. Compaction follows to remove the slots they emptied.
    ProcessDestroys();
    _scenes.ProcessUnloads();
    CompactRunList();
    RunServices(FramePhase::EndOfFrame);
}

}  // namespace dusk
