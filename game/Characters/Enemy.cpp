/*
 * Runs a pooled zombie through repeated lives. Setup scales its numbers for the wave, clears what
 * the last life left, picks look and behaviour tree and activates the object; Update counts down
 * timers and watches the target; Hit takes health and leads to Die, which stops movement and tree,
 * pays out and leaves the death clip to end the life. The tree and the NavAgent hold copies of
 * speed, so a change has to be passed on to them. _lives tells shots one life from the next, and
 * _died blocks movement, attacks and freezing until the next Setup.
 */
#include "game/Characters/Enemy.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/behaviour/TransformRef.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/navigation/NavAgent.h"
#include "game/Buildings/WorldBar.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/EnemyData.h"
#include "game/Data/GameTranslations.h"
#include "game/Data/SaveData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Managers/ExperienceManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/UpgradeManager.h"
#include "game/Managers/WalletManager.h"
#include "game/Targetable.h"

namespace dusk::game {

namespace {

constexpr int kAttack = Animator::StringToHash("Attack");
constexpr int kDeath = Animator::StringToHash("Death");
constexpr int kHit = Animator::StringToHash("Hit");
// An attack lands up to this multiple of the attack range.
constexpr float kAttackReach = 1.2f;

// The quest counter of each group: "enemy_killed_" + the lower-case group name,
// spelled out so a death builds no text.
constexpr std::string_view kGroupQuest[] = {"enemy_killed_none",
                                            "enemy_killed_director",
                                            "enemy_killed_doctor",
                                            "enemy_killed_firefighter",
                                            "enemy_killed_cop",
                                            "enemy_killed_footballer",
                                            "enemy_killed_constructionworker",
                                            "enemy_killed_woman",
                                            "enemy_killed_redneck",
                                            "enemy_killed_meatball",
                                            "enemy_killed_punk",
                                            "enemy_killed_jetman",
                                            "enemy_killed_pyroman"};
// Die indexes this table by the group's number, so a new group needs its entry at the same
// position.
static_assert(std::size(kGroupQuest) == ZombieGroupCount);

// One tree per behaviour; Random is resolved before a tree is chosen.
const char* TreePath(EnemyBehavior behavior) {
    switch (behavior) {
        case EnemyBehavior::Passive:
            return "behaviours/enemy_passive.json";
        case EnemyBehavior::CenterPassive:
            return "behaviours/enemy_center_passive.json";
        case EnemyBehavior::CenterAttack:
            return "behaviours/enemy_center_attack.json";
        case EnemyBehavior::Random:
        case EnemyBehavior::Attack:
            break;
    }
    return "behaviours/enemy_attack.json";
}

// Packs the sparse particle types into slots 0 to 4: -1 becomes 0, 1 to 4 stay, and others, such
// as 0 or 5, yield -1, which callers skip.
int ParticleSlot(ParticlesType type) {
    const int value = static_cast<int>(type);
    if (value == -1) return 0;
    if (value >= 1 && value <= 4) return value;
    return -1;
}

// Percentage of a zombie's health paid as bones, at the saved upgrade level; 0 when the upgrade is
// absent, with one warning per run instead of one per spawn.
float EnemyBonesPercent() {
    const UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    const UpgradeData* line = upgrades ? upgrades->GetUpgrade("upgrade_enemy_bones") : nullptr;
    if (!line) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::Warning("Enemy", "no upgrade \"upgrade_enemy_bones\"; kills pay no bones");
        }
        return 0.0f;
    }
    return line->GetValue(line->GetSavedLevel());
}

}  // namespace

void Enemy::Awake() {
    _agent = GetComponent<NavAgent>();
    _tree = GetComponent<BehaviorTree>();
    for (const ParticlesList& entry : particles) {
        GameObject* object = entry.particleObject.Get();
        if (!object) continue;
        object->SetActive(false);
        // When two entries share a type the later one takes the slot, while HideShowParticles,
        // which walks the list, still switches both.
        if (entry.rotateOnFlip) _particlesNeedRotation = true;
        if (const int slot = ParticleSlot(entry.particleType); slot >= 0)
            _particleMap[slot] = object;
    }
    if (_tree) {
        _tree->SetVariableValue("enemy", Ref<Enemy>(this));
        _tree->SetVariableValue("self", TransformRef(body ? body.Get() : &GetGameObject()));
        _tree->SetVariableValue("animator", animator);
        // A pooled zombie may take any behaviour in a later life: its trees are built
        // now, not in the frame it respawns.
        for (EnemyBehavior b : {EnemyBehavior::Passive, EnemyBehavior::Attack,
                                EnemyBehavior::CenterPassive, EnemyBehavior::CenterAttack})
            _tree->PrepareAsset(TreePath(b));
    }
}

void Enemy::Setup(const EnemyData& data, ZombieGroup lookGroup, EnemyBehavior chosenBehavior) {
    const SaveData* save = CurrentData::Save();
    Setup(data, lookGroup, chosenBehavior, save ? save->wave : 0);
}

void Enemy::Setup(const EnemyData& data, ZombieGroup lookGroup, EnemyBehavior chosenBehavior,
                  int wave) {
    // Order matters: RestartBody plays the default state of the controller chosen here, and the
    // choice also sets _crawling, which UpdateEnemySpeed reads further down.
    ChooseAnimationSet(data);
    RestartBody();
    _enemyData = &data;
    group = lookGroup;
    _died = false;
    // Bullets compare this number with the one stored at launch, so a shot fired at the previous
    // life does not hit this one.
    ++_lives;

    const SettingsData defaults;
    const SettingsData* settings = CurrentData::Settings();
    if (!settings) settings = &defaults;
    const EnemyStats stats = data.Scale(wave, settings->useExperimentEquations,
                                        settings->includeBaseValueWhenScalingEnemies);
    _attackDamage = stats.attackDamage;
    _maxHealth = _health = stats.health;
    // Fixed at spawn: 200 health at 10 percent pays 20 bones, even if the upgrade level changes
    // while this zombie walks.
    _reward = stats.health * (EnemyBonesPercent() / 100.0f);
    _damageOnWay = 0.0f;

    // The integer Range excludes its upper bound, so this draws a value from 1 to 4 before
    // TreePath sees the behaviour.
    if (chosenBehavior == EnemyBehavior::Random)
        chosenBehavior = static_cast<EnemyBehavior>(Random::Range(1, 5));
    behavior = chosenBehavior;
    if (_tree) {
        const char* path = TreePath(behavior);
        // Compares addresses, not text: TreePath hands out literals, which is enough to spot an
        // unchanged tree and keep the loaded one.
        if (path != _treePath) {
            _treePath = path;
            _tree->LoadAsset(path);
        }
    }

    // A pooled object starts each life clean: nothing aimed at, not chasing, facing left.
    target.Reset();
    _seenTarget = nullptr;
    _targetFarmer.Reset();
    canChaseTarget = false;
    chasingTarget = false;
    _enableMoveIn = 0.0f;
    walledCheck.Cancel();
    if (body) {
        Vector3 s = body->transform.LocalScale();
        s.x = std::abs(s.x);
        body->transform.SetLocalScale(s);
    }

    HideAllParticles();
    GetGameObject().SetActive(true);
    UpdateHealthBar();
    Randomize(lookGroup);

    if (flagObject) {
        flagCaption.clear();
        const bool hasText = data.flagText && !data.flagText->empty();
        static int reportedBlankFlag = -1;
        if (data.flag && !hasText && reportedBlankFlag != data.id) {
            reportedBlankFlag = data.id;
            Log::Warning("Enemy", "enemy {} carries a flag but has no flag_text; the flag is blank",
                         data.id);
        }
        if (data.flag && hasText) {
            const std::string& key =
                (*data.flagText)[Random::Range(0, static_cast<int>(data.flagText->size()))];
            const GameTranslations* translations = CurrentData::Translations();
            flagCaption = translations ? translations->t(key) : key;
        }
        flagObject->SetActive(data.flag);
        if (data.flag) flagObject->transform.SetLocalScale({1, 1, 1});
    }

    if (_tree) {
        _tree->SetVariableValue("target", TransformRef());
        // The reach the attack itself accepts: a path to a building ends just beside its
        // blocked cells, a hair beyond the plain range.
        _tree->SetVariableValue("attackRange", AttackRange() * kAttackReach);
        _tree->SetVariableValue("distanceToTarget", DisanceToTarget());
    }
    // The agent may still hold the path and place of the last life; the path is dropped and the
    // agent put where the object stands now.
    if (_agent) {
        _agent->ResetPath();
        _agent->Teleport(GetTransform().Position().XY());
    }
    UpdateEnemySpeed();
    // Also undoes what the last death left: EnableMove gives back canMove, which DisableMove took,
    // and does so only because _died is already false.
    Unfreeze();
    fanActive.Reset();
    nuked = false;
}

// Picks the animation set for this life. With 3 alternatives the draw is 0 to 3: 0 keeps the
// original, 1 is the first alternative, which zombies able to crawl use as their crawl in about
// 65% of cases (else the original), and 2 or 3 map to entries 1 and 2. A flag bearer gets the
// original whatever the draw, so it never starts out crawling.
void Enemy::ChooseAnimationSet(const EnemyData& data) {
    _crawling = false;
    const int n = static_cast<int>(animatorControllers.size());
    if (n < 1 || !animator) return;
    // Both ends included: 0 is the default set, 1 the first alternative (maybe crawling).
    const int i = Random::Range(0, n + 1);
    _randomAnimatorController = i;
    std::shared_ptr<const AnimatorController> chosen = originalAnimatorController;
    if (i == 0 || data.flag) {
        chosen = originalAnimatorController;
    } else if (i >= 2) {
        chosen = animatorControllers[i - 1];
    } else if (!canCrawl) {
        chosen = animatorControllers[0];
    } else if (Random::Value() > 0.35f) {
        _crawling = true;
        chosen = animatorControllers[0];
    }
    if (chosen && chosen != animator->Controller()) animator->SetController(chosen);
}

void Enemy::RestartBody() {
    if (!animator) return;
    animator->SetBool(kDeath, false);
    const AnimatorController* controller = animator->Controller().get();
    if (!controller || controller->States().empty()) return;
    animator->SetBool(kAttack, false);
    // The animator keeps its state through the pool: a body that fell in its last life
    // would stay in the death pose, and its attack clip, whose event deals the damage,
    // would never play again.
    animator->Play(controller->States()[controller->DefaultState()].hash);
}

// Draws a new speed on every call, half to one and a half times the base, times 0.6 for a crawler:
// base 2 gives 1 to 3, crawling 0.6 to 1.8. Tree and agent are told at once because each keeps its
// own value.
void Enemy::UpdateEnemySpeed() {
    const float base = _enemyData ? _enemyData->speed : 0.0f;
    speed = base * Random::Range(0.5f, 1.5f);
    if (_crawling) speed *= 0.6f;
    if (_tree) _tree->SetVariableValue("speed", speed);
    if (_agent) _agent->maxSpeed = speed;
}

void Enemy::Update() {
    const float dt = Time::DeltaTime();
    // Each of these two timers runs only while above zero and fires once on reaching it; a value
    // of 0 means off.
    if (_unfreezeIn > 0.0f && (_unfreezeIn -= dt) <= 0.0f) Unfreeze();
    if (_enableMoveIn > 0.0f && (_enableMoveIn -= dt) <= 0.0f) EnableMove(false);
    walledCheck.Tick(*this, dt);

    Targetable* current = target.Get();
    // The cast runs only when the target changes; _targetFarmer carries the result through the
    // frames between.
    if (current != _seenTarget) {
        _seenTarget = current;
        _targetFarmer = dynamic_cast<Farmer*>(current);
    }
    // A farmer already turning into a zombie is dropped as a target, except while attackingFarmer
    // is set.
    if (Farmer* farmer = _targetFarmer.Get();
        farmer && farmer->transformingToEnemy && !attackingFarmer) {
        target.Reset();
        attackingFarmer = false;
    }
}

void Enemy::OnDisable() {
    _unfreezeIn = 0.0f;
    _enableMoveIn = 0.0f;
}

void Enemy::Hit(float damage, bool critical) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    _health -= damage;
    // Releases the share announced for this shot. Damage nobody announced could push the sum below
    // zero, hence the floor: 5 announced and 100 dealt leaves 0.
    _damageOnWay = std::max(0.0f, _damageOnWay - damage);
    if (ExperienceManager* experience = ExperienceManager::Instance.Get())
        experience->AddExperience(damage);
    UpdateHealthBar();
    if (hitAnimator) hitAnimator->SetTrigger(kHit);
    // A body still playing its death takes hits but cannot die a second time.
    if (_health <= 0.0f && !_died) {
        if (critical)
            if (EnemyManager* manager = EnemyManager::Instance.Get())
                manager->SetupCriticalIndicator(GetTransform().Position());
        // Both come before Die: Unfreeze restores the animator's speed so the death clip can run,
        // but it also turns movement on, which Die then switches off.
        Unfreeze();
        StopChasingTarget();
        Die();
    }
}

void Enemy::Die() {
    if (hpContainer) hpContainer->SetActive(false);
    // Set before the event goes out: from here EnableMove, Attack and Freeze do nothing, and
    // listeners to EnemyDied find the zombie dead.
    _died = true;
    if (animator) animator->SetBool(kDeath, true);
    DisableMove();
    if (_tree) _tree->StopTree();
    PlayEnemyDieSound();

    EventBroker::ExecuteEvent(Events::EnemyDied);

    if (QuestManager* quests = QuestManager::Instance.Get()) {
        quests->IncreaseQuestProgress("enemies_killed", 1.0f);
        const int g = static_cast<int>(group);
        if (g >= 0 && g < ZombieGroupCount) quests->IncreaseQuestProgress(kGroupQuest[g], 1.0f);
    }

    // Bones, the wave's total and the drop all hang on this setting; without loaded settings a
    // kill pays nothing.
    const SettingsData* settings = CurrentData::Settings();
    if (settings && settings->gainCoinsWhenKillingEnemies) {
        const Vector3 at = GetTransform().Position();
        if (WalletManager* wallet = WalletManager::Instance.Get()) wallet->AddBones(_reward);
        if (WaveManager* waves = WaveManager::Instance.Get()) waves->collectedGold += _reward;
        if (EnemyManager* manager = EnemyManager::Instance.Get()) {
            if (manager->hooks.coinIndicator) manager->hooks.coinIndicator(at, _reward);
            if (manager->hooks.dropBag && _enemyData)
                manager->hooks.dropBag(at, _maxHealth, *_enemyData);
        }
    }
    // Without a controller no death clip will end the life.
    if (!animator || !animator->Controller()) Hide();
}

// An event of the attack clip leads here, so the target may have died or moved since the swing
// began; both are checked at the moment of impact. With a range of 0.4 the blow lands within 0.48;
// beyond that the attack pose ends and the target is let go.
void Enemy::Attack() {
    if (_died || !target) return;
    Targetable& victim = *target;
    const float distance =
        Vector3::Distance(GetTransform().Position(), victim.GetTransform().Position());
    if (!victim.Died() && (distance < 0.1f || distance < AttackRange() * kAttackReach)) {
        ApplyAttack(victim);
        PlayEnemyAttackSound();
        return;
    }
    if (animator) animator->SetBool(kAttack, false);
    target.Reset();
}

void Enemy::ApplyAttack(Targetable& victim) {
    victim.Hit(_attackDamage, this);
}

void Enemy::PlayClip(const char* clipId) const {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayRoundRobinClip(clipId);
}

void Enemy::PlayEnemyDieSound() {
    PlayClip("enemy-dies");
}

void Enemy::PlayEnemyAttackSound() {
    switch (enemyType) {
        case EnemyType::Meatball:
            return PlayClip("meatball-attacks");
        case EnemyType::Punk:
            return PlayClip("punk-attacks");
        case EnemyType::JetMan:
            return PlayClip("jetman-attacks");
        case EnemyType::Pyroman:
            return PlayClip("pyroman-attacks");
        case EnemyType::Truck:
            return PlayClip("truck-attacks");
        case EnemyType::Basic:
            return;
    }
}

void Enemy::Freeze() {
    if (!GetGameObject().ActiveInHierarchy() || _died) return;
    frozen = true;
    DisableMove();
    // Speed 0 holds the clip where it is, and with it the event that would deal the damage.
    if (animator) animator->SetSpeed(0.0f);
    if (frozenEffect) frozenEffect->SetActive(true);
    const SettingsData* settings = CurrentData::Settings();
    // A second freeze restarts the full time.
    _unfreezeIn = settings ? settings->enemyFreezeDuration : SettingsData{}.enemyFreezeDuration;
    // A duration of 0 or less would never start the countdown in Update, so the freeze is lifted
    // here at once.
    if (_unfreezeIn <= 0.0f) Unfreeze();
}

void Enemy::Unfreeze() {
    if (frozenEffect) frozenEffect->SetActive(false);
    frozen = false;
    EnableMove(false);
    if (animator) animator->SetSpeed(1.0f);
    _unfreezeIn = 0.0f;
}

// Refuses for a dead zombie, so a late timer or thaw cannot set a falling body walking.
void Enemy::EnableMove(bool teleport) {
    if (_died || !_agent) return;
    if (teleport) _agent->Teleport(GetTransform().Position().XY());
    _agent->canMove = true;
    _agent->maxSpeed = speed;
}

// Starts a countdown that Update finishes; zero or less moves at once, since Update ignores such a
// value. A later call replaces the time still running.
void Enemy::EnableMoveAfter(float seconds) {
    if (_died) return;
    _enableMoveIn = seconds;
    if (seconds <= 0.0f) EnableMove(false);
}

void Enemy::DisableMove() {
    if (!_agent) return;
    _agent->canMove = false;
    _agent->maxSpeed = 0.0f;
}

void Enemy::StartChasingTarget() {
    if (_died) return;
    // A crawler stands up for the chase: it returns to the original set and draws a new speed
    // without the crawl factor, which must happen before speed is compared below.
    if (_crawling) {
        if (animator && originalAnimatorController)
            animator->SetController(originalAnimatorController);
        _crawling = false;
        UpdateEnemySpeed();
    }
    chasingTarget = true;
    const SettingsData* settings = CurrentData::Settings();
    const float catching = settings ? settings->zombieCatchingSpeed : 0.0f;
    // The chase does not slow a zombie: a catching speed of 2 lifts one with speed 1.5 to 2 and
    // leaves one with 2.5 alone. The speed field itself stays, so StopChasingTarget can restore
    // it.
    if (_agent) _agent->maxSpeed = std::max(catching, speed);
}

void Enemy::StopChasingTarget() {
    chasingTarget = false;
    if (_agent) _agent->maxSpeed = speed;
}

GameObject* Enemy::ParticleObject(ParticlesType type) const {
    const int slot = ParticleSlot(type);
    return slot >= 0 ? _particleMap[slot].Get() : nullptr;
}

void Enemy::ShowParticles(ParticlesType type) {
    if (GameObject* o = ParticleObject(type)) o->SetActive(true);
}

void Enemy::HideParticles(ParticlesType type) {
    if (GameObject* o = ParticleObject(type)) o->SetActive(false);
}

void Enemy::HideShowParticles(ParticlesType type) {
    for (const ParticlesList& entry : particles)
        if (GameObject* o = entry.particleObject.Get()) o->SetActive(entry.particleType == type);
}

void Enemy::HideAllParticles() {
    for (const ParticlesList& entry : particles)
        if (GameObject* o = entry.particleObject.Get()) o->SetActive(false);
}

void Enemy::RotateParticles(Direction direction) {
    if (!_particlesNeedRotation) return;
    // A 2-D turn about the vertical axis is a mirror of x.
    const float sign = direction == Direction::Left ? 1.0f : -1.0f;
    for (const ParticlesList& entry : particles) {
        GameObject* o = entry.particleObject.Get();
        if (!entry.rotateOnFlip || !o) continue;
        Vector3 s = o->transform.LocalScale();
        // Takes the size without its sign first, so turning twice to the same side does not mirror
        // back.
        s.x = std::abs(s.x) * sign;
        o->transform.SetLocalScale(s);
    }
}

void Enemy::FlipBillBoard(Direction direction) {
    if (!_enemyData || !_enemyData->flag || !flagObject) return;
    flagObject->transform.SetLocalScale(direction == Direction::Left ? Vector3{1, 1, 1}
                                                                     : Vector3{-1, 1, 1});
}

// Applies the first look whose group matches and stops; with no match the sprites of the last life
// stay.
void Enemy::Randomize(ZombieGroup lookGroup) {
    for (const SpriteRandomizer& look : spriteRandomizer) {
        if (look.group != lookGroup) continue;
        for (const RandomSingleSprite& single : look.singleSprites) {
            if (!single.spriteRenderer || single.sprites.empty()) continue;
            single.spriteRenderer->sprite =
                single.sprites[Random::Range(0, static_cast<int>(single.sprites.size()))];
        }
        for (const RandomPairedSprite& paired : look.pairedSprites) {
            if (paired.pairedObjects.empty()) continue;
            // One index serves the whole pair so that its parts match. It is drawn from the first
            // part's list, and a part with fewer sprites keeps its picture: index 3 leaves a part
            // with 3 sprites unchanged.
            const int k =
                Random::Range(0, static_cast<int>(paired.pairedObjects.front().sprites.size()));
            for (const RandomSingleSprite& single : paired.pairedObjects)
                if (single.spriteRenderer && k < static_cast<int>(single.sprites.size()))
                    single.spriteRenderer->sprite = single.sprites[k];
        }
        return;
    }
}

// The bar shows only on a living zombie that has lost health; a maximum of 0 counts as empty
// instead of being divided by.
void Enemy::UpdateHealthBar() {
    const float fill = _maxHealth > 0.0f ? _health / _maxHealth : 0.0f;
    if (hpBar) hpBar->SetFill(fill);
    if (hpContainer) hpContainer->SetActive(!_died && fill < 1.0f);
}

void Enemy::Hide() {
    GetGameObject().SetActive(false);
}

int Enemy::EnemyId() const {
    return _enemyData ? _enemyData->id : 0;
}

// The 0.4 serves until Setup has supplied data.
float Enemy::AttackRange() const {
    return _enemyData ? _enemyData->attackRange : 0.4f;
}

Vector3 Enemy::AimPoint() const {
    return shootTarget ? shootTarget->transform.Position() : GetTransform().Position();
}

void Enemy::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["enemyId"] = EnemyId();
    out["group"] = std::string(ZombieGroupName(group));
    out["behavior"] = static_cast<int>(behavior);
    out["health"] = _health;
    out["maxHealth"] = _maxHealth;
    out["attackDamage"] = _attackDamage;
    out["reward"] = _reward;
    out["speed"] = speed;
    out["died"] = _died;
    out["frozen"] = frozen;
    out["crawling"] = _crawling;
    out["chasing"] = chasingTarget;
    out["nuked"] = nuked;
    // Left out when there is no caption, so the key's presence means a flag with text.
    if (!flagCaption.empty()) out["flag"] = flagCaption;
}

}  // namespace dusk::game
