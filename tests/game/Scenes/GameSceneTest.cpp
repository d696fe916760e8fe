// The scenes as the program builds them: each manager alone on its object (a
// duplicate destroys its whole object), and every component's dump says whether
// it is enabled.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "game/Scenes/GameScene.h"
#include "game/Scenes/StartScene.h"

using namespace dusk;
using namespace dusk::game;

namespace {

// Visits an object before its children and goes down to any depth.
void ForEachObject(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (GameObject* child : object.Children()) ForEachObject(*child, visit);
}

// The game's own classes (dusk::game), by their mangled names.
bool IsGameComponent(const Component& component) {
    // The typeid of a reference gives the object's real class. "N4dusk4game" is the Itanium form
    // of a name nested in dusk::game, with each part preceded by its length, so the test relies on
    // a compiler that uses that scheme.
    return std::string(typeid(component).name()).find("N4dusk4game") != std::string::npos;
}

// The length is compared first because the subtraction is unsigned and would wrap for a text
// shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Scenes, EachManagerSitsAloneAndEveryComponentReportsItsEnabledState) {
    World world;
    FixedStepRunner run(world, 0.1);
    StartScene::Register(world.Scenes());
    GameScene::RegisterIfMissing(world.Scenes());
    for (const char* name : {StartScene::kName, GameScene::kName})
        ASSERT_NE(world.Scenes().LoadScene(name), nullptr) << name;
    int managers = 0;
    for (Scene* scene : world.Scenes().LoadedScenes()) {  // the persistent one too
        for (GameObject* root : scene->Roots()) {
            ForEachObject(*root, [&](GameObject& object) {
                for (const auto& component : object.Components()) {
                    if (!IsGameComponent(*component)) continue;
                    const std::string type = component->TypeName();
                    nlohmann::json out;
                    component->Describe(out);
                    EXPECT_TRUE(out.contains("enabled")) << type << " on " << object.Name();
                    if (!EndsWith(type, "Manager")) continue;
                    ++managers;
                    // The one component allowed is the manager itself. Anything placed beside it
                    // would be destroyed along with a duplicate.
                    EXPECT_EQ(object.Components().size(), 1u)
                        << type << " shares its object " << object.Name();
                    EXPECT_EQ(object.Name(), type);
                }
            });
        }
    }
    // Keeps the test from passing when the loops match nothing. It is a lower bound, so another
    // manager may be added without changing it.
    EXPECT_GE(managers, 11);
}

}  // namespace
