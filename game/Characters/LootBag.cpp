/*
 * Runs a pooled bag's life from Setup to Hide. Setup resets content, claim and wave counters
 * before it activates the object; from then on the wave events switch the loop particles and
 * decide when the bag fades. A claim is held from both sides, the bag's _worker and the worker's
 * lootBag, and counts only while the two agree. Looting and fading both end in Hide.
 */
#include "game/Characters/LootBag.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationEventTable.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/Worker.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/LootManager.h"

namespace dusk::game {

namespace {
constexpr int kHide = Animator::StringToHash("Hide");

int CurrentWave() {
    const SaveData* save = TownSave();
    return save ? save->wave : 0;
}

// Without settings this gives 0, which WavesLeft takes as "bags never fade".
int FadeWaves() {
    const SettingsData* settings = TownSettings();
    return settings ? settings->bagDissapearWave : 0;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void LootBag::Awake() {
    Listen(*this, Events::WaveStart, &LootBag::OnWaveStart);
    Listen(*this, Events::WaveEnd, &LootBag::OnWaveEnd);
}

void LootBag::OnEnable() {
    Show(particleAppear, true);
    // A bag that appears during a wave starts without the loop particles and gets them from
    // OnWaveEnd.
    Show(particleLoop, !IsWaveActive());
}

void LootBag::Setup(float bones, float bolts, Vector3 position) {
    _bones = bones;
    _bolts = bolts;
    _worker.Reset();
    GetTransform().SetPosition(position);
    _wave = CurrentWave();
    _wavesStarted = 0;
    Show(bonesPicture, bolts <= 0.0f);
    Show(boltsPicture, bolts > 0.0f);
    GetGameObject().SetActive(true);
    if (animator && animator->Controller()) animator->Play("Appear", 0.0f);
}

void LootBag::SetWorker(Worker& worker) {
    _worker = &worker;
}

void LootBag::RemoveWorker() {
    _worker.Reset();
}

// A worker that was hidden or took another bag no longer counts, even though _worker still points
// to it.
bool LootBag::IsAssigned() const {
    const Worker* w = _worker.Get();
    return w && w->GetGameObject().ActiveSelf() && w->lootBag.Get() == this;
}

bool LootBag::IsClaimedBy(const Worker& worker) const {
    return GetGameObject().ActiveSelf() && _worker.Get() == &worker && worker.lootBag.Get() == this;
}

void LootBag::FinishedLooting() {
    Hide();
}

void LootBag::Hide() {
    if (LootManager* manager = LootManager::Instance.Get()) manager->RemoveBag(*this);
    _worker.Reset();
    GetGameObject().SetActive(false);
}

void LootBag::HideParticles() {
    Show(particleAppear, false);
}

int LootBag::WavesLeft() const {
    const int fade = FadeWaves();
    if (fade <= 0) return -1;
    // The smaller count wins. With a fade of 3, a bag dropped in wave 10 has min(13 - 12, 3 - 2) =
    // 1 left at wave 12 after two starts. If the counter then falls back to 8 and a third wave
    // starts, min(5, 0) = 0 and the bag fades anyway.
    return std::max(0, std::min(_wave + fade - CurrentWave(), fade - _wavesStarted));
}

void LootBag::OnWaveStart() {
    // Counted before the test so that the wave now starting is included: with a fade of 1, the
    // first start after the drop ends the bag.
    ++_wavesStarted;
    if (WavesLeft() == 0) {
        // With a controller the bag stays active until the animation's "Hide" event; without one
        // no event would come, so it is hidden directly.
        if (animator && animator->Controller())
            animator->SetTrigger(kHide);
        else
            Hide();
        return;
    }
    Show(particleLoop, false);
}

void LootBag::OnWaveEnd() {
    Show(particleLoop, true);
}

void LootBag::RegisterAnimationEvents(AnimationEventTable& table) {
    table.Add("Hide", [this] { Hide(); }).Add("HideParticles", [this] { HideParticles(); });
}

void LootBag::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["bones"] = _bones;
    out["bolts"] = _bolts;
    out["wave"] = _wave;
    out["assigned"] = IsAssigned();
}

}  // namespace dusk::game
