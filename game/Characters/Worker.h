#pragma once
// A worker of the town: pushes a barrow to the loot bags that dead zombies
// leave, loots them into it, empties it at a hut's drop point into the wallet
// and shelters in a hut during a wave. Placed in the scene, not spawned or saved
// by the worker manager; its tree is assets/behaviours/worker.json.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Animator;
class BehaviorTree;
class NavAgent;
class PathMover;
}  // namespace dusk

namespace dusk::game {

class Building;
class Hut;
class LootBag;

class Worker : public Component {
public:
    /// Flags Wheel, Dump, Loot, Special, Enter.
    Ref<Animator> animator;
    /// A building the worker is busy with; none unless the template sets one.
    Ref<Building> building;
    /// The hut the worker shelters in.
    Ref<Hut> homeHut;
    /// The barrow's fill marker.
    Ref<GameObject> boneContent;
    /// The bag it claimed and is going to loot.
    Ref<LootBag> lootBag;

    float Speed() const { return _speed; }
    float LootCapacity() const { return _lootCapacity; }
    float LootBones() const { return _lootBones; }
    float LootBolts() const { return _lootBolts; }
    bool IsHidingInHut() const { return _isHidingInHut; }
    /// It has a building in state Building.
    bool HasUnfinishedBuilding() const;
    /// A short name of what the worker is doing, for the console.
    std::string_view StateName() const;

    /// start + step × level of "worker_speed"; into the tree's "speed" and the agent.
    void UpdateWorkerSpeed();
    /// start + step × level of "worker_capacity".
    void UpdateWorkerCapacity();
    /// The fill marker's local y: -0.4 empty, 1.0 full.
    void SetBoneContent();
    void DisablePathfinder();
    void EnablePathfinder();
    void HideInHut();
    void StopHiding();

    /// Adds bones up to the capacity (the quest counts the full amount).
    void AddLootBones(float amount);
    void AddLootBolts(float amount);
    bool HasLootCapacity() const { return _lootBones < _lootCapacity; }
    bool HasLoot() const { return _lootBones > 0.0f || _lootBolts > 0.0f; }
    /// Empties the barrow into the wallet with a label and a sound.
    void DropLoot();

    NavAgent* AI() const { return _ai; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    NavAgent* _ai = nullptr;
    PathMover* _aiLerp = nullptr;
    BehaviorTree* _behaviorTree = nullptr;
    float _speed = 1.0f;
    float _lootCapacity = 100.0f;
    float _lootBolts = 0.0f;
    float _lootBones = 0.0f;
    bool _isHidingInHut = false;
};

}  // namespace dusk::game
