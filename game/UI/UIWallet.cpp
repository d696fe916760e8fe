#include "game/UI/UIWallet.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/ExperienceManager.h"
#include "game/UI/HudText.h"

namespace dusk::game {

void UIWallet::Awake() {
    Listen(*this, Events::WalletUpdate, &UIWallet::UpdateWallet);
    Listen(*this, Events::ExpUpdate, &UIWallet::UpdateExp);
    Listen(*this, Events::WalletBones, &UIWallet::PulseBones);
    Listen(*this, Events::WalletBolts, &UIWallet::PulseBolts);
    Listen(*this, Events::WalletBadges, &UIWallet::PulseBadges);
}

void UIWallet::Start() {
    UpdateWallet();
    UpdateExp();
}

void UIWallet::UpdateWallet() {
    const SaveData* save = CurrentData::Save();
    if (!save) return;
    if (textBones) textBones->SetText(Money(save->bones));
    if (textBolts) textBolts->SetText(Money(save->bolts));
    if (textBadges) textBadges->SetText(Money(save->badges));
}

void UIWallet::UpdateExp() {
    const ExperienceManager* exp = ExperienceManager::Instance.Get();
    if (!exp) return;
    if (expFill) expFill->fillAmount = exp->GetGoalPercent();
    if (textExp)
        textExp->SetText(std::to_string(static_cast<long>(std::nearbyint(exp->ExpCurrent()))) +
                         "/" + std::to_string(static_cast<long>(std::nearbyint(exp->NextGoal()))));
    if (!_expInited && textExp) Pulse(textExp.Get());
    _expInited = true;
}

void UIWallet::PulseBones() {
    Pulse(textBones.Get());
}
void UIWallet::PulseBolts() {
    Pulse(textBolts.Get());
}
// Badges come from experience, so the experience text pulses with them.
void UIWallet::PulseBadges() {
    Pulse(textExp.Get());
}

void UIWallet::Pulse(Label* label) {
    if (label && GetGameObject().ActiveInHierarchy()) StartRoutine(PulseRoutine(label));
}

Routine UIWallet::PulseRoutine(Ref<Label> label) {
    // Real time: a pulse looks the same at every battle speed.
    float t = 0.0f;
    while (label && t < kPulseSeconds) {
        const float s = 1.0f + kPulseScale * std::sin(3.14159265f * t / kPulseSeconds);
        label->GetGameObject().transform.SetLocalScale({s, s, 1.0f});
        co_await NextFrame{};
        t += Time::UnscaledDeltaTime();
    }
    if (label) label->GetGameObject().transform.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void UIWallet::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["bones"] = textBones ? textBones->Text() : "";
    out["bolts"] = textBolts ? textBolts->Text() : "";
    out["badges"] = textBadges ? textBadges->Text() : "";
    out["exp"] = textExp ? textExp->Text() : "";
}

}  // namespace dusk::game
