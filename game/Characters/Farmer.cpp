/*
 * Keeps what one townsperson is doing in a handful of flags, which the behaviour tree's tasks,
 * zombie hits and animation events change through the methods here. Update runs the two standing
 * rules: panic while a wave is active, otherwise a timer that ends with gold picked up outside the
 * town. UpdateWorkerSpeed derives the speed from the flags, so a flag has to change before that
 * call. A hit leads down one of two paths, StartBurning to Burned to Killed, or StartTransforming
 * to AfterTransformComplete, and _left makes sure the farmer is taken out of the population and
 * counted as lost once.
 */
#include "game/Characters/Farmer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/PathMover.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/Indicators/CoinIndicator.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/LootManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

namespace {
// Parameter ids hashed from their names; the text must match the animator controller's parameters
// letter for letter.
constexpr int kWalk = Animator::StringToHash("Walk");
constexpr int kBuild = Animator::StringToHash("Build");
constexpr int kPanic = Animator::StringToHash("Panic");
constexpr int kReward = Animator::StringToHash("Reward");
constexpr int kBurning = Animator::StringToHash("Burning");
constexpr int kTransform = Animator::StringToHash("Transform");
constexpr int kDeath = Animator::StringToHash("Death");
// Seconds between catching fire and the death animation.
constexpr float kBurnTime = 2.0f;

// Falls back to a default-built record when there are no town settings, so callers can read fields
// without a null check. The static keeps the returned reference valid.
const SettingsData& Settings() {
    static const SettingsData defaults;
    const SettingsData* settings = TownSettings();
    return settings ? *settings : defaults;
}

// Without a controller no clip plays, so no animation event reports its end; StartTransforming and
// Burned then call the closing step themselves.
bool HasClips(const Ref<Animator>& animator) {
    return animator && animator->Controller();
}
}  // namespace

// The three components may be absent and stay null, which is why each later use tests them. The
// tree gets its farmer and animator variables here, its speed from UpdateWorkerSpeed.
void Farmer::Awake() {
    _ai = GetComponent<NavAgent>();
    _aiLerp = GetComponent<PathMover>();
    _behaviorTree = GetComponent<BehaviorTree>();
    Listen(*this, Events::UpgradeLevel("worker_speed"), &Farmer::UpdateWorkerSpeed);
    if (_behaviorTree) {
        _behaviorTree->SetVariableValue("farmer", Ref<Farmer>(this));
        _behaviorTree->SetVariableValue("animator", animator);
    }
    if (rewardGoldObject) rewardGoldObject->SetActive(false);
}

void Farmer::Start() {
    transformingToEnemy = false;
    UpdateWorkerSpeed();
    looks.Randomize();
    ResetGatherTime();
}

bool Farmer::IsAvailable() const {
    return GetGameObject().ActiveSelf() && !building && !gatheredGold;
}

// The order of the tests decides, as several flags can be set at once: a burning farmer is also
// panicking, because StartBurning calls PanicMode, and must still read as burning.
std::string_view Farmer::StateName() const {
    if (transformingToEnemy) return "turning";
    if (burning || _died) return "burning";
    if (_isHidingInHut) return "hiding";
    if (building) return "building";
    if (_panic) return "panicking";
    if (gatheredGold) return "gathering";
    return "wandering";
}

// Later lines override earlier ones. With a populationSpeed of 1.5 a builder moves at 4.5, but in
// panic it gets the plain panic speed, not three times that, and turning beats both with 0.
void Farmer::UpdateWorkerSpeed() {
    const SettingsData& settings = Settings();
    float speed = settings.populationSpeed;
    if (building) speed *= 3.0f;
    if (_panic) speed = settings.populationPanicSpeed;
    if (transformingToEnemy) speed = 0.0f;
    _speed = speed;
    if (_behaviorTree) _behaviorTree->SetVariableValue("speed", speed);
    if (_ai) _ai->maxSpeed = speed;
}

void Farmer::Update() {
    if (_aiLerp && _aiLerp->Enabled()) Mirror();
    // PanicMode is called on each update of a wave but does its work only while the panic flag is
    // still clear. Returning here also stops the gather timer for the length of the wave.
    if (IsWaveActive()) {
        PanicMode();
        return;
    }
    timeSinceLastGather += Time::DeltaTime();
    if (timeSinceLastGather <= timeBeforeNextGather || gatheredGold) return;
    // Only an expired timer asks where the town is, so a wandering crowd costs nothing.
    Vector3 centre{};
    float radius = 0.0f;
    // With no worker manager both values stay zero, so the distance is measured from the map's
    // origin.
    if (WorkerManager* workers = WorkerManager::Instance.Get())
        workers->TownOutline(centre, radius);
    const Vector3 p = GetTransform().Position();
    const float distance = std::hypot(p.x - centre.x, p.y - centre.y);
    // With an outline radius of 10 and a range of 2 the farmer must be more than 12 from the
    // centre. Until then the expired timer stays expired and the test repeats on each update.
    if (distance > radius + Settings().workersRangeAfterCityOutlineToGather) SetGatheredGold();
}

void Farmer::Mirror() {
    if (!element || !_ai) return;
    const float vx = _ai->Velocity().x;
    if (vx == 0.0f) return;
    Vector3 s = element->transform.LocalScale();
    // The picture faces left at positive scale, so walking right needs a negative x. Taking the
    // absolute value first keeps the size and prevents flipping back and forth; a zero velocity
    // keeps the last facing.
    s.x = vx > 0.0f ? -std::abs(s.x) : std::abs(s.x);
    element->transform.SetLocalScale(s);
}

void Farmer::ResetGatherTime() {
    const SettingsData& settings = Settings();
    timeSinceLastGather = 0.0f;
    timeBeforeNextGather = Random::Range(settings.workersMinTimeBeforeGathering,
                                         settings.workersMaxTimeBeforeGathering);
}

void Farmer::StartAfresh() {
    if (_ai) _ai->ResetPath();
    if (element) {
        Vector3 s = element->transform.LocalScale();
        s.x = std::abs(s.x);
        element->transform.SetLocalScale(s);
    }
    if (_behaviorTree) _behaviorTree->RestartTree();
    ResetGatherTime();
}

void Farmer::SetGatheredGold() {
    gatheredGold = true;
    if (rewardGoldObject) rewardGoldObject->SetActive(true);
}

// The early return matters for the timer: a farmer who carries nothing keeps the waiting time
// already passed when panic begins.
void Farmer::InterruptGather() {
    if (!gatheredGold) return;
    gatheredGold = false;
    if (rewardGoldObject) rewardGoldObject->SetActive(false);
    if (animator) animator->SetBool(kReward, false);
    ResetGatherTime();
}

void Farmer::PanicMode() {
    if (_panic) return;
    _panic = true;
    if (animator) animator->SetBool(kPanic, true);
    InterruptGather();
    UpdateWorkerSpeed();
}

// While a wave is still active this lasts only until the next Update, which starts the panic
// again.
void Farmer::StopPanicMode() {
    _panic = false;
    if (animator) animator->SetBool(kPanic, false);
    UpdateWorkerSpeed();
}

void Farmer::FindHomeHut() {
    if (homeHut) return;
    if (BuildingManager* town = BuildingManager::Instance.Get())
        homeHut = town->FindClosestFreeHut(GetTransform());
}

// The panic flag is cleared on the animator before the object is hidden, as an animator keeps its
// state while hidden.
void Farmer::HideInHut() {
    if (transformingToEnemy || burning || !homeHut) return;
    InterruptGather();
    _isHidingInHut = true;
    _panic = false;
    if (animator) animator->SetBool(kPanic, false);
    GetGameObject().SetActive(false);
}

void Farmer::StopHiding() {
    homeHut.Reset();
    _isHidingInHut = false;
    EnablePathfinder();
    GetGameObject().SetActive(true);
}

// The cast gives none when the finished building is not a hut, which also drops any earlier home.
// The building is released before the speed update so that the tripled building speed ends.
void Farmer::MakeHomeHut() {
    homeHut = dynamic_cast<Hut*>(building.Get());
    building.Reset();
    UpdateWorkerSpeed();
}

void Farmer::AddBuildTime(float amount) {
    if (building) building->AddBuildTime(amount);
}

bool Farmer::IsBuilt() const {
    return building && building->State() == BuildingState::Active;
}

// Also freezes the facing, since Update mirrors the picture only while this component is enabled.
void Farmer::DisablePathfinder() {
    if (_aiLerp) _aiLerp->SetEnabled(false);
}

void Farmer::EnablePathfinder() {
    if (_aiLerp) _aiLerp->SetEnabled(true);
}

// The amount of damage plays no part: one hit is enough. A hit without an attacker burns.
void Farmer::Hit(float /*damage*/, Enemy* attacker) {
    if (!IsWaveActive() || Died() || transformingToEnemy) return;
    if (attacker && attacker->canTransformFarmer)
        StartTransforming();
    else
        StartBurning(kBurnTime);
}

void Farmer::StartTransforming() {
    if (transformingToEnemy || burning) return;
    if (_ai) _ai->canMove = false;
    if (animator) animator->SetTrigger(kTransform);
    // Set before the speed update, which reads it to bring the speed to 0, and from here on
    // further hits and burning are refused.
    transformingToEnemy = true;
    UpdateWorkerSpeed();
    const WaveManager* waves = WaveManager::Instance.Get();
    EventBroker::ExecuteEvent(Events::WaveProgress, waves ? waves->EnemiesToKill() : 0);
    if (!HasClips(animator)) AfterTransformComplete();
}

void Farmer::StartBurning(float time) {
    // A second hit must not arm a second burn.
    if (transformingToEnemy || burning) return;
    burning = true;
    if (animator) animator->SetBool(kBurning, true);
    PanicMode();
    _burn = StartRoutine(BurnLater(time));
}

Routine Farmer::BurnLater(float time) {
    co_await WaitForSeconds{time};
    Burned();
}

// With clips the farmer stays in the world until the death animation ends and Killed is called.
void Farmer::Burned() {
    if (_ai) _ai->canMove = false;
    if (animator) animator->SetTrigger(kDeath);
    UpdateWorkerSpeed();
    if (!HasClips(animator)) Killed();
}

// Shared by both endings. Setting _left makes a late Killed or AfterTransformComplete return at
// once.
void Farmer::Leave() {
    _left = true;
    if (WorkerManager* workers = WorkerManager::Instance.Get()) workers->RemoveFarmer(*this);
}

// The farmer is removed and counted before WorkersChange goes out, so listeners find the new
// numbers.
void Farmer::Killed() {
    if (_left) return;
    Leave();
    if (WaveManager* waves = WaveManager::Instance.Get()) waves->IncreaseFarmersLost();
    GetWorld().Destroy(&GetGameObject());
    EventBroker::ExecuteEvent(Events::WorkersChange);
    Targetable::Die();
}

void Farmer::AfterTransformComplete() {
    if (_left) return;
    WaveManager* waves = WaveManager::Instance.Get();
    EnemyManager* enemies = EnemyManager::Instance.Get();
    // After a game over the run is being closed: no new zombie joins it.
    if (waves && enemies && !waves->IsGameOver()) {
        const SaveData* save = TownSave();
        // The zombie is placed while the farmer still exists, because it takes over the farmer's
        // position. Without a save it is set up for wave 0.
        Enemy* zombie =
            enemies->SpawnEnemyAt(enemyId, GetTransform().Position(), save ? save->wave : 0,
                                  static_cast<EnemyBehavior>(enemyBehavior));
        // The wave grows only by a zombie that was really placed; otherwise it would count one
        // that can't be killed. The farmer is lost either way.
        if (zombie)
            waves->EnemyInWaveIncrease();
        else
            Log::Warning("Farmer", "no zombie of enemy id {} to turn into; the farmer is lost",
                         enemyId);
    }
    Leave();
    if (waves) waves->IncreaseFarmersLost();
    GetWorld().Destroy(&GetGameObject());
    EventBroker::ExecuteEvent(Events::WorkersChange);
    // Sent after the wave's count has grown, so the progress includes the new zombie.
    EventBroker::ExecuteEvent(Events::WaveProgress, waves ? waves->EnemiesToKill() : 0);
    Targetable::Die();
}

// Touches only the animator; the gold stays carried until OnMoneyInPocketComplete.
void Farmer::AfterGatheredAnimationComplete() {
    if (!animator) return;
    animator->SetBool(kWalk, true);
    animator->SetBool(kReward, false);
}

// A gather interrupted before this event pays nothing, since the flag is already clear, but the
// timer restarts in both cases.
void Farmer::OnMoneyInPocketComplete() {
    if (gatheredGold) {
        gatheredGold = false;
        if (rewardGoldObject) rewardGoldObject->SetActive(false);
        // Whole bones only: a value of 2.7 pays 2, and 0.4 pays nothing and shows no label.
        const int amount = static_cast<int>(std::floor(UpgradeValue("gold_gathering", 0.0f)));
        if (amount > 0) {
            if (WalletManager* wallet = WalletManager::Instance.Get())
                wallet->AddBones(static_cast<float>(amount));
            // The farmer's own label comes first; the loot manager's is used only when there is
            // none.
            if (coinIndicator)
                coinIndicator->Setup(amount);
            else if (LootManager* loot = LootManager::Instance.Get())
                loot->SetupCoinIndicator(GetTransform().Position(), static_cast<float>(amount));
        }
    }
    ResetGatherTime();
}

void Farmer::Describe(nlohmann::json& out) const {
    Targetable::Describe(out);
    out["state"] = std::string(StateName());
    out["speed"] = _speed;
    out["building"] = static_cast<bool>(building);
    out["homeHut"] = static_cast<bool>(homeHut);
    out["hidingInHut"] = _isHidingInHut;
    out["panic"] = _panic;
    out["burning"] = burning;
    out["transformingToEnemy"] = transformingToEnemy;
    out["gatheredGold"] = gatheredGold;
    out["timeSinceLastGather"] = timeSinceLastGather;
    out["timeBeforeNextGather"] = timeBeforeNextGather;
    looks.Describe(out["looks"]);
}

}  // namespace dusk::game
