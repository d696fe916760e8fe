#pragma once
// A townsperson: wanders the town, walks out beyond its outline to gather gold
// that pays bones, builds what the player places, panics and hides in its home
// hut during a wave, and burns or turns into a zombie when one catches it. Its
// tree (assets/behaviours/farmer.json) chooses what it does; this component
// holds the rules the tasks and the zombies call. Counted by the worker manager.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Characters/FarmerLooks.h"
#include "game/Targetable.h"

namespace dusk {
class Animator;
class BehaviorTree;
class NavAgent;
class PathMover;
}  // namespace dusk

namespace dusk::game {

class Building;
class CoinIndicator;
class Hut;

class Farmer : public Targetable {
public:
    // Set on the template.
    /// Flags Walk, Build, Panic, Reward, Burning; triggers Transform, Death; float RewardType.
    Ref<Animator> animator;
    /// The picture, mirrored to face the walking direction.
    Ref<GameObject> element;
    FarmerLooks looks;
    /// The zombie record and EnemyBehavior value this farmer turns into.
    int enemyId = 0;
    int enemyBehavior = 1;
    /// The gold sack shown while carrying gathered gold.
    Ref<GameObject> rewardGoldObject;
    /// The farmer's own amount label.
    Ref<CoinIndicator> coinIndicator;

    // Run time.
    /// The building this farmer is assigned to build, or none.
    Ref<Building> building;
    /// The hut this farmer shelters in, or none.
    Ref<Hut> homeHut;
    bool transformingToEnemy = false;
    /// On fire (dying).
    bool burning = false;
    /// Carrying gathered gold home.
    bool gatheredGold = false;
    float timeSinceLastGather = 0.0f;
    float timeBeforeNextGather = 0.0f;

    /// Burning or dead.
    bool Died() const override { return burning || _died; }
    float Speed() const { return _speed; }
    bool IsPanicking() const { return _panic; }
    /// Inside a hut (its object hidden).
    bool IsHidingInHut() const { return _isHidingInHut; }
    /// Shown, not building anything and not carrying gold: free for new work.
    bool IsAvailable() const;
    /// A short name of what the farmer is doing, for the console.
    std::string_view StateName() const;

    /// populationSpeed, ×3 with a building, the panic speed in panic, 0 while turning;
    /// into the tree's "speed" and the agent.
    void UpdateWorkerSpeed();
    void ResetGatherTime();
    /// Drops the errand under way as a farmer restored from the save starts: no path,
    /// facing left, the behaviour from its root and a new gather timer.
    void StartAfresh();
    void SetGatheredGold();
    /// Drops the gold carried (nothing is paid) and restarts the timer.
    void InterruptGather();
    void PanicMode();
    void StopPanicMode();
    /// Keeps its home hut, or takes the closest active hut with room (maybe none).
    void FindHomeHut();
    /// Goes into its home hut: hidden until it stops hiding. Ignored while turning or homeless.
    void HideInHut();
    /// Comes out, without a home hut until it looks for one again.
    void StopHiding();
    /// The hut it finished becomes its home.
    void MakeHomeHut();
    void AddBuildTime(float amount);
    /// Its building is Active.
    bool IsBuilt() const;
    void DisablePathfinder();
    void EnablePathfinder();

    /// A zombie's hit: turns it when the zombie turns farmers, else sets it burning for 2 s.
    /// Ignored between waves, once burning or dead, and while turning.
    void Hit(float damage, Enemy* attacker) override;
    void StartTransforming();
    void StartBurning(float time);
    void Burned();
    /// The end of the death animation: the farmer leaves the population and goes.
    void Killed();
    /// The end of the turning animation: a zombie takes the farmer's place in the wave.
    void AfterTransformComplete();
    void AfterGatheredAnimationComplete();
    /// The sack is pocketed: pays the "gold_gathering" value in bones.
    void OnMoneyInPocketComplete();

    NavAgent* AI() const { return _ai; }
    BehaviorTree* Tree() const { return _behaviorTree; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Routine BurnLater(float time);
    void Mirror();
    void Leave();

    NavAgent* _ai = nullptr;
    PathMover* _aiLerp = nullptr;
    BehaviorTree* _behaviorTree = nullptr;
    float _speed = 0.0f;
    bool _isHidingInHut = false;
    bool _panic = false;
    bool _left = false;  // removed from the population (killed or turned)
    RoutineHandle _burn;
};

}  // namespace dusk::game
