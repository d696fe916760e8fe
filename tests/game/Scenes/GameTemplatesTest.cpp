// The game's templates: every one the game registers makes the component its
// creators look for, and the start scene's loading screen keeps the name the
// console finds it by.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Bullets/Bullet.h"
#include "game/Bullets/BulletProjectile.h"
#include "game/Bullets/PooledEffect.h"
#include "game/Bullets/Projectile.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/Indicators/CoinIndicator.h"
#include "game/Characters/LootBag.h"
#include "game/Characters/Worker.h"
#include "game/Managers/EffectManager.h"
#include "game/Scenes/GameTemplates.h"
#include "game/Scenes/StartScene.h"
#include "game/Scenes/UITemplatesHud.h"
#include "game/UI/LoadingScreen.h"
#include "game/UI/PowerUpBarCard.h"
#include "game/UI/UIBottomBar.h"
#include "game/UI/UIEnergyCell.h"
#include "game/UI/UIPopupFeedback.h"
#include "game/UI/UIPopupPowerupIndicator.h"
#include "game/UI/UIPopupReward.h"
#include "game/UI/UIPopupRewardMenu.h"
#include "game/UI/UIPowerUpBar.h"
#include "game/UI/UISidebarTimeSpeed.h"
#include "game/UI/UIStartEndWave.h"
#include "game/UI/UIThreatContainer.h"
#include "game/UI/UITopBar.h"
#include "game/UI/UIWallet.h"
#include "game/UI/UIWaveContainer.h"

using namespace dusk;
using namespace dusk::game;

namespace {

// Each Has<T> is an ordinary function, so the table below can name it directly as its check.
template <class T>
bool Has(GameObject& object) {
    return object.GetComponent<T>() != nullptr;
}

// The canvas holds each part under its template's name, where the console looks.
bool HasEveryHudPart(GameObject& hud) {
    // Stops at the first part that is missing and doesn't say which; the failure message names
    // only the HUD template.
    for (const char* part :
         {UITopBar::kTemplateName, UIWallet::kTemplateName, UIThreatContainer::kTemplateName,
          UIStartEndWave::kTemplateName, UISidebarTimeSpeed::kTemplateName,
          UIWaveContainer::kTemplateName, UIBottomBar::kTemplateName})
        if (!hud.FindChild(part)) return false;
    return true;
}

// Checks both directions: every row must give an object with the expected component, and every
// registered name must have a row. A newly registered template therefore fails here until it is
// added to the table.
TEST(GameTemplates, EachMakesTheComponentItIsCreatedFor) {
    struct Case {
        // Only a pointer is kept, so the string behind it has to outlive the table. The
        // EffectManager names are static strings, which makes their c_str() usable here.
        const char* name;
        // A std::function rather than a type, so that a row can ask for more than one component,
        // as the HUD's row does with its seven parts.
        std::function<bool(GameObject&)> has;
    };
    const Case cases[] = {
        {"BuildingSpot", Has<BuildingSpot>},
        {"Tower", Has<Tower>},
        {"Hut", Has<Hut>},
        {"Wall", Has<Wall>},
        {"Farmer", Has<Farmer>},
        {"Worker", Has<Worker>},
        {"LootBag", Has<LootBag>},
        {"CoinIndicator", Has<CoinIndicator>},
        {"Bullet1", Has<Bullet>},
        {"Bullet2", Has<Bullet>},
        {"Bullet3", Has<Bullet>},
        {"Bomb", Has<Projectile>},
        {"BulletProjectile", Has<BulletProjectile>},
        {EffectManager::kMuzzleFlash.c_str(), Has<PooledEffect>},
        {EffectManager::kHitSpark.c_str(), Has<PooledEffect>},
        {EffectManager::kExplosion.c_str(), Has<PooledEffect>},
        {LoadingScreen::kTemplateName, Has<LoadingScreen>},
        {UIPopupFeedback::kTemplateName, Has<UIPopupFeedback>},
        {UIPowerUpBar::kTemplateName, Has<UIPowerUpBar>},
        {PowerUpBarCard::kTemplateName, Has<PowerUpBarCard>},
        {UIPowerUpBar::kEmptyCardTemplate, Has<Image>},
        {UIPowerUpBar::kEnergyCellTemplate, Has<UIEnergyCell>},
        {UIPopupPowerupIndicator::kTemplateName, Has<UIPopupPowerupIndicator>},
        {UIPopupRewardMenu::kTemplateName, Has<UIPopupRewardMenu>},
        {UIPopupReward::kTemplateName, Has<UIPopupReward>},
        {UITopBar::kTemplateName, Has<UITopBar>},
        {UIWallet::kTemplateName, Has<UIWallet>},
        {UIThreatContainer::kTemplateName, Has<UIThreatContainer>},
        {UIStartEndWave::kTemplateName, Has<UIStartEndWave>},
        {UISidebarTimeSpeed::kTemplateName, Has<UISidebarTimeSpeed>},
        {UIWaveContainer::kTemplateName, Has<UIWaveContainer>},
        {UIBottomBar::kTemplateName, Has<UIBottomBar>},
        {kHudTemplateName, HasEveryHudPart},
    };
    // There is no scene and no frame runner here: the components have to be present as soon as
    // Instantiate returns.
    World world;
    RegisterGameTemplates(world.Templates());
    // Names are stored as strings, so the lookup below compares text and not the addresses of the
    // table's pointers.
    std::set<std::string> covered;
    for (const Case& c : cases) {
        GameObject* made = world.Instantiate(c.name);
        // An assertion and not an expectation, because the next line dereferences the object. A
        // template that can't be made ends the test at that row.
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_TRUE(c.has(*made)) << c.name;
        covered.insert(c.name);
    }
    // Goes through what was really registered, so a template without a row is reported by name.
    for (const std::string& name : world.Templates().Names())
        EXPECT_TRUE(covered.count(name)) << "no case for the template " << name;
}

// Covers what the table can't: the start scene has to use the template and keep its exact name,
// since the console finds the screen by that name.
TEST(GameTemplates, TheStartSceneMakesItsLoadingScreenFromTheTemplate) {
    World world;
    FixedStepRunner run(world, 0.1);
    StartScene::Register(world.Scenes());
    ASSERT_NE(world.Scenes().LoadScene(StartScene::kName), nullptr);
    // No frame has run since loading, so the screen must already exist when LoadScene returns.
    GameObject* screen = world.Find(LoadingScreen::kTemplateName);
    ASSERT_NE(screen, nullptr) << "named as the template, not as a clone";
    // The name alone could belong to any object, so the component is checked as well.
    EXPECT_NE(screen->GetComponent<LoadingScreen>(), nullptr);
}

}  // namespace
