#pragma once
// The bottom bar of menus (power-ups, troops, towers, tasks, library): each
// menu unlocks once the highest wave reaches its setting and shows "Complete
// wave N" until then. The bar slides out while a wave runs.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Button;
class GameObject;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIBottomBar : public Component {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "BottomBar";
    /// One locked-or-open menu of the bar.
    struct Menu {
        std::string name;
        Ref<GameObject> disabled;
        Ref<Button> button;
        Ref<Label> textUnlock;
    };
    enum MenuIndex { kTroops, kTowers, kTasks, kLibrary, kMenuCount };

    /// The bar's content; hidden while a wave runs ("Visible" false).
    Ref<GameObject> container;
    Ref<GameObject> questsNofication;
    Ref<GameObject> libraryNotification;
    std::array<Menu, kMenuCount> menus;

    void CheckMenus();
    void HideBottomBar();
    /// The tutorial shows or hides the bar's content.
    void ShowContent(bool show);
    bool IsVisible() const { return _visible; }
    void QuestNotification(bool claimable);
    void LibraryNotification(bool available);

    void OpenPowerUps();
    void OpenTroops();
    void OpenTowers();
    void OpenTasks();
    void OpenUpgrades();

    /// Menu name → unlocked, as the buttons show it.
    nlohmann::json MenusState() const;
    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetVisible(bool visible);
    void CheckMenusLater();
    Routine CheckMenusNextFrame();

    bool _visible = true;
};

}  // namespace dusk::game
