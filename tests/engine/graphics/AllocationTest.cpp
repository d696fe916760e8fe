// A warm frame of hundreds of sprites allocates nothing: the render lists, the
// texture cache's key and the null renderer's records are all reused.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include <string>

#include "TempAssets.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/SpriteRenderer.h"

using namespace dusk;

TEST(RenderService, WarmFrameOfManySpritesAllocatesNothing) {
    test::TempAssets assets;
    // Eight pictures shared by 400 sprites, so 50 sprites draw from the same picture.
    for (int i = 0; i < 8; ++i) assets.Square("Characters/zombie_" + std::to_string(i), 64, 96);
    World world;
    auto& render = world.AddService<RenderService>(std::make_unique<NullRenderer>(SizeI{540, 960}),
                                                   assets.Root());
    world.CreateObject("Main Camera").AddComponent<Camera>().orthographicSize = 8;
    for (int i = 0; i < 400; ++i) {
        GameObject& o = world.CreateObject("z");
        // A grid of 20 by 20 from (-4, -6) to (3.6, 5.4). The view reaches 8 * 540 / 960 = 4.5
        // sideways and 8 up and down, so no sprite is culled.
        o.transform.SetPosition(
            {static_cast<float>(i % 20) * 0.4f - 4, static_cast<float>(i / 20) * 0.6f - 6});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = "Characters/zombie_" + std::to_string(i % 8);
        s.sortingOrder = i % 3;
        // Forty sprites carry a property block, so the flash path is measured too.
        if (i % 10 == 0) s.PropertyBlock().SetFloat(MaterialPropertyBlock::kFlashAmount, 0.5f);
    }
    // The first frames may allocate while lists grow and textures are made, so the count is read
    // after them.
    for (int i = 0; i < 3; ++i) render.RenderFrame(world);
    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 5; ++i) render.RenderFrame(world);
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    // Guards against a zero count that came from drawing nothing.
    EXPECT_EQ(render.LastSpriteCount(), 400);
}
