/*
 * Counts time up to lootTime and then pays the worker in one go. The start copies the bag's
 * amounts, and the last update checks the claim, pays, closes the bag and drops the worker's link
 * to it.
 */
#include "game/Characters/Tasks/Looting.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "game/Characters/LootBag.h"
#include "game/Managers/LootManager.h"

namespace dusk::game {

namespace {
constexpr int kLoot = Animator::StringToHash("Loot");
constexpr int kSpecial = Animator::StringToHash("Special");
}  // namespace

void Looting::OnStart() {
    _timer = 0.0f;
    _lootBones = _lootBolts = 0.0f;
    Worker* w = worker.Value().Get();
    if (!w) return;
    if (w->animator) {
        w->animator->SetBool(kSpecial, false);
        w->animator->SetBool(kLoot, true);
    }
    // The payment is fixed here; without a bag the amounts stay zero and the update fails at the
    // end.
    if (const LootBag* bag = w->lootBag.Get()) {
        _lootBones = bag->Bones();
        _lootBolts = bag->Bolts();
    }
}

TaskStatus Looting::OnUpdate() {
    _timer += Time::DeltaTime();
    if (_timer < lootTime) return TaskStatus::Running;
    Worker* w = worker.Value().Get();
    if (!w) return TaskStatus::Failure;
    // Cleared before the claim check, so a lost bag ends the animation too.
    if (w->animator) w->animator->SetBool(kLoot, false);
    LootBag* bag = w->lootBag.Get();
    // A pooled bag may have been reused meanwhile: only a bag still lying and still
    // claimed by this worker pays, and only once.
    if (!bag || !bag->IsClaimedBy(*w)) {
        w->lootBag.Reset();
        return TaskStatus::Failure;
    }
    w->AddLootBones(_lootBones);
    w->AddLootBolts(_lootBolts);
    if (const LootManager* loot = LootManager::Instance.Get()) loot->PlaySound("worker-looting");
    // Raised for bolts alone; the next start takes it down.
    if (_lootBolts > 0.0f && w->animator) w->animator->SetBool(kSpecial, true);
    bag->FinishedLooting();
    w->lootBag.Reset();
    return TaskStatus::Success;
}

}  // namespace dusk::game
