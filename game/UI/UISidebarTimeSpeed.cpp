/*
 * Sets the global time scale from a list of configured factors and shows the one in use. The
 * listed events all lead to UpdateState, which decides from the wave, the game over and the
 * highest wave whether the button shows, then applies either 1 or the selected factor.
 * CycleTimeModifier moves the selection and applies it directly.
 */
#include "game/UI/UISidebarTimeSpeed.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "game/Buildings/TownAccess.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/UI/HudState.h"

namespace dusk::game {

namespace {

// Null for a missing or an empty list, so callers may index it and take a remainder by its size.
const std::vector<int>* Modifiers() {
    const SettingsData* s = CurrentData::Settings();
    return s && s->timeModifiers && !s->timeModifiers->empty() ? &*s->timeModifiers : nullptr;
}

}  // namespace

void UISidebarTimeSpeed::Awake() {
    Listen(*this, Events::AddTimeSpeed, &UISidebarTimeSpeed::AddTimeSpeed);
    Listen(*this, Events::DataLoaded, &UISidebarTimeSpeed::UpdateState);
    Listen(*this, Events::WaveStart, &UISidebarTimeSpeed::UpdateState);
    Listen(*this, Events::WaveEnd, &UISidebarTimeSpeed::UpdateState);
    Listen(*this, Events::TutorialMode, &UISidebarTimeSpeed::UpdateState);
    Listen(*this, Events::LanguageChanged, &UISidebarTimeSpeed::UpdateState);
    Listen(*this, Events::GameOver, &UISidebarTimeSpeed::UpdateState);
}

void UISidebarTimeSpeed::Start() {
    UpdateState();
}

void UISidebarTimeSpeed::ShowFactor(int factor) {
    if (textTimerSpeed) textTimerSpeed->SetText("x" + std::to_string(factor));
}

void UISidebarTimeSpeed::UpdateState() {
    const SettingsData* settings = CurrentData::Settings();
    const bool shown = IsWaveActive() && !IsGameOver() && settings &&
                       HighestWave() >= settings->timeModifiersShowAfterWave;
    if (buttonSpeed) buttonSpeed->SetActive(shown);
    const std::vector<int>* modifiers = Modifiers();
    if (!shown) {
        // The time scale is global, so it must be put back whenever the button is hidden, or the
        // rest of the game would keep the wave's speed.
        Time::SetTimeScale(1.0f);
        return;
    }
    if (!modifiers) return;
    // The list may be shorter than when the index was chosen: index 3 in a list of three falls
    // back to 0.
    if (selectedTime < 0 || selectedTime >= static_cast<int>(modifiers->size())) selectedTime = 0;
    Time::SetTimeScale(static_cast<float>((*modifiers)[selectedTime]));
    ShowFactor((*modifiers)[selectedTime]);
}

void UISidebarTimeSpeed::CycleTimeModifier() {
    const std::vector<int>* modifiers = Modifiers();
    if (!modifiers) return;
    // With three factors the index goes 0, 1, 2 and back to 0.
    selectedTime = (selectedTime + 1) % static_cast<int>(modifiers->size());
    Time::SetTimeScale(static_cast<float>((*modifiers)[selectedTime]));
    ShowFactor((*modifiers)[selectedTime]);
}

// Adds the configured duration to the save's timerSpeed; the selected factor stays as it is.
void UISidebarTimeSpeed::AddTimeSpeed() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
        analytics->LogEvent("timespeed_add");
    const SettingsData* settings = CurrentData::Settings();
    if (SaveData* save = CurrentData::Save(); save && settings)
        save->timerSpeed += settings->timeSpeedDuration;
    UpdateState();
}

void UISidebarTimeSpeed::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["selectedTime"] = selectedTime;
    out["shown"] = buttonSpeed && buttonSpeed->ActiveSelf();
    out["text"] = textTimerSpeed ? textTimerSpeed->Text() : "";
}

}  // namespace dusk::game
