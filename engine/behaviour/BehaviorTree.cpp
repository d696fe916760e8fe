/*
 * Connects the component's life cycle to a TreeRunner, which does the actual ticking. The active
 * runner sits in _runner, runners for other assets wait in _kept, and all of them are bound to the
 * one blackboard _variables. Build is the single place that swaps the active runner, reached from
 * Awake or from ApplyPendingAsset. Variables have to be declared before a runner is built, because
 * building binds its tasks to them, and replacing a variable forces the runners bound to it to be
 * dropped or cleared.
 */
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
    // Only stored here; the tree is built in Awake.
    _asset = std::move(asset);
}

BehaviorTree::BehaviorTree(std::string assetPath, const Definition& definition)
    : BehaviorTree(definition) {
    _assetPath = std::move(assetPath);
}

BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::Awake() {
    _awake = true;
    // An asset that is already set wins over the path. If loading yields nothing, Build still runs
    // and leaves an empty runner.
    if (!_asset && !_assetPath.empty())
        _asset = BehaviorTreeLibrary::Of(GetWorld()).Load(_assetPath);
    Build();
}

void BehaviorTree::OnEnable() {
    // The pause is checked first, so a paused branch resumes even when startWhenEnabled is false.
    if (_runner->IsPaused()) {
        _runner->Resume();
    } else if (_startWhenEnabled) {
        _runner->Start();
    }
}

void BehaviorTree::OnDisable() {
    if (pauseWhenDisabled && _runner->IsRunning())
        _runner->Pause();
    else
        _runner->Stop();
}

void BehaviorTree::OnDestroy() {
    _runner->Clear();
    _kept.clear();
}

void BehaviorTree::Update() {
    Tick();
}

TaskStatus BehaviorTree::Tick() {
    TaskStatus r = _runner->Tick();
    // A swap requested by a task waits until the runner has returned, because Build may clear or
    // move the runner whose tasks were just executing. The status returned is still that of the
    // old tree.
    if (_hasPendingAsset) ApplyPendingAsset();
    return r;
}

void BehaviorTree::StartTree() {
    _runner->Start();
}
void BehaviorTree::StopTree() {
    _runner->Stop();
}
void BehaviorTree::RestartTree() {
    // Start has no effect on a running tree, so it must be stopped first.
    _runner->Stop();
    _runner->Start();
}

void BehaviorTree::SetAsset(std::shared_ptr<const BehaviorTreeAsset> asset) {
    _pendingAsset = std::move(asset);
    // The flag is separate from the pointer because a null asset is a valid request, meaning no
    // tree. If several are set during one tick, the last one wins.
    _hasPendingAsset = true;
    if (!_runner->IsTicking()) ApplyPendingAsset();
}

bool BehaviorTree::LoadAsset(std::string_view path) {
    auto asset = BehaviorTreeLibrary::Of(GetWorld()).Load(path);
    // The asset is resolved now; Awake has no path left to load.
    _assetPath.clear();
    // A failed load is set as well, so the previous tree gives way to none.
    SetAsset(asset);
    return asset != nullptr;
}

void BehaviorTree::PrepareAsset(std::string_view path) {
    Prepare(BehaviorTreeLibrary::Of(GetWorld()).Load(path));
}

void BehaviorTree::Prepare(std::shared_ptr<const BehaviorTreeAsset> asset) {
    if (!asset || asset->Nodes().empty() || asset == _asset) return;
    for (const auto& kept : _kept)
        if (kept->Asset() == asset.get()) return;
    // Replacing a variable of another type would drop the kept instances and cut the active tree's
    // bindings, so such an asset is left unprepared.
    if (!CanDeclareVariables(*asset)) return;
    DeclareVariables(*asset);
    auto runner = std::make_unique<TreeRunner>();
    runner->SetShortcutRunningPath(_runner->ShortcutRunningPath());
    runner->Build(std::move(asset), *this, GetGameObject(), _variables);
    _kept.push_back(std::move(runner));
}

std::unique_ptr<TreeRunner> BehaviorTree::TakeKept(const BehaviorTreeAsset* asset) {
    for (auto& kept : _kept) {
        if (kept->Asset() != asset) continue;
        std::unique_ptr<TreeRunner> found = std::move(kept);
        // The last entry fills the gap, as order does not matter here. If the match is itself the
        // last entry, it is already empty and is simply popped.
        kept = std::move(_kept.back());
        _kept.pop_back();
        return found;
    }
    return nullptr;
}

void BehaviorTree::ApplyPendingAsset() {
    _hasPendingAsset = false;
    _asset = std::move(_pendingAsset);
    _pendingAsset.reset();
    if (!_awake) return;  // Awake builds it
    Build();
    // With startWhenEnabled false the new tree waits for StartTree, even if the old one was
    // running.
    if (_startWhenEnabled && IsActiveAndEnabled()) _runner->Start();
}

// Going from asset A to B and back to A, the first swap keeps A's runner and builds one for B; the
// second keeps B's and takes A's out again without building. Setting the same asset again clears
// its runner and rebuilds it.
void BehaviorTree::Build() {
    const bool shortcut = _runner->ShortcutRunningPath();
    std::unique_ptr<TreeRunner> previous;
    if (_runner->IsBuilt() && _runner->Asset() != _asset.get()) {
        _runner->Reset();  // stopped now (running tasks get OnEnd), kept below
        previous = std::move(_runner);
    } else {
        _runner->Clear();
    }
    // An instance bound to a variable that is replaced cannot be used again.
    if (_asset && DeclareVariables(*_asset) && previous) previous->Clear();
    std::unique_ptr<TreeRunner> next = _asset ? TakeKept(_asset.get()) : nullptr;
    if (!next) {
        // Reuses an emptied runner where there is one: the active one cleared above, or the
        // previous one if its variables were replaced. Otherwise the previous one must stay intact
        // to be kept, so a new one is made.
        if (_runner) {
            next = std::move(_runner);
        } else if (previous && !previous->IsBuilt()) {
            next = std::move(previous);
        } else {
            next = std::make_unique<TreeRunner>();
        }
        if (_asset) next->Build(_asset, *this, GetGameObject(), _variables);
    }
    if (previous) _kept.push_back(std::move(previous));
    _runner = std::move(next);
    // The setting belongs to the runner, so it has to be carried over to whichever one is now
    // active.
    _runner->SetShortcutRunningPath(shortcut);
}

bool BehaviorTree::CanDeclareVariables(const BehaviorTreeAsset& asset) const {
    for (const TreeVariable& decl : asset.Variables()) {
        // A variable not yet on the blackboard is no conflict; only an existing one of another
        // type is.
        const SharedVariableBase* old = _variables.Find(decl.name);
        if (old && old->ValueType() != decl.type.valueType) return false;
    }
    return true;
}

bool BehaviorTree::DeclareVariables(const BehaviorTreeAsset& asset) {
    // Worked out before the loop, which removes the very mismatches it looks for. Build uses the
    // result to clear the runner it was about to keep.
    const bool replacing = !CanDeclareVariables(asset);
    // Kept instances may be bound to a variable about to be replaced.
    if (replacing) _kept.clear();
    // Values already written (by game code or an earlier tree) carry over when
    // name and type agree; the declared initial value is for new variables.
    for (const TreeVariable& decl : asset.Variables()) {
        const SharedVariableBase* old = _variables.Find(decl.name);
        if (old && old->ValueType() == decl.type.valueType) continue;
        std::unique_ptr<SharedVariableBase> v = decl.type.create();
        // Without a declared value the variable keeps what its type's create() gave it.
        if (!decl.value.is_null()) v->ReadJson(decl.value);
        _variables.Replace(decl.name, std::move(v));
    }
    return replacing;
}

void BehaviorTree::Describe(nlohmann::json& out) const {
    out["asset"] = _asset ? _asset->Name() : std::string();
    out["running"] = IsRunning();
    out["lastStatus"] = TaskStatusName(LastStatus());
    nlohmann::json active = nlohmann::json::array();
    if (const BehaviorTreeAsset* a = _runner->Asset()) {
        // Only nodes with a leaf, the tasks, are listed; active composites and decorators are left
        // out.
        for (size_t i = 0; i < _runner->NodeCount(); ++i)
            if (_runner->IsNodeActive(static_cast<int32_t>(i)) && a->Nodes()[i].leaf >= 0)
                active.push_back(a->Label(static_cast<int32_t>(i)));
    }
    out["runningTasks"] = std::move(active);
    _variables.Describe(out["variables"]);
}

}  // namespace dusk
