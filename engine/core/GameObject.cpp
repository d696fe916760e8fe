/*
 * Maintains the links of the object tree and tells the World when activity may have changed. Child
 * and root lists hold plain pointers, so SetParent edits the old list, the new list, _parent and
 * _scene together. Hierarchy activity is not stored but computed by walking up the parents, which
 * is why a changed flag or parent is followed by a refresh request.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace dusk {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _world->RequestRefresh(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // A parentless object given nullptr stops here, so this call does not add an object without a
    // scene to a root list.
    if (parent == _parent) return;
    // IsChildOf counts the object itself, so parenting an object to itself is refused here too.
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the links change; afterwards the same calls would run under the new parent.
    Vector3 worldPos = transform.Position();
    float worldRot = transform.Rotation();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (_scene) {
        auto& roots = _scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        SetSceneRecursive(parent->_scene);
    } else {
        // Taken off its parent, an object stays in its scene: a detached child of the
        // game scene goes with the next reload, one of a persistent object stays.
        Scene& scene = _scene ? *_scene : _world->Scenes().TargetScene();
        scene._roots.push_back(this);
        SetSceneRecursive(&scene);
    }
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
    }
    _world->RequestRefresh(*this);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (GameObject* c : _children) c->SetSceneRecursive(scene);
}

// Matches one segment per pass and takes the first child of that name without backtracking: with
// two children named "a", "a/b" searches only the first. An empty path gives nullptr, while "a/"
// gives "a", because nothing is left after the slash.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : current->_children) {
            if (c->_name == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

int GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->Roots() : _children);
    auto it = std::find(list.begin(), list.end(), this);
    // 0 means either first in the list or not found in it.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetAsLastSibling() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The reference outlives the move below, since moving the unique_ptr leaves the component
    // itself where it is.
    Component& c = *component;
    c._owner = this;
    _components.push_back(std::move(component));
    _world->CountComponent();
    if (_world->_batchDepth > 0) {
        _world->RequestRefresh(*this);
    } else {
        _world->RefreshComponent(c);
    }
}

}  // namespace dusk
