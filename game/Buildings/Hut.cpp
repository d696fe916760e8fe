/*
 * Keeps a hut's health, door and delete button up to date, and answers for the farmers who live in
 * it. The hut holds no list of residents: a farmer belongs to it while its homeHut points here, so
 * each question scans the worker manager's farmers. The door is judged again by a routine every
 * tenth of a second, and at once when the state becomes Active. Deleting only raises an event;
 * RemoveBuilding hands the hut to the building manager.
 */
#include "game/Buildings/Hut.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"

namespace dusk::game {

namespace {
constexpr float kFallbackHealth = 100.0f;
constexpr float kDoorPeriod = 0.1f;
constexpr float kDeleteButtonTime = 2.0f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void Hut::Awake() {
    Listen(*this, Events::WaveEnd, &Hut::SetMaxHealth);
    const SettingsData* settings = TownSettings();
    // A zero or negative setting leaves the buildTime the hut already has.
    if (settings && settings->buildHut > 0.0f) buildTime = settings->buildHut;
    SetHealth(settings && settings->hpHut > 0.0f ? settings->hpHut : kFallbackHealth);
    SetState(BuildingState::Building);
    UpdateHealthBar();
    Show(deleteObject, false);
    Show(nukeLauncher, false);
}

void Hut::OnEnable() {
    StartRoutine(DoorLoop());
}

Routine Hut::DoorLoop() {
    while (true) {
        co_await WaitForSeconds{kDoorPeriod};
        SetActiveState();
    }
}

// The capacity is rounded down: at 2.9 it is 2, so with two residents 2 < 2 fails and no third one
// fits.
bool Hut::HasCapacity() const {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    const int capacity =
        static_cast<int>(std::floor(UpgradeValue("hut_capacity_population", 0.0f)));
    int living = 0;
    if (workers)
        for (const Ref<Farmer>& f : workers->farmers)
            if (f && f->homeHut.Get() == this) ++living;
    return living < capacity;
}

void Hut::SetMaxHealth() {
    _health = _maxHealth;
    UpdateHealthBar();
}

void Hut::SetActiveState() {
    const bool wave = IsWaveActive();
    bool someoneOutside = false;
    if (WorkerManager* workers = WorkerManager::Instance.Get()) {
        for (const Ref<Farmer>& ref : workers->farmers) {
            Farmer* f = ref.Get();
            if (!f || f->homeHut.Get() != this) continue;
            // A farmer turning into an enemy does not hold the door open for itself.
            if (!f->IsHidingInHut() && !f->transformingToEnemy) someoneOutside = true;
            if (!wave && f->IsHidingInHut()) f->StopHiding();
        }
    }
    SetDoor(!wave || someoneOutside);
}

void Hut::SetDoor(bool open) {
    _doorOpen = open;
    Show(doorOpen, open);
    Show(doorClosed, !open);
}

void Hut::WorkersFlee(bool /*panicMode*/) {
    WorkerManager* workers = WorkerManager::Instance.Get();
    if (!workers) return;
    for (const Ref<Farmer>& ref : workers->farmers) {
        Farmer* f = ref.Get();
        if (!f || f->homeHut.Get() != this || !f->IsHidingInHut()) continue;
        // The links go before StopHiding, so the farmer no longer counts as a resident here.
        // Residents who are outside were skipped above and keep their home.
        f->building.Reset();
        f->homeHut.Reset();
        f->StopHiding();
    }
}

void Hut::SetState(BuildingState newState) {
    Building::SetState(newState);
    if (newState == BuildingState::Active) SetActiveState();
}

void Hut::BuildingClicked() {
    if (_state == BuildingState::Building || IsWaveActive()) return;
    Show(deleteObject, true);
    // A new click restarts the time: clicks at 0 s and 1.5 s hide the button at 3.5 s, not at 2 s.
    StopRoutine(_deleteHide);
    _deleteHide = StartRoutine(HideDeleteLater());
}

Routine Hut::HideDeleteLater() {
    co_await WaitForSeconds{kDeleteButtonTime};
    Show(deleteObject, false);
}

void Hut::DestroyHut() {
    EventBroker::ExecuteEvent(Events::BuildingDelete, this);
    HideDeleteObject();
}

void Hut::HideDeleteObject() {
    Show(deleteObject, false);
}

void Hut::RemoveBuilding(bool /*removeSpecials*/) {
    if (BuildingManager* manager = BuildingManager::Instance.Get()) manager->RemoveHut(*this);
}

}  // namespace dusk::game
