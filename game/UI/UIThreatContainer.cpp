/*
 * Turns wave events into calls on the threat bar, which works out its own contents.
 */
#include "game/UI/UIThreatContainer.h"

#include "engine/core/GameObject.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/UI/UIThreatLevel.h"

namespace dusk::game {

void UIThreatContainer::Awake() {
    Listen(*this, Events::WaveStart, &UIThreatContainer::OnWaveStart);
    Listen(*this, Events::WaveEnd, &UIThreatContainer::OnWaveEnd);
    Listen(*this, Events::GameOver, &UIThreatContainer::OnWaveEnd);
}

// Setup switches the bar's object back on, undoing what OnWaveEnd did after the last wave.
void UIThreatContainer::OnWaveStart() {
    if (threatLevel) threatLevel->Setup();
}

void UIThreatContainer::OnWaveEnd() {
    if (threatLevel) threatLevel->GetGameObject().SetActive(false);
}

}  // namespace dusk::game
