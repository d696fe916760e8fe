/*
 * Switches an energy cell's full marker and sets its partial fill, skipping whichever part is not
 * assigned.
 */
#include "game/UI/UIEnergyCell.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace dusk::game {

void UIEnergyCell::Setup(bool isFull) {
    if (full) full->SetActive(isFull);
    if (!isFull) SetFill(0.0f);
}

void UIEnergyCell::SetFill(float fill) {
    if (imageFill) imageFill->fillAmount = fill;
}

}  // namespace dusk::game
