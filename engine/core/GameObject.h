#pragma once
// A node of a scene: name, active flag, parent and children, transform, tag,
// layer and components. Created and destroyed through the World, which owns it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace dusk {

class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    Transform transform{*this};
    std::string tag = "Untagged";
    int layer = 0;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    /// Itself and every ancestor active.
    bool ActiveInHierarchy() const;
    /// Activating runs Awake/OnEnable in the subtree; deactivating runs OnDisable
    /// and stops the subtree's routines.
    void SetActive(bool active);
    /// Destroy has been requested; the object goes at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    GameObject* Parent() const { return _parent; }
    /// Re-parents (nullptr = root of its scene); keeps the world position by default.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const { return _children; }
    /// A descendant by relative path "a/b/c"; nullptr when missing. Inactive ones count.
    GameObject* FindChild(std::string_view path) const;
    int SiblingIndex() const;
    /// Moves this object to the end of its parent's children (drawn last in UI).
    void SetAsLastSibling();
    /// Whether `ancestor` is this object or one of its ancestors.
    bool IsChildOf(const GameObject& ancestor) const;

    World& GetWorld() const { return *_world; }
    Scene* GetScene() const { return _scene; }

    /// Constructs a component of type T on this object (Awake/OnEnable run now
    /// if the object is active, unless the World is building a batch).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// The first component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        return out;
    }
    /// Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
        for (GameObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    /// This object first, then up the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);

    World* _world;
    std::string _name;
    bool _activeSelf = true;
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    size_t _storageIndex = 0;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace dusk

namespace dusk {
template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
}  // namespace dusk
