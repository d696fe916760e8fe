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
}

void UIWaveContainer::OnEnable() {
    ShowWaveButton();
}

void UIWaveContainer::ShowWaveButton() {
    if (!WaveManager::Instance || IsWaveActive() || !buttonWave) return;
    // No tutorial steps exist in this scene, so tutorial mode never hides it.
    buttonWave->SetActive(!TutorialMode());
}

}  // namespace dusk::game
