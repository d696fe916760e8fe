#pragma once
// The component that runs one behaviour tree for its object: it owns the tree
// instance (task objects, per-node state) and the blackboard, and ticks the tree
// once per frame in its Update.
//
// Life cycle: the instance is built at Awake (or when an asset is set later);
// enabling the component starts the tree from its root, disabling it stops the
// tree (running tasks get OnEnd) unless pauseWhenDisabled, which keeps the
// branch to resume. Variables keep their values across stops and restarts, so a
// pooled character carries what its last life wrote. A missing or broken asset
// leaves an inert tree (logged once when the asset is loaded).
//
// An instance built for an asset is kept when another asset is set, and used again
// (stopped, tasks as they were) when that asset comes back, so a pooled character
// that changes trees between lives builds each tree once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour/BehaviorTreeAsset.h"
#include "engine/behaviour/Blackboard.h"
#include "engine/behaviour/TreeRunner.h"
#include "engine/core/Component.h"

namespace dusk {

class BehaviorTree : public Component {
public:
    /// How a tree component is made, given at creation because the first enable reads it:
    ///
    /// `AddComponent<BehaviorTree>(asset, BehaviorTree::Definition{.startWhenEnabled = false})`.
    struct Definition {
        /// Start the tree whenever the component becomes enabled.
        bool startWhenEnabled = true;
        /// Keep the running branch while disabled instead of stopping it.
        bool pauseWhenDisabled = false;
    };

    BehaviorTree() = default;
    explicit BehaviorTree(const Definition& definition);
    explicit BehaviorTree(std::shared_ptr<const BehaviorTreeAsset> asset);
    BehaviorTree(std::shared_ptr<const BehaviorTreeAsset> asset, const Definition& definition);
    /// The asset is loaded at Awake through the World's BehaviorTreeLibrary.
    explicit BehaviorTree(std::string assetPath);
    BehaviorTree(std::string assetPath, const Definition& definition);
    ~BehaviorTree() override;

    /// Whether each enable starts the tree; fixed at creation (Definition).
    bool StartsWhenEnabled() const { return _startWhenEnabled; }
    /// Keep the running branch while disabled instead of stopping it. Read when the
    /// component is disabled, so it may change at any time before.
    bool pauseWhenDisabled = false;

    /// Replaces the tree (built at once if awake, or the instance kept from when it
    /// was last set; started if enabled). Variables with the same name and type keep
    /// their values. Takes effect after the current tick when called from a task.
    void SetAsset(std::shared_ptr<const BehaviorTreeAsset> asset);
    /// Loads `path` through the library and sets it; false when it cannot be used.
    bool LoadAsset(std::string_view path);
    /// Builds an instance of `asset` ahead and keeps it for when it is set, declaring
    /// its variables; does nothing for none, the current asset, one already kept, or
    /// one declaring a variable that is here with another type.
    void Prepare(std::shared_ptr<const BehaviorTreeAsset> asset);
    /// Prepare with the tree at `path` loaded through the library.
    void PrepareAsset(std::string_view path);
    /// Instances kept for assets other than the current one.
    size_t KeptInstances() const { return _kept.size(); }
    const std::shared_ptr<const BehaviorTreeAsset>& Asset() const { return _asset; }
    /// A usable tree is set; false for none or a broken asset (then the tree does nothing).
    bool IsValid() const { return _asset != nullptr; }

    /// Starts from the root at the next tick (no effect while running).
    void StartTree();
    /// Interrupts the running branch (OnEnd) and stops ticking.
    void StopTree();
    /// Stop, then start from the root.
    void RestartTree();
    bool IsRunning() const { return _runner->IsRunning(); }
    /// The result of the root's last finished run (Inactive before the first).
    TaskStatus LastStatus() const { return _runner->LastStatus(); }

    /// One tick; the root's result (Inactive when not running). Update calls it
    /// every frame; public for benchmarks and hand-driven tests.
    TaskStatus Tick();

    Blackboard& Variables() { return _variables; }
    const Blackboard& Variables() const { return _variables; }
    /// Writes a variable (creating it when the tree does not declare it, so game
    /// code may always write e.g. "speed"); false on a type mismatch.
    template <class T>
    bool SetVariableValue(std::string_view name, T value) {
        return _variables.SetValue(name, std::move(value));
    }
    /// The variable `name` if it holds a T, else nullptr.
    template <class T>
    SharedVariable<T>* GetVariable(std::string_view name) const {
        return _variables.Get<T>(name);
    }

    TreeRunner& Runner() { return *_runner; }
    const TreeRunner& Runner() const { return *_runner; }
    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ApplyPendingAsset();
    /// No variable of `asset` is here with another type.
    bool CanDeclareVariables(const BehaviorTreeAsset& asset) const;
    /// Adds `asset`'s missing variables and replaces those of another type (dropping
    /// the kept instances then); whether any was replaced.
    bool DeclareVariables(const BehaviorTreeAsset& asset);
    /// The kept instance of `asset` taken out of the kept list, or nullptr.
    std::unique_ptr<TreeRunner> TakeKept(const BehaviorTreeAsset* asset);

    std::shared_ptr<const BehaviorTreeAsset> _asset;
    std::shared_ptr<const BehaviorTreeAsset> _pendingAsset;
    bool _hasPendingAsset = false;
    std::string _assetPath;
    Blackboard _variables;
    std::unique_ptr<TreeRunner> _runner = std::make_unique<TreeRunner>();
    // Built instances of other assets, bound to _variables; dropped when a variable
    // they may be bound to is replaced.
    std::vector<std::unique_ptr<TreeRunner>> _kept;
    bool _awake = false;
    bool _startWhenEnabled = true;
};

}  // namespace dusk
