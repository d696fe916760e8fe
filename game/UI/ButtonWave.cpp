/*
 * Keeps the wave button's text current and turns a press into the start of a run. The text is
 * rebuilt when the button is enabled, the language changes or a wave becomes ready.
 */
#include "game/UI/ButtonWave.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/UI/HudState.h"
#include "game/UI/HudText.h"
#include "game/UI/PanAndZoom.h"

namespace dusk::game {

void ButtonWave::Awake() {
    Listen(*this, Events::WorkersChange, &ButtonWave::HideToolTip);
    Listen(*this, Events::LanguageChanged, &ButtonWave::UpdateData);
    Listen(*this, Events::WaveReady, &ButtonWave::UpdateData);
}

void ButtonWave::OnEnable() {
    UpdateData();
}

void ButtonWave::UpdateData() {
    if (!textWave) return;
    const SettingsData* settings = CurrentData::Settings();
    // Without settings, waves count as following each other. With the counter at 4, either text
    // receives 5 from NextWave().
    const bool chained = !settings || settings->autoStartNextWave;
    textWave->SetText(Tr(chained ? "main.wave" : "main.wave_num", NextWave()));
}

void ButtonWave::StartWave() {
    // The release of this press must not count as a tap on the map below.
    if (PanAndZoom* camera = PanAndZoom::Instance.Get()) camera->touchTimer = 2.0f;
    // When no run can start, the button and tooltip stay as they are, so the player can press
    // again.
    if (!StartRun()) return;
    if (toolTip) toolTip->SetActive(false);
    GetGameObject().SetActive(false);
}

void ButtonWave::HideToolTip() {
    if (toolTip && toolTip->ActiveSelf()) toolTip->SetActive(false);
}

void ButtonWave::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["text"] = textWave ? textWave->Text() : "";
}

}  // namespace dusk::game
