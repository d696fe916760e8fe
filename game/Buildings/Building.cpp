/*
 * Takes a building from construction through active use to removal, and handles pointer input on
 * it. AddBuildTime gathers work until SetState makes the building active; damage and repair change
 * _health, which UpdateHealthBar displays; BuildingDestroyed starts a delayed removal. PointerDown
 * begins either a repair during a wave or a press that Update may turn into a drag, and PointerUp
 * ends it. Drop then decides which spot _buildingSpot names, and Glide moves the building there.
 */
#include "game/Buildings/Building.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/TownAccess.h"
#include "game/Buildings/WorldBar.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

namespace {

constexpr float kDropDistance = 0.5f;
constexpr float kSnapDistance = 0.01f;
constexpr float kRemoveDelay = 1.0f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

float Distance2D(Vector3 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// Sets the current health along with the maximum, so a call on a damaged building also heals it
// fully.
void Building::SetHealth(float maxHealth) {
    _maxHealth = maxHealth;
    _health = maxHealth;
}

void Building::SetSpot(BuildingSpot* spot) {
    _buildingSpot = spot;
}

void Building::SetLevel(int level) {
    _level = level;
}

bool Building::DragAllowed() const {
    // The tutorial does not run yet, so nothing holds a drag back.
    return true;
}

// The bar is refreshed after the base call, so that it shows the health that call leaves behind.
void Building::Hit(float damage, Enemy* attacker) {
    Targetable::Hit(damage, attacker);
    UpdateHealthBar();
}

void Building::Die() {
    if (Died()) return;
    BuildingDestroyed(false, true, true, true);
    Targetable::Die();
}

void Building::UpdateHealthBar() {
    // A building without health set up (an absent setting) reads as whole, never as NaN.
    const float fill = _maxHealth > 0.0f ? _health / _maxHealth : 1.0f;
    if (WorldBar* bar = hpBar.Get()) bar->SetFill(fill);
    // A living, active building shows its bar only when damaged: 30 of 40 health gives 0.75 and
    // shows it, 40 of 40 gives 1 and hides it. In other states the container is left as it is.
    if (!Died() && _state == BuildingState::Active) Show(hpContainer, fill < 1.0f);
}

void Building::SetState(BuildingState newState) {
    // Assigned before the rest because UpdateHealthBar, called below for Active, reads _state.
    _state = newState;
    if (buildingActive) {
        Show(buildingActive, newState == BuildingState::Active);
        RestoreFrameRate();
    }
    if (buildingBuilding) {
        Show(buildingBuilding, newState == BuildingState::Building);
        if (newState == BuildingState::Building) BoostFrameRate();
    }
    if (buildingDestroyed) {
        Show(buildingDestroyed, newState == BuildingState::Destroyed);
        RestoreFrameRate();
    }
    // A wall stops here, so this method changes neither its bars nor its _builtTime.
    if (_type == BuildingType::Wall) return;
    switch (newState) {
        case BuildingState::Building:
            // Construction restarts from zero, so a building put back into this state needs its
            // whole buildTime again.
            _builtTime = 0.0f;
            if (progressSlider) progressSlider->GetGameObject().SetActive(true);
            SetProgressSlider(0.0f);
            Show(hpContainer, false);
            break;
        case BuildingState::Active:
            if (progressSlider) progressSlider->GetGameObject().SetActive(false);
            UpdateHealthBar();
            break;
        case BuildingState::Destroyed:
            if (progressSlider) progressSlider->GetGameObject().SetActive(false);
            Show(hpContainer, false);
            break;
    }
}

void Building::SetProgressSlider(float amount) {
    if (WorldBar* slider = progressSlider.Get()) slider->SetFill(amount);
}

// Adds work and completes the building once the total reaches buildTime. With a buildTime of 20,
// 15 units of work fill the slider to 0.75 and 5 more finish it. Later calls return at the state
// check, so the sound, the event and the quest progress come once per construction.
void Building::AddBuildTime(float amount) {
    // Work only counts on a standing building under construction: a dead one never completes.
    if (_state != BuildingState::Building || Died()) return;
    _builtTime += amount;
    // A build time of 0 (an absent setting) completes at the first work.
    const float progress = buildTime > 0.0f ? _builtTime / buildTime : 1.0f;
    SetProgressSlider(progress);
    if (progress < 1.0f) return;
    SetState(BuildingState::Active);
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayRoundRobinClip("building-finished");
    // Raised after SetState, so listeners already find the building active.
    EventBroker::ExecuteEvent(Events::BuildingBuilt);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
        analytics->LogEvent(std::string("built_") + BuildingTypeName(_type));
    if (_type == BuildingType::Tower)
        if (QuestManager* quests = QuestManager::Instance.Get())
            quests->IncreaseQuestProgress("build_towers", 1.0f);
}

int Building::GetWorkerCount() const {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    if (!workers) return 0;
    int count = 0;
    // The count is taken from the farmers' own building references on every call, so there is no
    // separate counter to keep in step. Empty references are skipped.
    for (const Ref<Farmer>& farmer : workers->farmers)
        if (farmer && farmer->building.Get() == this) ++count;
    return count;
}

void Building::BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                                 bool playDestroyedSound) {
    // Once a removal is under way further calls do nothing, so the flags of the first call decide
    // how it ends.
    if (_removing) return;
    if (SoundManager* sound = SoundManager::Instance.Get(); sound && playDestroyedSound)
        sound->PlaySoundClip("tower-destroyed");
    WorkersFlee(workerPanic);
    SetState(BuildingState::Destroyed);
    _removing = true;
    StartRoutine(RemoveAfterDelay(removeSpecials, updateStatus));
}

// Leaves the destroyed look standing for kRemoveDelay seconds before the object goes. With
// updateStatus false the spot keeps its state.
Routine Building::RemoveAfterDelay(bool removeSpecials, bool updateStatus) {
    co_await WaitForSeconds{kRemoveDelay};
    RemoveBuilding(removeSpecials);
    GetWorld().Destroy(&GetGameObject());
    // A building may already stand there again (a rebuild or a drop in the meantime).
    BuildingSpot* spot = _buildingSpot.Get();
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (updateStatus && spot && spot->spotState == SpotState::BUILT &&
        !(manager && manager->BuildingOn(*spot)))
        spot->UpdateStatus(SpotState::ON);
    // Comes after the spot update, so listeners see the spot's new state.
    EventBroker::ExecuteEvent(Events::BuildingDestroyed);
}

void Building::PointerDown(Vector2 world) {
    const SettingsData* settings = TownSettings();
    // During a wave a press repairs instead of dragging. It returns before _clicked is set, so
    // this press can become neither a click nor a drag.
    if (IsWaveActive()) {
        if (settings && settings->enableBuildingRepair && !_repairing) {
            _repairing = true;
            _repairRoutine = StartRoutine(RepairLoop());
        }
        return;
    }
    if (_state == BuildingState::Building) return;
    _clickTimer = 0.0f;
    _clicked = true;
    Vector3 position = GetTransform().Position();
    // Keeps the grabbed point under the pointer. A building at x = 5 pressed at 5.2 stores -0.2,
    // so moving the pointer to 7.2 puts it at 7 rather than making it jump to the pointer.
    _offset = {position.x - world.x, position.y - world.y, 0.0f};
}

Routine Building::RepairLoop() {
    const SettingsData* settings = TownSettings();
    if (!settings) co_return;
    // The settings are read once per press; a change takes effect when the next repair starts.
    const float tick = settings->buildingRepairTickRate;
    const float amount = settings->buildingRepairAmountPerTick;
    const float cost = static_cast<float>(settings->buildingRepairGoldCostPerTick);
    while (_repairing) {
        co_await WaitForSeconds{tick};
        // The press may have ended during the wait, in which case this tick must neither heal nor
        // charge.
        if (!_repairing) break;
        if (_health < _maxHealth) {
            // The heal is capped at the maximum: 95 of 100 plus 10 gives 100. At full health the
            // loop keeps waiting without charging, and resumes healing if damage comes while the
            // press is held.
            _health = std::min(_health + amount, _maxHealth);
            // The wallet refuses a charge it cannot pay; the heal stands either way.
            if (WalletManager* wallet = WalletManager::Instance.Get()) wallet->SpendBones(cost);
            UpdateHealthBar();
        }
    }
}

void Building::PointerUp(Vector2 world) {
    if (_repairing) {
        _repairing = false;
        StopRoutine(_repairRoutine);
    }
    // A press that only repaired, or that was ignored during construction, ends here without a
    // click, a drop or a save.
    if (!_clicked) return;
    if (_drag)
        Drop(world);
    else
        BuildingClicked();
    _drag = false;
    _clicked = false;
    // Saving comes last, after the drop or click has made its changes.
    if (DataManager* dm = DataManager::Instance.Get()) dm->Save();
}

// Ends a drag in one of three ways: trading places with the building on the target spot, moving to
// a free spot, or going back. Only the spot references and states change here; the movement itself
// is left to Glide.
void Building::Drop(Vector2 world) {
    BuildingManager* manager = BuildingManager::Instance.Get();
    BuildingSpot* own = _buildingSpot.Get();
    BuildingSpot* target =
        manager ? manager->FindClosestBuildingSpot(own, {world.x, world.y, 0.0f}) : nullptr;
    // The distance is measured from the release point, not from the building's centre, which can
    // differ from it by _offset.
    if (target && Distance2D(target->GetTransform().Position(), world) < kDropDistance) {
        // Who stands there decides, not the spot's state: a wall's delete popup can
        // leave its spot ON while the wall still stands.
        Building* other = manager->BuildingOn(*target);
        if (other && other != this) {
            // In a swap both spots stay occupied, so their states need no update. The other
            // building has to be told to glide as well.
            other->SetSpot(own);
            SetSpot(target);
            other->movingToOriginalSpot = true;
        } else if (!other && target->spotState == SpotState::ON) {
            // A move to a free spot must update both states, or the old spot would still count as
            // built on.
            SetSpot(target);
            target->UpdateStatus(SpotState::BUILT);
            if (own) own->UpdateStatus(SpotState::ON);
        }
        manager->UpdateWalls();
    }
    // Set whatever the outcome: with no suitable target _buildingSpot is unchanged, and the
    // building returns to where it came from.
    movingToOriginalSpot = true;
}

void Building::Update() {
    if (_clicked) {
        // Unscaled time measures how long the press is really held, even when the game's time
        // scale changes.
        _clickTimer += Time::UnscaledDeltaTime();
        if (_clickTimer > _clickAllowedTime && DragAllowed()) _drag = true;
        Vector2 pointer;
        if (_drag && PointerWorld(pointer))
            GetTransform().SetPosition({pointer.x + _offset.x, pointer.y + _offset.y, 0.0f});
        // Leaving here while pressed keeps Glide from pulling the building away from the pointer.
        return;
    }
    if (movingToOriginalSpot) Glide();
}

void Building::Glide() {
    BuildingSpot* spot = _buildingSpot.Get();
    if (!spot) {
        movingToOriginalSpot = false;
        return;
    }
    Vector3 from = GetTransform().Position();
    Vector3 to = spot->GetTransform().Position();
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::hypot(dx, dy);
    const float step = moveBackSpeed * Time::DeltaTime();
    // Lands exactly on the spot when this frame's step would reach or pass it. At speed 10 and a
    // frame of 0.016 s the step is 0.16, so a remaining 0.1 snaps instead of overshooting.
    if (distance <= kSnapDistance || distance <= step) {
        GetTransform().SetPosition({to.x, to.y, from.z});
        // Another speed set for a glide lasts until arrival, then the usual 10 returns.
        moveBackSpeed = 10.0f;
        movingToOriginalSpot = false;
        return;
    }
    // The distance is above kSnapDistance here, so the division never meets zero. The building's
    // own z is kept.
    GetTransform().SetPosition(
        {from.x + dx / distance * step, from.y + dy / distance * step, from.z});
}

void Building::Describe(nlohmann::json& out) const {
    Targetable::Describe(out);
    out["type"] = BuildingTypeName(_type);
    out["state"] = static_cast<int>(_state);
    out["level"] = _level;
    out["builtTime"] = _builtTime;
    out["buildTime"] = buildTime;
    // A slot of -1 means the building has no spot.
    out["slot"] = _buildingSpot ? _buildingSpot->buildingSlot : -1;
    out["dragging"] = _drag;
    out["repairing"] = _repairing;
}

}  // namespace dusk::game
