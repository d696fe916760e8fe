/*
 * Checks what the render service sends to the renderer: draw order, culling, placement, property
 * blocks, overlays and placeholders. The fixture builds a world with a camera and a null renderer
 * that records draws instead of showing them. A test adds sprites, runs frames and compares the
 * recorded draws of the latest frame with what it expects. The texture cache test at the end works
 * without a world and asks the cache for sizes directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TempAssets.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/ScreenOverlay.h"
#include "engine/graphics/SpriteRenderer.h"
#include "tests/support/LogCapture.h"

using namespace dusk;

namespace {

// 540×960 screen, camera at the origin with size 5: 96 pixels per world unit.
class RenderTest : public ::testing::Test {
protected:
    // At 100 pixels per unit the pictures a, b and c measure 1 by 1 world unit and wide measures 2
    // by 1.
    void SetUp() override {
        assets.Square("a", 100, 100);
        assets.Square("b", 100, 100);
        assets.Square("c", 100, 100);
        assets.Square("wide", 200, 100);
        auto r = std::make_unique<NullRenderer>(SizeI{540, 960});
        // The service takes ownership on the next line, so this plain pointer is kept for reading
        // the records and stays usable while the service holds that renderer.
        renderer = r.get();
        render = &world.AddService<RenderService>(std::move(r), assets.Root());
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>().orthographicSize = 5.0f;
    }
    // The object is named after its picture. The reference stays with the world, so a test can
    // change the sprite further before or between frames.
    SpriteRenderer& Sprite(const std::string& path, Vector3 at, int order = 0) {
        GameObject& o = world.CreateObject(path);
        o.transform.SetPosition(at);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sprite = path;
        s.sortingOrder = order;
        return s;
    }
    // Names in draw order, back to front. The records cover one frame, since tests that run
    // several frames still expect one name per sprite.
    std::vector<std::string> DrawnNames() const {
        std::vector<std::string> names;
        for (const DrawRecord& d : renderer->Draws()) names.push_back(d.name);
        return names;
    }

    // Declared before the world, so the picture files are removed after the world and its render
    // service are gone.
    test::TempAssets assets;
    World world;
    FixedStepRunner run{world};
    NullRenderer* renderer = nullptr;
    RenderService* render = nullptr;
};

using Names = std::vector<std::string>;

// The sprites are created in an order that differs from the expected one, so creation order alone
// cannot pass.
TEST_F(RenderTest, SortsByOrderThenHigherOnTheMapFirst) {
    Sprite("a", {0, -1});
    Sprite("b", {0, 1});
    Sprite("c", {0, 0}, -1);
    Sprite("wide", {0, -2}, 1);
    run.Frames(1);
    // Order first; within order 0, the higher b is behind the lower a.
    EXPECT_EQ(DrawnNames(), (Names{"c", "b", "a", "wide"}));
    EXPECT_EQ(renderer->FramesPresented(), 1);
}

TEST_F(RenderTest, EqualOrderAndHeightKeepsSceneOrder) {
    Sprite("b", {1, 0});
    Sprite("a", {-1, 0});
    // The second frame shows that the tie is settled the same way again and does not flicker.
    run.Frames(2);
    EXPECT_EQ(DrawnNames(), (Names{"b", "a"}));
}

TEST_F(RenderTest, ShowingAndHidingKeepsFirstEnabledOrderAndFreshPictures) {
    SpriteRenderer& first = Sprite("a", {1, 0});
    Sprite("b", {-1, 0});
    GameObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    // Moved under an inactive parent before the first frame, so it is not drawn until the parent
    // is activated.
    Sprite("wide", {0, 0}, 1).GetGameObject().SetParent(&parent);
    run.Frames(1);
    EXPECT_EQ(DrawnNames(), (Names{"a", "b"}));

    first.SetEnabled(false);
    parent.SetActive(true);
    run.Frames(1);
    EXPECT_EQ(DrawnNames(), (Names{"b", "wide"}));

    first.SetEnabled(true);
    // Although re-enabled last, this sprite keeps its early place before b, now under its new
    // picture's name.
    first.sprite = "c";
    run.Frames(1);
    EXPECT_EQ(DrawnNames(), (Names{"c", "b", "wide"}))
        << "equal keys draw in the order first enabled, a new picture shows at once";

    // Textures freed under the sprites' remembered ones: the next frame fetches anew.
    render->Textures().Clear();
    run.Frames(1);
    EXPECT_EQ(DrawnNames(), (Names{"c", "b", "wide"}));
    world.Destroy(&parent);
    // Destroying the parent takes its child wide along.
    run.Frames(2);
    EXPECT_EQ(DrawnNames(), (Names{"c", "b"}));
}

TEST_F(RenderTest, PlacesSpritesThroughTheCamera) {
    Sprite("a", {0, 0});
    SpriteRenderer& w = Sprite("wide", {1, 2});
    w.pivot = {0, 0};
    run.Frames(1);
    // The wide sprite is higher on the map and so is drawn first: it is record 0, and a is record
    // 1.
    ASSERT_EQ(renderer->Draws().size(), 2u);
    // 100 px at 100 px per unit = 1 unit = 96 screen pixels, centred on the screen.
    EXPECT_EQ(renderer->Draws()[1].rect, (RectF{270 - 48, 480 - 48, 96, 96}));
    // Pivot at the bottom-left: the picture extends right and up from (1, 2).
    EXPECT_EQ(renderer->Draws()[0].rect, (RectF{270 + 96, 480 - 2 * 96 - 96, 192, 96}));
}

TEST_F(RenderTest, NegativeScaleFlipsAndRotationTurnsClockwiseOnScreen) {
    SpriteRenderer& s = Sprite("a", {0, 0});
    // The sign of the scale becomes a flip and its size stretches the picture: 1 unit * 2 * 96
    // pixels = 192 wide.
    s.GetTransform().SetLocalScale({-2, 1, 1});
    s.GetTransform().SetLocalRotation(90);
    // Placed higher than the first sprite, so it is record 0.
    SpriteRenderer& t = Sprite("b", {0, 0.5f});
    t.flipY = true;
    run.Frames(1);
    ASSERT_EQ(renderer->Draws().size(), 2u);
    const DrawRecord& a = renderer->Draws()[1];
    EXPECT_TRUE(a.flipX);
    EXPECT_FALSE(a.flipY);
    EXPECT_FLOAT_EQ(a.rect.w, 192);
    EXPECT_FLOAT_EQ(a.rotation, -90)
        << "counter-clockwise on the map is clockwise on a y-down screen";
    EXPECT_TRUE(renderer->Draws()[0].flipY);
}

TEST_F(RenderTest, SkipsHiddenDisabledAndOffScreenSprites) {
    Sprite("a", {0, 0});
    Sprite("b", {0, 0}).GetGameObject().SetActive(false);
    Sprite("c", {0, 0}).SetEnabled(false);
    // The view ends 2.8125 units from the centre, so a sprite at x = 100 is culled.
    Sprite("wide", {100, 0});
    GameObject& parent = world.CreateObject("parent");
    // Active itself but under an inactive parent, which hides it just the same.
    Sprite("b", {0, 0}).GetGameObject().SetParent(&parent);
    parent.SetActive(false);
    run.Frames(1);
    EXPECT_EQ(DrawnNames(), (Names{"a"}));
    EXPECT_EQ(render->LastSpriteCount(), 1);
}

TEST_F(RenderTest, PropertyBlockFlashAndAlphaReachTheDraw) {
    SpriteRenderer& s = Sprite("a", {0, 0});
    s.color = Color{1, 0.5f, 1, 1};
    MaterialPropertyBlock block;
    // Filled from the sprite's present block first, because SetPropertyBlock hands back the block
    // as a whole.
    s.GetPropertyBlock(block);
    block.SetFloat(MaterialPropertyBlock::kFlashAmount, 0.75f);
    block.SetFloat(MaterialPropertyBlock::kAlpha, 0.5f);
    block.SetFloat("_Speed", 3.0f);
    s.SetPropertyBlock(block);
    run.Frames(1);
    ASSERT_EQ(renderer->Draws().size(), 1u);
    EXPECT_FLOAT_EQ(renderer->Draws()[0].flash, 0.75f);
    // The red, green and blue of the sprite pass through unchanged; the block brings the alpha to
    // 0.5.
    EXPECT_EQ(renderer->Draws()[0].color, (Color{1, 0.5f, 1, 0.5f}));
    EXPECT_FLOAT_EQ(s.PropertyBlock().GetFloat("_Speed"), 3.0f) << "unknown names are kept";
}

TEST_F(RenderTest, MissingPictureDrawsThePlaceholderAndLogsOnce) {
    // Held in an optional so that the capture can be ended before the checks below.
    std::optional<test::LogCapture> log(std::in_place);
    Sprite("Icons/Powerups/icon_powerup_3", {0, 0});
    Sprite("Icons/Powerups/icon_powerup_3", {1, 0});
    // Two sprites over three frames ask for the missing picture six times, yet one warning is
    // expected.
    run.Frames(3);
    const auto warnings = log->Messages(LogLevel::Warning, "Textures");
    log.reset();
    EXPECT_EQ(DrawnNames(), (Names{"placeholder", "placeholder"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Icons/Powerups/icon_powerup_3"), std::string::npos);
    EXPECT_EQ(render->Textures().MissingPaths().count("Icons/Powerups/icon_powerup_3"), 1u);
}

// Fills a small square in its own colour, so the colour in a record tells which overlay made it.
class TestOverlay : public ScreenOverlay {
public:
    TestOverlay(int order, Color c) : _order(order), _color(c) {}
    int OverlayOrder() const override { return _order; }
    void DrawOverlay(OverlayContext& context) override {
        context.renderer.FillRect({0, 0, 10, 10}, _color);
    }

private:
    int _order;
    Color _color;
};

TEST_F(RenderTest, OverlaysDrawOverSpritesByTheirOrder) {
    // The overlay with the higher order is created first, so creation order cannot give the
    // expected result. The sprite's order of 100 does not lift it over an overlay of order 0.
    world.CreateObject("top").AddComponent<TestOverlay>(5, Color::Red());
    world.CreateObject("under").AddComponent<TestOverlay>(0, Color::Black());
    Sprite("a", {0, 0}, 100);
    run.Frames(1);
    auto draws = renderer->Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].name, "a");
    EXPECT_EQ(draws[1].color, Color::Black());
    EXPECT_EQ(draws[2].color, Color::Red());
}

// The picture is 2 by 1 units, scaled to 4 by 3. The pivot at half the width puts the left edge at
// 1 - 2 = -1, and the pivot at the bottom keeps the lower edge at 1.
TEST_F(RenderTest, BoundsFollowPictureSizeScaleAndPivot) {
    SpriteRenderer& s = Sprite("wide", {1, 1});
    s.GetTransform().SetLocalScale({2, 3, 1});
    s.pivot = {0.5f, 0};
    RectF b = s.Bounds();
    EXPECT_FLOAT_EQ(b.x, -1);
    EXPECT_FLOAT_EQ(b.y, 1);
    EXPECT_FLOAT_EQ(b.w, 4);
    EXPECT_FLOAT_EQ(b.h, 3);
    s.size = {0.5f, 0.5f};
    // The scale still applies to an explicit size: 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(s.Bounds().w, 1) << "an explicit size wins over the picture's";
}

TEST(TextureCache, SizeBucketsShareTexturesAndCoverTheRequest) {
    test::TempAssets assets;
    assets.Square("pic", 64, 32);
    NullRenderer r;
    TextureCache cache(r, assets.Root());
    const Texture& t1 = cache.Get("pic", 100, 50);
    const Texture& t2 = cache.Get("pic", 104, 52);
    // The second request is 4 % larger than the first, so both fall into one bucket and return the
    // same object.
    EXPECT_EQ(&t1, &t2) << "within one 25 % step";
    EXPECT_GE(t1.Width(), 100);
    EXPECT_EQ(t1.Width(), t1.Height() * 2) << "rasterised at the picture's proportions";
    const Texture& big = cache.Get("pic", 300, 150);
    EXPECT_NE(&t1, &big);
    EXPECT_GE(big.Width(), 300);
    // For a 2:1 picture the height decides here: 200 high needs about 400 across, far more than
    // the 10 asked for.
    const Texture& stretched = cache.Get("pic", 10, 200);
    EXPECT_GE(stretched.Height(), 200) << "a stretched draw still gets enough pixels";
    // Info reports the picture's own size, whatever sizes were rasterised before.
    EXPECT_EQ(cache.Info("pic").size, (Vector2{64, 32}));
}

}  // namespace
