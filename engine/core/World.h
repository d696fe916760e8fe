#pragma once
// The World runs one game: it owns every game object, the scenes, the clock,
// the routines, the templates and the services, and advances them one frame at
// a time in this order:
//   scene loads → Input → Physics → Start/Update → routines → Animation →
//   LateUpdate → Render → deferred destroys and scene unloads → EndOfFrame
// One World is current at a time; game code reaches it through World::Current().
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateProbe.h"
#include "engine/core/WorldService.h"

namespace dusk {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The World that is running; asserts that one exists.
    static World& Current();
    static bool HasCurrent();

    TimeState& GetTime() { return _time; }
    const TimeState& GetTime() const { return _time; }
    SceneManager& Scenes() { return _scenes; }
    TemplateRegistry& Templates() { return _templates; }
    RoutineScheduler& Routines() { return _routines; }

    /// A new active object, a root of the target scene or a child of `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Runs the template on a new object named "<template>(Clone)".
    GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);
    /// By template name; nullptr (and a log line) when there is no such template.
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    /// Destroys the object and its subtree at the end of the frame.
    void Destroy(GameObject* object);
    /// Destroys one component at the end of the frame.
    void Destroy(Component* component);

    /// The first object active in the hierarchy with that name, or a path "a/b".
    GameObject* Find(std::string_view nameOrPath) const;
    /// Like Find, including inactive objects.
    GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
    /// The first component of type T on an active object (or any, with includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : _scenes.LoadedScenes())
            for (GameObject* root : s->Roots())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    size_t ObjectCount() const { return _objects.size(); }
    /// Objects created since the World began, freed ones included (a warm frame adds none).
    size_t ObjectsCreated() const { return _objectsCreated; }

    /// Told about every Update and LateUpdate call from now on; none detaches. Not owned.
    void SetUpdateProbe(UpdateProbe* probe) { _probe = probe; }

    /// Runs one frame that took `realSeconds` of real time.
    void Step(double realSeconds);

    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        _serviceIndex[std::type_index(typeid(T))] = s.get();
        _services.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetService() const {
        auto it = _serviceIndex.find(std::type_index(typeid(T)));
        return it == _serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// While a batch is open, Awake/OnEnable of new or activated objects wait
    /// until it closes, so a template's components all exist before any wakes.
    class Batch {
    public:
        explicit Batch(World& world);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& _world;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void RequestRefresh(GameObject& object);
    void Refresh(GameObject& object);
    void RefreshComponent(Component& c);
    void AddToRunList(Component& c);
    void CountComponent();
    void RemoveFromRunList(Component& c);
    void CompactRunList();
    void RunStarts();
    void RunUpdates(bool late);
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void DisableAndDestroyTree(GameObject& object);
    void FreeTree(GameObject& object);
    void RunServices(FramePhase phase);
    GameObject* FindIn(std::string_view path, bool includeInactive) const;

    TimeState _time;
    RoutineScheduler _routines{_time};
    TemplateRegistry _templates;
    std::vector<std::unique_ptr<GameObject>> _objects;
    SceneManager _scenes{*this};
    std::vector<Component*> _runList;
    bool _runListHoles = false;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    int _batchDepth = 0;
    std::vector<Ref<GameObject>> _batchPending;
    // The children being refreshed, one slice per level of Refresh; kept between
    // frames so that showing and hiding objects allocates nothing once warm.
    std::vector<Ref<GameObject>> _refreshChildren;
    std::vector<std::unique_ptr<WorldService>> _services;
    std::unordered_map<std::type_index, WorldService*> _serviceIndex;
    bool _shuttingDown = false;
    size_t _objectsCreated = 0;
    // Components alive, so the run list is sized at creation and switching pooled
    // objects on and off never grows it (a hole per switch until the list compacts).
    size_t _liveComponents = 0;
    UpdateProbe* _probe = nullptr;
};

}  // namespace dusk
