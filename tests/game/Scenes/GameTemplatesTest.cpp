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
#include "game/UI/LoadingScreen.h"
#include "game/UI/PowerUpBarCard.h"
#include "game/UI/UIEnergyCell.h"
#include "game/UI/UIPopupFeedback.h"
#include "game/UI/UIPopupPowerupIndicator.h"
#include "game/UI/UIPowerUpBar.h"

using namespace dusk;
using namespace dusk::game;

namespace {

template <class T>
bool Has(GameObject& object) {
    return object.GetComponent<T>() != nullptr;
}

TEST(GameTemplates, EachMakesTheComponentItIsCreatedFor) {
    struct Case {
        const char* name;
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
    };
    World world;
    RegisterGameTemplates(world.Templates());
    std::set<std::string> covered;
    for (const Case& c : cases) {
        GameObject* made = world.Instantiate(c.name);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_TRUE(c.has(*made)) << c.name;
        covered.insert(c.name);
    }
    for (const std::string& name : world.Templates().Names())
        EXPECT_TRUE(covered.count(name)) << "no case for the template " << name;
}

TEST(GameTemplates, TheStartSceneMakesItsLoadingScreenFromTheTemplate) {
    World world;
    FixedStepRunner run(world, 0.1);
    StartScene::Register(world.Scenes());
    ASSERT_NE(world.Scenes().LoadScene(StartScene::kName), nullptr);
    GameObject* screen = world.Find(LoadingScreen::kTemplateName);
    ASSERT_NE(screen, nullptr) << "named as the template, not as a clone";
    EXPECT_NE(screen->GetComponent<LoadingScreen>(), nullptr);
}

}  // namespace
