/*
 * On each wave start, writes the wave's number, shows the banner and starts a routine that hides
 * it again.
 */
#include "game/UI/UIStartEndWave.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/UI/HudState.h"

namespace dusk::game {

void UIStartEndWave::Awake() {
    Listen(*this, Events::WaveStart, &UIStartEndWave::OnWaveStart);
}

void UIStartEndWave::OnWaveStart() {
    if (textStartWave) textStartWave->SetText("<incr>" + std::to_string(NextWave()) + "</incr>");
    if (!startWave) return;
    startWave->SetActive(true);
    // An earlier wait must end first, or its hide would cut the new banner short.
    StopAllRoutines();
    StartRoutine(HideLater());
}

Routine UIStartEndWave::HideLater() {
    co_await WaitForSeconds{kShowSeconds};
    if (startWave) startWave->SetActive(false);
}

}  // namespace dusk::game
