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

}  // namespace

void AddPopups(World& world, PopupManager& popups) {
    UIPopupRewardMenu& menu = UIPopupRewardMenu::Build(world.CreateObject("RewardMenuPopup"));
    UIPopupReward& reward = UIPopupReward::Build(world.CreateObject("RewardPopup"));
    Register(popups, PopupManager::kRewardMenu, menu);
    Register(popups, PopupManager::kReward, reward);
    const Ref<UIPopupReward> announcer(&reward);
    popups.SetAnnouncer(reward, [announcer](const RewardData& data) {
        if (announcer) announcer->Setup(data);
    });
    GameObject* wavesObject = world.FindIncludingInactive("WaveManager");
    WaveManager* waves = wavesObject ? wavesObject->GetComponent<WaveManager>() : nullptr;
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
