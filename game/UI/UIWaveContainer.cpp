#include "game/UI/UIWaveContainer.h"

#include "engine/core/GameObject.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/WaveManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/UI/HudState.h"

namespace dusk::game {

void UIWaveContainer::Awake() {
    Listen(*this, Events::WaveEnd, &UIWaveContainer::ShowWaveButton);
    Listen(*this, Events::WaveReady, &UIWaveContainer::ShowWaveButton);
    Listen(*this, Events::TutorialMode, &UIWaveContainer::ShowWaveButton);
    // The button hides itself when pressed; a wave started another way (a chained run,
    // the console) must not leave it standing above the power-up bar.
    Listen(*this, Events::WaveStart, &UIWaveContainer::HideWaveButton);
}

void UIWaveContainer::OnEnable() {
    ShowWaveButton();
}

void UIWaveContainer::ShowWaveButton() {
    if (!WaveManager::Instance || IsWaveActive() || !buttonWave) return;
    // No tutorial steps exist in this scene, so tutorial mode never hides it.
    buttonWave->SetActive(!TutorialMode());
}

void UIWaveContainer::HideWaveButton() {
    if (buttonWave) buttonWave->SetActive(false);
}

}  // namespace dusk::game
