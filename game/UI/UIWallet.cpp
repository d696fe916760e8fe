#include "game/UI/UIWallet.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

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
    if (textExp) {
        // Formatted on the stack: experience can change every frame of a battle.
        char text[48];
        const auto end = fmt::format_to_n(text, sizeof text, "{}/{}",
                                          static_cast<long>(std::nearbyint(exp->ExpCurrent())),
                                          static_cast<long>(std::nearbyint(exp->NextGoal())));
        textExp->SetText(std::string_view(text, std::min(end.size, sizeof text)));
    }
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
    if (!label || !GetGameObject().ActiveInHierarchy()) return;
    Pulsing* slot = nullptr;
    for (Pulsing& p : _pulses)
        if (p.label.Get() == label) slot = &p;
    for (Pulsing& p : _pulses)
        if (!slot && !p.label) slot = &p;
    if (!slot) return;
    // A growth during a pulse starts it again from the beginning.
    *slot = {label, 0.0f, Time::FrameCount()};
    label->GetGameObject().transform.SetLocalScale({1.0f, 1.0f, 1.0f});
}

void UIWallet::Update() {
    for (Pulsing& p : _pulses) {
        // A pulse started this frame first moves in the next, as a routine would.
        if (!p.label || p.startFrame == Time::FrameCount()) continue;
        // Real time: a pulse looks the same at every battle speed.
        p.t += Time::UnscaledDeltaTime();
        if (p.t >= kPulseSeconds) {
            EndPulse(p);
            continue;
        }
        const float s = 1.0f + kPulseScale * std::sin(3.14159265f * p.t / kPulseSeconds);
        p.label->GetGameObject().transform.SetLocalScale({s, s, 1.0f});
    }
}

// Hidden mid-pulse, a text comes back at its own size.
void UIWallet::OnDisable() {
    for (Pulsing& p : _pulses) EndPulse(p);
}

void UIWallet::EndPulse(Pulsing& p) {
    if (p.label) p.label->GetGameObject().transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    p = {};
}

void UIWallet::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["bones"] = textBones ? textBones->Text() : "";
    out["bolts"] = textBolts ? textBolts->Text() : "";
    out["badges"] = textBadges ? textBadges->Text() : "";
    out["exp"] = textExp ? textExp->Text() : "";
}

}  // namespace dusk::game
