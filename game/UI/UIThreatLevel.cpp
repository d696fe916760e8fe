#include "game/UI/UIThreatLevel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Characters/WorkerManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/UI/HudState.h"
#include "game/UI/HudText.h"

namespace dusk::game {

void UIThreatLevel::Awake() {
    Listen(*this, Events::WaveProgress, &UIThreatLevel::OnWaveProgress);
}

float UIThreatLevel::Fill() const {
    return progressBar ? progressBar->fillAmount : _progress;
}

void UIThreatLevel::Setup() {
    GetGameObject().SetActive(true);
    if (textThreat) textThreat->SetText(Tr("main.threat_level", CurrentWave() + 1));
    // A count left from the last wave must not show: the wave starts full.
    _enemiesToKill = -1;
    _fill.running = false;  // an ease of the last wave must not empty the new bar
    SetProgress(1.0f);
    _closing = false;
}

void UIThreatLevel::OnWaveProgress(int enemiesToKill) {
    _enemiesToKill = enemiesToKill;
    if (!GetGameObject().ActiveInHierarchy()) return;
    const int total = EnemiesInWave();
    // A wave of no zombies has nothing left to kill: empty, not 0 ÷ 0.
    const float target =
        total > 0 ? std::clamp(static_cast<float>(_enemiesToKill) / total, 0.0f, 1.0f) : 0.0f;
    _fill = {true, target, 0.0f, Time::FrameCount()};
    // The first step is taken at once (the new count shows in this frame); the next
    // in the following frame.
    StepFill();
}

void UIThreatLevel::Update() {
    if (_fill.running && _fill.startFrame != Time::FrameCount()) StepFill();
}

// Each step closes a share of what is left, the share growing with the time elapsed.
void UIThreatLevel::StepFill() {
    if (_fill.elapsed >= animationTime) {
        _fill.running = false;
        SetProgress(_fill.target);
        return;
    }
    const float fill = Fill();
    SetProgress(fill +
                std::clamp(_fill.elapsed / animationTime, 0.0f, 1.0f) * (_fill.target - fill));
    _fill.elapsed += Time::DeltaTime();
}

// Hidden mid-ease, the bar stays where it was, as a routine stopped with its object.
void UIThreatLevel::OnDisable() {
    _fill.running = false;
}

void UIThreatLevel::SetProgress(float progress) {
    _progress = progress;
    const int shown = (progress == 1.0f || _enemiesToKill < 0) ? EnemiesInWave() : _enemiesToKill;
    if (textProgress) textProgress->SetText(std::to_string(shown));
    if (progressBar) progressBar->fillAmount = progress;
    const WorkerManager* workers = WorkerManager::Instance.Get();
    if (shown <= 0 && !(workers && workers->FarmersTransformingCount() > 0)) _closing = true;
}

void UIThreatLevel::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["text"] = textProgress ? textProgress->Text() : "";
    out["fill"] = Fill();
    out["closing"] = _closing;
}

}  // namespace dusk::game
