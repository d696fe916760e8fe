#pragma once
// The game's cap-load scene (game/Scenes/CapLoadScene.h) on a World of its own,
// for benchmarks and the tests that guard them: the drawing, input and interface
// services (with hooks between them for a profiler's marks), the scene loaded and
// played until its load stands, the zombies at the town.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/TextureCache.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiEventSystem.h"
#include "game/Data/CurrentData.h"
#include "game/Scenes/CapLoadScene.h"

namespace dusk::test {

class CapLoadScene {
public:
    static inline const std::vector<std::string>& kPowerUps = game::CapLoadScene::kPowerUps;
    static constexpr double kFrame = 1.0 / 30.0;
    /// Frames the start may take before the load stands; far more than it needs.
    static constexpr int kMostLoadFrames = 300;

    struct Options {
        /// Draws the frames; a headless 540×960 screen when none.
        std::unique_ptr<Renderer> renderer;
        /// Runs on the empty World before any service is added (a profiler's first mark).
        std::function<void(World&)> beforeServices;
        /// Runs after the drawing, input and interface services, before the scene adds
        /// physics, navigation and animation (a mark between the two).
        std::function<void(World&)> afterUiServices;
        /// Seconds played after the load stands: by 30 s its zombies stand at the town.
        double warmSeconds = 30.0;
    };

    CapLoadScene() : CapLoadScene(Options{}) {}
    explicit CapLoadScene(Options options) {
        Log::SetLevel(LogLevel::Warning);
        Random::InitState(11);
        if (options.beforeServices) options.beforeServices(*world);
        if (!options.renderer) options.renderer = std::make_unique<NullRenderer>(SizeI{540, 960});
        world->AddService<RenderService>(std::move(options.renderer),
                                         TextureCache::DefaultAssetsRoot());
        world->AddService<InputService>().AddBackend<ScriptedInput>();
        world->AddService<UiEventSystem>();
        if (options.afterUiServices) options.afterUiServices(*world);
        game::CapLoadScene::Register(world->Scenes());
        world->Scenes().LoadScene(game::CapLoadScene::kName);
        // The figures in bench/README.md were measured at the game's starting zoom.
        if (game::CapLoadScene* scene = Find()) scene->fitView = false;
        run = std::make_unique<FixedStepRunner>(*world, kFrame);
        for (int i = 0; i < kMostLoadFrames && !Loaded(); ++i) run->Frames(1);
        if (!Loaded())
            Log::Error("CapLoad", "the load did not stand after {} frames", kMostLoadFrames);
        run->Frames(static_cast<int>(options.warmSeconds / kFrame));
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<FixedStepRunner> run;

    const game::SettingsData& Settings() const { return *game::CurrentData::Settings(); }
    int GridCells() const { return Scene().GridCells(); }
    int Buildings() const { return Scene().Buildings(); }
    int ZombiesAlive() const { return Scene().ZombiesAlive(); }
    int Farmers() const { return Scene().Farmers(); }
    int PowerUpsRunning() const { return Scene().PowerUpsRunning(); }

private:
    game::CapLoadScene* Find() const {
        const GameObject* object = world->Find(game::CapLoadScene::kName);
        return object ? object->GetComponent<game::CapLoadScene>() : nullptr;
    }
    const game::CapLoadScene& Scene() const { return *Find(); }
    bool Loaded() const { return Find() && Find()->IsLoaded(); }
};

}  // namespace dusk::test
