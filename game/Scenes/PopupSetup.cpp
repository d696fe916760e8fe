/*
 * Builds the reward menu and the reward popup, registers both with the popup manager and lets the
 * wave manager open the menu through its hooks. The managers are given closures that carry a Ref
 * to the popup and test it before each call, so a closure whose Ref is empty does nothing.
 */
#include "game/Scenes/PopupSetup.h"

#include "engine/core/World.h"
#include "game/Characters/WaveManager.h"
#include "game/Managers/PopupManager.h"
#include "game/UI/UIPopupReward.h"
#include "game/UI/UIPopupRewardMenu.h"

namespace dusk::game {

namespace {

template <class P>
void Register(PopupManager& popups, const char* name, P& popup) {
    const Ref<P> ref(&popup);
    popups.Register(
        name, popup,
        [ref] {
            if (ref) ref->Show();
        },
        [ref] { return ref && ref->IsOpen(); });
}

/// The popup `P` made from its template, named as the template (the console finds it by name).
template <class P>
P* Make(World& world) {
    GameObject* object = world.Instantiate(P::kTemplateName);
    if (!object) return nullptr;
    object->SetName(P::kTemplateName);
    return object->GetComponent<P>();
}

}  // namespace

void AddPopups(World& world, PopupManager& popups) {
    UIPopupRewardMenu* madeMenu = Make<UIPopupRewardMenu>(world);
    UIPopupReward* madeReward = Make<UIPopupReward>(world);
    // Both or neither: if one template or component is missing, nothing is registered and no hook
    // is set.
    if (!madeMenu || !madeReward) return;
    UIPopupRewardMenu& menu = *madeMenu;
    UIPopupReward& reward = *madeReward;
    Register(popups, PopupManager::kRewardMenu, menu);
    Register(popups, PopupManager::kReward, reward);
    const Ref<UIPopupReward> announcer(&reward);
    popups.SetAnnouncer(reward, [announcer](const RewardData& data) {
        if (announcer) announcer->Setup(data);
    });
    GameObject* wavesObject = world.FindIncludingInactive("WaveManager");
    WaveManager* waves = wavesObject ? wavesObject->GetComponent<WaveManager>() : nullptr;
    // Without a wave manager the popups stay registered and only its two hooks are left out, which
    // is why this lookup comes last.
    if (!waves) return;
    const Ref<UIPopupRewardMenu> menuRef(&menu);
    waves->hooks.rewardMenu = [menuRef](float modifier, int gained, int lost, bool won) {
        if (menuRef) menuRef->Setup(modifier, gained, lost, won);
    };
    waves->hooks.waveRewardMenu = [menuRef] {
        if (menuRef) menuRef->Setup();
    };
}

}  // namespace dusk::game
