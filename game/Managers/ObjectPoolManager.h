#pragma once
// A pool of pre-made objects that are reused instead of created and destroyed.
// Callers place and activate what they get and return it by deactivating it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRegistry.h"

namespace dusk::game {

struct ObjectPoolItem {
    const Template* objectToPool = nullptr;
    Ref<GameObject> parent;  ///< where copies are placed; none = scene root
    int amountToPool = 0;    ///< copies made at start
};

class ObjectPoolManager : public Component {
public:
    static inline Ref<ObjectPoolManager> Instance;

    std::vector<ObjectPoolItem> itemsToPool;

    /// The first inactive pooled object of that name, in creation order; the pool
    /// grows by one copy when all are in use. Returned inactive; none for an
    /// unknown name.
    GameObject* GetPooledObject(const std::string& name);
    /// Makes one inactive copy of the item's template, named like the template.
    GameObject& AddObject(const ObjectPoolItem& item);
    /// Whether an inactive copy of that name is there to be handed out.
    bool HasFree(const std::string& name) const;
    /// Takes a pooled object out of the pool and destroys it at the end of the frame;
    /// nothing for an object the pool does not hold.
    void Discard(GameObject& object);
    size_t PooledCount() const { return _pooledObjects.size(); }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<Ref<GameObject>> _pooledObjects;
};

}  // namespace dusk::game
