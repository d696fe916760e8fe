#pragma once
// One zombie on the map: a pooled object with an animated body, a health bar, a
// path-finding agent that moves it and a behaviour tree that chooses what it
// does. The enemy manager places it and calls Setup for each new life; towers,
// shots and power-ups damage it through Hit; its attack and the end of its death
// come from animation events (EnemyHelper). A life ends by hiding the object,
// which returns it to the pool.
#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/Characters/EnemyKinds.h"
#include "game/Characters/EnemyLooks.h"
#include "game/Characters/Tasks/TargetPriority.h"
#include "game/Characters/Tasks/WalledTargetCheck.h"
#include "game/Data/EnemyType.h"
#include "game/Data/ZombieGroup.h"

namespace dusk {
class Animator;
class AnimatorController;
class BehaviorTree;
class NavAgent;
}  // namespace dusk

namespace dusk::game {

class Farmer;
class Targetable;
class WorldBar;
struct EnemyData;

class Enemy : public Component {
public:
    // Set on the template.
    /// Body animation controller (parameters Walk, Attack, Death).
    Ref<Animator> animator;
    /// Receives the trigger Hit on every hit (the hit flash); may be none.
    Ref<Animator> hitAnimator;
    /// Where towers aim instead of the origin; may be none.
    Ref<GameObject> shootTarget;
    /// The object the behaviour tree turns to face its way (mirrored by its x scale).
    Ref<GameObject> body;
    EnemyType enemyType = EnemyType::Basic;
    EnemyMovement enemyMovement = EnemyMovement::Ground;
    AttackType attackType = AttackType::Melee;
    /// A farmer hit by this zombie turns into one instead of burning.
    bool canTransformFarmer = true;
    /// The default animation set and the alternatives (the first may be crawling).
    std::shared_ptr<const AnimatorController> originalAnimatorController;
    std::vector<std::shared_ptr<const AnimatorController>> animatorControllers;
    bool canCrawl = true;
    /// Keeps a farmer target that is already turning.
    bool attackingFarmer = false;
    std::vector<EnemyTarget> targetPriorities;
    Ref<GameObject> hpContainer;
    Ref<WorldBar> hpBar;
    Ref<GameObject> flagObject;
    std::vector<SpriteRandomizer> spriteRandomizer;
    Ref<GameObject> frozenEffect;
    std::vector<ParticlesList> particles;

    // Run time.
    /// The current victim; written by the targeting tasks.
    Ref<Targetable> target;
    bool canChaseTarget = false;
    bool chasingTarget = false;
    EnemyBehavior behavior = EnemyBehavior::Attack;
    /// Own speed of this life, before chasing.
    float speed = 0.0f;
    ZombieGroup group = ZombieGroup::None;
    bool frozen = false;
    /// Already chosen as part of a nuke's group.
    bool nuked = false;
    /// The fan pushing this zombie, if any.
    Ref<Component> fanActive;
    /// The pending walled-in check of the last target choice.
    WalledTargetCheck walledCheck;
    /// The translated text on the flag of this life ("" without a flag).
    std::string flagCaption;

    /// A new life from `data` at the current wave; activates the object.
    void Setup(const EnemyData& data, ZombieGroup lookGroup, EnemyBehavior chosenBehavior);
    /// Set up for an explicit wave instead of the save's (tools and tests).
    void Setup(const EnemyData& data, ZombieGroup lookGroup, EnemyBehavior chosenBehavior,
               int wave);

    /// Takes damage (ignored while the object is inactive); kills at 0 or below, once.
    void Hit(float damage, bool critical);
    bool IsAlive() const { return _health > 0.0f; }
    /// Not dead and the damage already fired at it does not cover its health.
    bool IsAliveAfterDamage() const { return !_died && _health - _damageOnWay > 0.0f; }
    /// A tower has fired `damage` at this zombie.
    void AddDamageOnWay(float damage) { _damageOnWay += damage; }
    /// A shot fired at this zombie landed without hitting it: its damage is no longer on its way.
    void ReleaseDamageOnWay(float damage) {
        _damageOnWay = _damageOnWay > damage ? _damageOnWay - damage : 0.0f;
    }
    /// One attack on `target`; called by the attack animation's event.
    virtual void Attack();
    void Die();
    void Freeze();
    void Unfreeze();
    /// Lets the agent move again at `speed`; with `teleport` its path is dropped first.
    void EnableMove(bool teleport);
    /// EnableMove(false) after `seconds` of game time.
    void EnableMoveAfter(float seconds);
    void DisableMove();
    void StartChasingTarget();
    void StopChasingTarget();
    /// Draws this life's speed and hands it to the agent and the tree's "speed".
    void UpdateEnemySpeed();
    void ShowParticles(ParticlesType type);
    void HideParticles(ParticlesType type);
    void HideShowParticles(ParticlesType type);
    void HideAllParticles();
    void RotateParticles(Direction direction);
    void FlipBillBoard(Direction direction);
    void Randomize(ZombieGroup lookGroup);
    void UpdateHealthBar();
    /// Back to the pool.
    void Hide();

    bool Dead() const { return _died; }
    float Health() const { return _health; }
    float MaxHealth() const { return _maxHealth; }
    float AttackDamage() const { return _attackDamage; }
    float Reward() const { return _reward; }
    float DamageOnWay() const { return _damageOnWay; }
    /// Lives begun on this object (each Setup is one): a shot tells its zombie's life from the
    /// next.
    int Lives() const { return _lives; }
    bool Frozen() const { return frozen; }
    bool Crawling() const { return _crawling; }
    int EnemyId() const;
    float AttackRange() const;
    /// Three quarters of the attack range: how near the seek goes.
    float DisanceToTarget() const { return AttackRange() * 0.75f; }
    NavAgent* AI() const { return _agent; }
    BehaviorTree* Tree() const { return _tree; }
    const EnemyData* Data() const { return _enemyData; }
    /// A fan is pushing this zombie now.
    bool IsPushedByFan() const { return static_cast<bool>(fanActive); }
    /// Where its shots start and towers aim: shootTarget, else its own position.
    Vector3 AimPoint() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

    /// The effect of one attack that reached its target.
    virtual void ApplyAttack(Targetable& victim);
    virtual void PlayEnemyDieSound();
    virtual void PlayEnemyAttackSound();
    void PlayClip(const char* clipId) const;

    const EnemyData* _enemyData = nullptr;
    float _attackDamage = 0.0f;
    float _maxHealth = 1.0f;
    float _health = 0.0f;
    float _reward = 0.0f;
    float _damageOnWay = 0.0f;
    bool _died = false;
    int _lives = 0;
    bool _crawling = false;
    int _randomAnimatorController = 0;

private:
    void ChooseAnimationSet(const EnemyData& data);
    /// The body starts the new life at its default state, no attack or death pending.
    void RestartBody();
    GameObject* ParticleObject(ParticlesType type) const;

    NavAgent* _agent = nullptr;
    BehaviorTree* _tree = nullptr;
    const char* _treePath = nullptr;  // the tree file set for the current behaviour
    // Effect objects by type (Walk at 0, then the values 1..4); unnamed types have none.
    std::array<Ref<GameObject>, 5> _particleMap;
    bool _particlesNeedRotation = false;
    // Game time left before an automatic unfreeze or a timed EnableMove; ≤ 0: none.
    float _unfreezeIn = 0.0f;
    float _enableMoveIn = 0.0f;
    // The target last looked at, and the farmer it is (if it is one).
    Targetable* _seenTarget = nullptr;
    Ref<Farmer> _targetFarmer;
};

}  // namespace dusk::game
