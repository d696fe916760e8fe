/*
 * Reuses copies of templates, found by name. Start fills the pool from itemsToPool;
 * GetPooledObject searches it and falls back to AddObject when no copy is free. Nothing records
 * that a copy was handed out: being active in the hierarchy is the only sign of use, so a caller
 * must activate what it gets before asking for that name again, or it may receive the same object
 * twice.
 */
#include "game/Managers/ObjectPoolManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

void ObjectPoolManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void ObjectPoolManager::Start() {
    // Copies made before (by managers that start earlier, such as the loot's bags)
    // stay in the pool.
    for (const ObjectPoolItem& item : itemsToPool)
        for (int i = 0; i < item.amountToPool; ++i) AddObject(item);
}

GameObject& ObjectPoolManager::AddObject(const ObjectPoolItem& item) {
    GameObject& copy = GetWorld().Instantiate(*item.objectToPool, item.parent.Get());
    copy.SetActive(false);
    // The name is the lookup key: GetPooledObject and HasFree compare it, so a renamed copy is no
    // longer found.
    copy.SetName(item.objectToPool->name);
    _pooledObjects.emplace_back(&copy);
    return copy;
}

GameObject* ObjectPoolManager::GetPooledObject(const std::string& name) {
    for (const Ref<GameObject>& ref : _pooledObjects) {
        GameObject* o = ref.Get();
        if (o && !o->ActiveInHierarchy() && o->Name() == name) return o;
    }
    for (const ObjectPoolItem& item : itemsToPool) {
        if (item.objectToPool && item.objectToPool->name == name) return &AddObject(item);
    }
    return nullptr;
}

bool ObjectPoolManager::HasFree(const std::string& name) const {
    for (const Ref<GameObject>& ref : _pooledObjects) {
        const GameObject* o = ref.Get();
        if (o && !o->ActiveInHierarchy() && o->Name() == name) return true;
    }
    return false;
}

void ObjectPoolManager::Discard(GameObject& object) {
    const auto at = std::find_if(_pooledObjects.begin(), _pooledObjects.end(),
                                 [&object](const Ref<GameObject>& r) { return r == &object; });
    if (at == _pooledObjects.end()) return;
    // Removed before it is destroyed, so that no lookup can hand it out during the rest of the
    // frame.
    _pooledObjects.erase(at);
    GetWorld().Destroy(&object);
}

void ObjectPoolManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    size_t inUse = 0;
    for (const auto& ref : _pooledObjects)
        if (ref && ref->ActiveInHierarchy()) ++inUse;
    out["pooled"] = _pooledObjects.size();
    out["inUse"] = inUse;
}

}  // namespace dusk::game
