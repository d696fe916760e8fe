/*
 * Runs each activated power-up as a timer that Update counts down in game time. ActivatePowerUp
 * takes the energy, raises the activation event (ice cubes are thrown directly instead) and adds
 * the timer. When the time is up, DeactivatePowerUp raises the matching event and drops the timer,
 * except for the fan, whose timer stays through a release period before Finish makes it inactive.
 * EndAll cuts all this short at the end of a wave or of the game. Listeners may call back into
 * this class, so the timer list can change while an event is raised.
 */
#include "game/Managers/PowerUpManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/PowerUpData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/WalletManager.h"
#include "game/Powerups/IceCube.h"
#include "game/Powerups/PowerUp.h"

namespace dusk::game {

namespace {
// A wait of t seconds ends in the first frame at which t has elapsed; summed float
// frame times fall a hair short, so 3 × 0.1 s must still end a 0.3 s wait.
constexpr float kTimeSlack = 1e-5f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// At most the eight power-ups and a fan in its release second.
constexpr size_t kTimerCapacity = 16;
}  // namespace

void PowerUpManager::Awake() {
    // An instance turned down here never listens to the wave events.
    if (!SetupSingleton(this, Instance, false)) return;
    _running.reserve(kTimerCapacity);
    Listen(*this, Events::WaveStart, &PowerUpManager::OnWaveStart);
    Listen(*this, Events::WaveEnd, &PowerUpManager::OnRunEnd);
    Listen(*this, Events::GameOver, &PowerUpManager::OnRunEnd);
}

void PowerUpManager::OnWaveStart() {
    ShowBar();
}

void PowerUpManager::OnRunEnd() {
    EndAll();
    HideBar();
}

void PowerUpManager::ShowBar() {
    if (GameObject* bar = uiPowerUpBar.Get()) bar->SetActive(true);
}

void PowerUpManager::HideBar() {
    if (GameObject* bar = uiPowerUpBar.Get()) bar->SetActive(false);
}

void PowerUpManager::ActivatePowerUp(const std::shared_ptr<PowerUp>& powerUp) {
    if (!powerUp) return;
    powerUp->Capture();
    const std::string& id = powerUp->id;
    powerUp->activated = true;
    if (PowerUp::IsTowerPowerUp(id)) towerPowerupActive = true;
    activePowerUp = powerUp;

    if (WalletManager* wallet = WalletManager::Instance.Get()) {
        // The balance is not checked here, so the caller must have done it. A power-up without
        // data costs nothing.
        wallet->energy -= powerUp->powerUpData ? powerUp->powerUpData->energy : 0;
        EventBroker::ExecuteEvent(Events::WalletEnergy);
    }

    Timer timer;
    timer.powerUp = powerUp;
    // Copied into the timer, which counts down on its own and leaves the power-up's duration as it
    // was.
    timer.timeLeft = powerUp->duration;
    if (id == "ice_cube") {
        // n cubes one cycle apart, the first at once; a fractional n rounds up.
        const float n = powerUp->value;
        // A value of 2.5 over 5 s gives 3 cubes 2 s apart, at 0, 2 and 4 s. The test for a
        // positive value also keeps the cycle from dividing by zero.
        timer.cubesLeft = n > 0.0f ? static_cast<int>(std::ceil(n)) : 0;
        timer.cubeCycle = n > 0.0f ? powerUp->duration / n : 0.0f;
    } else {
        if (id == "nuke")
            if (EnemyManager* enemies = EnemyManager::Instance.Get()) enemies->ResetNukingStatus();
        // Raised before the timer is added, so listeners that ask TimeLeft or RunningTowerPowerUp
        // do not see this activation yet.
        EventBroker::ExecuteEvent(Events::PowerUpActivate, powerUp.get());
    }
    if (_running.size() >= kTimerCapacity)
        Log::Warning("PowerUp", "{} timers running; '{}' adds one more", _running.size(), id);
    _running.push_back(std::move(timer));
    if (id == "ice_cube") {
        Timer& t = _running.back();
        ThrowIceCube();
        --t.cubesLeft;
        t.nextCube = t.cubeCycle;
    }

    if (hooks.hideIntro) hooks.hideIntro();
    _introPending.reset();
    if (powerUp->powerUpData && powerUp->powerUpData->showIntroWhenTriggered) {
        _introPending = powerUp;
        // The frame number keeps an Update later in this same frame from showing the intro right
        // after the old one was hidden.
        _introFrame = Time::FrameCount();
    }
}

void PowerUpManager::DeactivatePowerUp(PowerUp& powerUp) {
    auto it = std::find_if(_running.begin(), _running.end(),
                           [&](const Timer& t) { return t.powerUp.get() == &powerUp; });
    if (powerUp.id == "fan") {
        if (it != _running.end()) {
            // The timer stays but is marked: Update now counts the release, TimeLeft reads 0, and
            // EndAll does not raise the deactivation a second time.
            it->deactivated = true;
            it->releaseLeft = kFanRelease;
        } else {
            Finish(powerUp);
        }
    } else {
        Finish(powerUp);
        if (it != _running.end()) _running.erase(it);
    }
    // Raised last, when the timer is already gone or marked, so that a listener may change the
    // list without upsetting the iterator above.
    EventBroker::ExecuteEvent(Events::PowerUpDeactivate, &powerUp);
}

void PowerUpManager::Finish(PowerUp& powerUp) {
    powerUp.activated = false;
    // Cleared only if it is still the latest one; an older power-up that ends leaves a newer one
    // in place.
    if (activePowerUp.get() == &powerUp) activePowerUp.reset();
    if (PowerUp::IsTowerPowerUp(powerUp.id)) towerPowerupActive = false;
}

void PowerUpManager::EndAll() {
    // Taken out first: a listener may activate or end power-ups while we raise.
    std::vector<Timer> ending;
    ending.swap(_running);
    // The swap took the reserved storage along, so room is made again before listeners can add
    // timers.
    _running.reserve(kTimerCapacity);
    for (Timer& t : ending) {
        Finish(*t.powerUp);
        if (!t.deactivated) EventBroker::ExecuteEvent(Events::PowerUpDeactivate, t.powerUp.get());
    }
    activePowerUp.reset();
    towerPowerupActive = false;
    _introPending.reset();
}

void PowerUpManager::Update() {
    const float dt = Time::DeltaTime();
    if (_introPending && Time::FrameCount() > _introFrame) {
        // Taken out before the call, so that an intro queued from inside the callback is kept.
        std::shared_ptr<PowerUp> intro = std::move(_introPending);
        _introPending.reset();
        if (hooks.showIntro) hooks.showIntro(*intro);
    }
    // Walks by index because a deactivation can erase timers or add new ones, which would
    // invalidate iterators.
    for (size_t i = 0; i < _running.size();) {
        Timer& t = _running[i];
        if (t.deactivated) {
            t.releaseLeft -= dt;
            if (t.releaseLeft <= kTimeSlack) {
                Finish(*t.powerUp);
                _running.erase(_running.begin() + static_cast<std::ptrdiff_t>(i));
                // The next timer has moved into place i, so the index stays.
                continue;
            }
            ++i;
            continue;
        }
        t.timeLeft -= dt;
        // Handled before the end check, so that cubes due in the last frame still fall.
        if (t.cubesLeft > 0) {
            t.nextCube -= dt;
            // One long frame can owe several cubes: with a cycle of 0.1 s, a wait of 0.1 s and a
            // frame of 0.25 s, the wait goes to -0.15, -0.05 and 0.05, which throws two. Adding
            // the cycle to the remainder keeps the spacing from drifting.
            while (t.cubesLeft > 0 && t.nextCube <= kTimeSlack) {
                ThrowIceCube();
                --t.cubesLeft;
                t.nextCube += t.cubeCycle;
            }
        }
        if (t.timeLeft <= kTimeSlack) {
            // Held by a copy: the deactivation may erase this timer.
            std::shared_ptr<PowerUp> ending = t.powerUp;
            const size_t before = _running.size();
            DeactivatePowerUp(*ending);
            // A shorter list means the timer was erased and the next one stands at i. The fan
            // keeps its timer, so the loop steps past it and its release starts counting in the
            // next frame.
            if (_running.size() < before) continue;
        }
        ++i;
    }
}

Vector3 PowerUpManager::RandomRingPoint() {
    const WaveManager* waves = WaveManager::Instance.Get();
    const float distance = waves ? waves->BuildingDistance() : 0.0f;
    const float angle = Random::Range(0.0f, 360.0f) * kDegreesToRadians;
    // A building distance of 10 gives a radius from 13 to 17; without a wave manager it is 3 to 7.
    // The angle is measured from the y axis, so 0 degrees lies straight up.
    const float r = Random::Range(distance + 3.0f, distance + 7.0f);
    return {std::sin(angle) * r, std::cos(angle) * r, 0.0f};
}

void PowerUpManager::ThrowIceCube() {
    Vector3 drop;
    const EnemyManager* enemies = EnemyManager::Instance.Get();
    if (Enemy* target = enemies ? enemies->FindRandomEnemy(true) : nullptr)
        drop = target->GetTransform().Position();
    else
        drop = RandomRingPoint();
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    GameObject* object = pool ? pool->GetPooledObject(kIceCube) : nullptr;
    IceCube* cube = object ? object->GetComponent<IceCube>() : nullptr;
    if (!cube) {
        Log::Warning("PowerUp", "no pooled '{}'; the cube is not thrown", kIceCube);
        return;
    }
    cube->Init(drop);
}

float PowerUpManager::TimeLeft(const PowerUp& powerUp) const {
    for (const Timer& t : _running)
        if (t.powerUp.get() == &powerUp) return t.deactivated ? 0.0f : std::max(t.timeLeft, 0.0f);
    return 0.0f;
}

const PowerUp* PowerUpManager::RunningTowerPowerUp() const {
    for (const Timer& t : _running)
        if (!t.deactivated && PowerUp::IsTowerPowerUp(t.powerUp->id)) return t.powerUp.get();
    return nullptr;
}

void PowerUpManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["running"] = static_cast<int>(_running.size());
    out["towerPowerupActive"] = towerPowerupActive;
    out["activePowerUp"] = activePowerUp ? activePowerUp->id : "";
}

}  // namespace dusk::game
