#include "game/UI/UIPopupPowerupIndicator.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Data/PowerUpData.h"
#include "game/Powerups/PowerUp.h"
#include "game/UI/HudStyle.h"
#include "game/UI/HudText.h"
#include "game/UI/PowerUpBarCard.h"
#include "game/UI/UIBuilder.h"
#include "game/UI/UIPopupFade.h"

namespace dusk::game {

namespace {
// Over the bar and the HUD, under the modal popups.
constexpr int kIndicatorOrder = 300;
}  // namespace

UIPopupPowerupIndicator& UIPopupPowerupIndicator::Build(GameObject& root) {
    using namespace hud;
    World::Batch batch(root.GetWorld());
    MakeRoot(root, kIndicatorOrder);
    // An announcement, not a window: presses go on to the map and the bar.
    root.GetComponent<CanvasGroup>()->blocksRaycasts = false;
    UIPopupFade::AddTo(root);
    auto& popup = root.AddComponent<UIPopupPowerupIndicator>();
    UIBuilder ui(root);
    // Just above the power-up bar, by the card that was tapped, so the wave banner and the
    // threat bar higher up stay readable when a power-up is fired as a wave starts.
    Image& panel =
        ui.AddImage("Panel", UIRect::At({0.5f, 0}, {620, 220}, {0, 390}), kBarDark, "ui/panel");
    panel.raycastTarget = false;
    UIBuilder inside(panel.GetGameObject());
    popup.iconBackground = &inside.AddImage(
        "IconBackground", UIRect::At({0, 0.5f}, {180, 180}, {22, 0}), Color::White());
    popup.iconBackground->preserveAspect = true;
    popup.icon = &UIBuilder(popup.iconBackground->GetGameObject())
                      .AddImage("Icon", UIRect::Fill({-36, -36}), Color::White());
    popup.icon->preserveAspect = true;
    popup.textName = &inside.AddLabel("Name", UIRect::At({1, 0.5f}, {380, 150}, {-24, 0}),
                                      {.fontSize = 80, .color = kAmber, .bestFit = true});
    root.SetActive(false);
    return popup;
}

void UIPopupPowerupIndicator::Setup(const PowerUp& powerUp) {
    const PowerUpData* data = powerUp.powerUpData;
    if (icon) icon->sprite = PowerUpBarCard::kIconPrefix + powerUp.id;
    if (iconBackground) iconBackground->sprite = PowerUpBarCard::kBackgroundPrefix + powerUp.id;
    if (textName) textName->SetText(data ? Tr(data->name) : powerUp.id);
    StopAllRoutines();  // a second power-up restarts the moment
    Show();
    StartRoutine(HideLater());
}

void UIPopupPowerupIndicator::PlayOpenSound() {
    PlaySound(kConfirmSound);
}

Routine UIPopupPowerupIndicator::HideLater() {
    co_await WaitForSeconds{kShowSeconds};
    Hide();
}

}  // namespace dusk::game
