#include "engine/behaviour/BehaviorTree.h"

#include <nlohmann/json.hpp>

#include "engine/behaviour/BehaviorTreeLibrary.h"
#include "engine/core/World.h"

namespace dusk {

BehaviorTree::BehaviorTree(const Definition& definition)
    : pauseWhenDisabled(definition.pauseWhenDisabled),
      _startWhenEnabled(definition.startWhenEnabled) {}

BehaviorTree::BehaviorTree(std::shared_ptr<const BehaviorTreeAsset> asset)
    : BehaviorTree(std::move(asset), Definition{}) {}

BehaviorTree::BehaviorTree(std::string assetPath)
    : BehaviorTree(std::move(assetPath), Definition{}) {}

BehaviorTree::BehaviorTree(std::shared_ptr<const BehaviorTreeAsset> asset,
                           const Definition& definition)
    : BehaviorTree(definition) {
    _asset = std::move(asset);
}

BehaviorTree::BehaviorTree(std::string assetPath, const Definition& definition)
    : BehaviorTree(definition) {
    _assetPath = std::move(assetPath);
}

BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::Awake() {
    _awake = true;
    if (!_asset && !_assetPath.empty())
        _asset = BehaviorTreeLibrary::Of(GetWorld()).Load(_assetPath);
    Build();
}

void BehaviorTree::OnEnable() {
    if (_runner.IsPaused()) {
        _runner.Resume();
    } else if (_startWhenEnabled) {
        _runner.Start();
    }
}

void BehaviorTree::OnDisable() {
    if (pauseWhenDisabled && _runner.IsRunning())
        _runner.Pause();
    else
        _runner.Stop();
}

void BehaviorTree::OnDestroy() {
    _runner.Clear();
}

void BehaviorTree::Update() {
    Tick();
}

TaskStatus BehaviorTree::Tick() {
    TaskStatus r = _runner.Tick();
    if (_hasPendingAsset) ApplyPendingAsset();
    return r;
}

void BehaviorTree::StartTree() {
    _runner.Start();
}
void BehaviorTree::StopTree() {
    _runner.Stop();
}
void BehaviorTree::RestartTree() {
    _runner.Stop();
    _runner.Start();
}

void BehaviorTree::SetAsset(std::shared_ptr<const BehaviorTreeAsset> asset) {
    _pendingAsset = std::move(asset);
    _hasPendingAsset = true;
    if (!_runner.IsTicking()) ApplyPendingAsset();
}

bool BehaviorTree::LoadAsset(const std::string& path) {
    auto asset = BehaviorTreeLibrary::Of(GetWorld()).Load(path);
    _assetPath = path;
    SetAsset(asset);
    return asset != nullptr;
}

void BehaviorTree::ApplyPendingAsset() {
    _hasPendingAsset = false;
    _asset = std::move(_pendingAsset);
    _pendingAsset.reset();
    if (!_awake) return;  // Awake builds it
    Build();
    if (_startWhenEnabled && IsActiveAndEnabled()) _runner.Start();
}

void BehaviorTree::Build() {
    _runner.Clear();
    if (!_asset) return;
    // Values already written (by game code or an earlier tree) carry over when
    // name and type agree; the declared initial value is for new variables.
    for (const TreeVariable& decl : _asset->Variables()) {
        SharedVariableBase* old = _variables.Find(decl.name);
        if (old && old->ValueType() == decl.type.valueType) continue;
        std::unique_ptr<SharedVariableBase> v = decl.type.create();
        if (!decl.value.is_null()) v->ReadJson(decl.value);
        _variables.Replace(decl.name, std::move(v));
    }
    _runner.Build(_asset, *this, GetGameObject(), _variables);
}

void BehaviorTree::Describe(nlohmann::json& out) const {
    out["asset"] = _asset ? _asset->Name() : std::string();
    out["running"] = IsRunning();
    out["lastStatus"] = TaskStatusName(LastStatus());
    nlohmann::json active = nlohmann::json::array();
    if (const BehaviorTreeAsset* a = _runner.Asset()) {
        for (size_t i = 0; i < _runner.NodeCount(); ++i)
            if (_runner.IsNodeActive(static_cast<int32_t>(i)) && a->Nodes()[i].leaf >= 0)
                active.push_back(a->Label(static_cast<int32_t>(i)));
    }
    out["runningTasks"] = std::move(active);
    _variables.Describe(out["variables"]);
}

}  // namespace dusk
