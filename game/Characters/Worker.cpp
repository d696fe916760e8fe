/*
 * Holds what a worker carries and whether it shelters, and passes upgrade changes on to its
 * movement. Awake finds the components and subscribes to the upgrades; Start then joins the worker
 * manager and reads the first values. Loot builds up through the AddLoot methods until DropLoot
 * pays it out and zeroes it. The barrow's marker is separate from the amounts: it moves only when
 * SetBoneContent is called.
 */
#include "game/Characters/Worker.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/PathMover.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/WorkerManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/LootManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

namespace {
constexpr float kDefaultSpeed = 1.0f;
constexpr float kDefaultCapacity = 100.0f;
}  // namespace

void Worker::Awake() {
    _ai = GetComponent<NavAgent>();
    _aiLerp = GetComponent<PathMover>();
    _behaviorTree = GetComponent<BehaviorTree>();
    Listen(*this, Events::UpgradeLevel("worker_speed"), &Worker::UpdateWorkerSpeed);
    Listen(*this, Events::UpgradeLevel("worker_capacity"), &Worker::UpdateWorkerCapacity);
    if (_behaviorTree) {
        _behaviorTree->SetVariableValue("worker", Ref<Worker>(this));
        _behaviorTree->SetVariableValue("animator", animator);
    }
}

void Worker::Start() {
    // At Start, not Awake: a worker made with the scene may wake before the manager.
    if (WorkerManager* manager = WorkerManager::Instance.Get()) manager->AddWorker(*this);
    // The listeners from Awake run only when an upgrade event fires, so the starting values are
    // read here. Capacity must come before the marker, whose height is a share of it.
    UpdateWorkerSpeed();
    UpdateWorkerCapacity();
    SetBoneContent();
}

void Worker::OnDestroy() {
    if (WorkerManager* manager = WorkerManager::Instance.Get()) manager->RemoveWorker(*this);
}

bool Worker::HasUnfinishedBuilding() const {
    return building && building->State() == BuildingState::Building;
}

// The first match wins, so the order is a priority: during a wave a worker with a claimed bag
// reports "sheltering", and one with both a bag and a load reports "looting".
std::string_view Worker::StateName() const {
    if (_isHidingInHut) return "hiding";
    if (IsWaveActive()) return "sheltering";
    if (lootBag) return "looting";
    if (HasLoot()) return "unloading";
    return "idle";
}

void Worker::UpdateWorkerSpeed() {
    _speed = UpgradeValue("worker_speed", kDefaultSpeed);
    // The tree and the agent hold their own copies of the speed, so both are written whenever it
    // changes.
    if (_behaviorTree) _behaviorTree->SetVariableValue("speed", _speed);
    if (_ai) _ai->maxSpeed = _speed;
}

void Worker::UpdateWorkerCapacity() {
    _lootCapacity = UpgradeValue("worker_capacity", kDefaultCapacity);
}

void Worker::SetBoneContent() {
    if (!boneContent) return;
    // A barrow of no capacity shows as full rather than dividing by zero.
    const float fill = _lootCapacity > 0.0f ? _lootBones / _lootCapacity : 1.0f;
    Vector3 p = boneContent->transform.LocalPosition();
    // With 25 bones in a barrow of 100, fill is 0.25 and y is 0.25 × 1.4 - 0.4 = -0.05.
    p.y = fill * 1.4f - 0.4f;
    boneContent->transform.SetLocalPosition(p);
}

void Worker::DisablePathfinder() {
    if (_aiLerp) _aiLerp->SetEnabled(false);
}

void Worker::EnablePathfinder() {
    if (_aiLerp) _aiLerp->SetEnabled(true);
}

void Worker::HideInHut() {
    _isHidingInHut = true;
    GetGameObject().SetActive(false);
}

void Worker::StopHiding() {
    _isHidingInHut = false;
    // HideInHut leaves the path mover as it was, but coming out turns it on even if
    // DisablePathfinder had switched it off.
    EnablePathfinder();
    GetGameObject().SetActive(true);
}

void Worker::AddLootBones(float amount) {
    // With 90 bones aboard and a capacity of 100, adding 30 leaves 100; the quest below still
    // advances by 30. Bolts have no such cap.
    _lootBones = std::min(_lootBones + amount, _lootCapacity);
    if (QuestManager* quests = QuestManager::Instance.Get())
        quests->IncreaseQuestProgress("looting_bonus", amount);
}

void Worker::AddLootBolts(float amount) {
    _lootBolts += amount;
}

void Worker::DropLoot() {
    // The label shows the bones being delivered, so it must be set up before the amounts are
    // zeroed below.
    if (LootManager* loot = LootManager::Instance.Get())
        loot->SetupCoinIndicator(GetTransform().Position(), _lootBones);
    if (WalletManager* wallet = WalletManager::Instance.Get()) {
        if (_lootBones > 0.0f) wallet->AddBones(_lootBones);
        if (_lootBolts > 0.0f) wallet->AddBolts(_lootBolts);
    }
    // Zeroed after the payout, so a second call cannot pay the same load again.
    _lootBones = 0.0f;
    _lootBolts = 0.0f;
    if (LootManager* loot = LootManager::Instance.Get()) loot->PlaySound("worker-store-gold");
}

void Worker::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["state"] = std::string(StateName());
    out["speed"] = _speed;
    out["lootCapacity"] = _lootCapacity;
    out["lootBones"] = _lootBones;
    out["lootBolts"] = _lootBolts;
    out["hidingInHut"] = _isHidingInHut;
}

}  // namespace dusk::game
