// The real SDL backend on SDL's dummy video driver (no display needed): pictures
// rasterised from SVG, the placeholder, the flash, text through the font chain,
// and a screenshot read back as PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "TempAssets.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/ScreenOverlay.h"
#include "engine/graphics/SdlRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Window.h"
#include "engine/graphics/text/FontLibrary.h"

using namespace dusk;

namespace {

// Channels are ints so that a failed check prints numbers and not characters.
struct Rgb {
    int r, g, b;
};

// Reads one pixel in whatever format the surface has. Rows are stepped by the pitch, which can
// exceed width times bytes per pixel. Nothing checks the bounds, so x and y must lie inside the
// surface.
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 p = 0;
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
}

// Draws one line that mixes Latin, Cyrillic and Han letters, so more than one face may be needed,
// with a red run in the middle.
class TextOverlay : public ScreenOverlay {
public:
    void DrawOverlay(OverlayContext& context) override {
        TextDraw t;
        t.text = "Dusk <color=#FF0000>Сумерки</color> 黄昏";
        t.fontSize = 40;
        t.rect = {0, 0, 540, 100};
        context.renderer.DrawText(t);
    }
};

TEST(SdlBackend, DrawsPicturesTextAndSavesAScreenshot) {
    // SDL reads this variable when its video part starts, so it must be set before the window is
    // created.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowSettings settings;
    settings.hidden = true;
    std::string error;
    auto window = Window::Create(settings, &error);
    if (!window) GTEST_SKIP() << "no SDL video: " << error;
    auto renderer = SdlRenderer::Create(*window, false);
    ASSERT_NE(renderer, nullptr);
    SizeI size = renderer->OutputSize();
    ASSERT_GT(size.width, 0);

    test::TempAssets assets;
    assets.Square("green", 100, 100, "#00ff00");
    std::string shot = assets.Root() + "/shot.png";
    {
        World world;
        // The renderer moves into the service here, so the local pointer is empty from now on and
        // the output size had to be read earlier.
        auto& render = world.AddService<RenderService>(std::move(renderer), assets.Root());
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        auto& camera = cam.AddComponent<Camera>();
        camera.backgroundColor = Color::FromRgba8(0, 0, 64);
        // Returns the sprite so that the caller can go on to set a flash on it.
        auto sprite = [&](const char* path, float x) -> SpriteRenderer& {
            GameObject& o = world.CreateObject(path);
            o.transform.SetPosition({x, 0});
            auto& s = o.AddComponent<SpriteRenderer>();
            s.sprite = path;
            return s;
        };
        sprite("green", 0);
        sprite("missing/picture", -2);
        sprite("green", 2).PropertyBlock().SetFloat(MaterialPropertyBlock::kFlashAmount, 1.0f);
        world.CreateObject("text").AddComponent<TextOverlay>();
        // Must be requested before the frame runs, because that frame is the one captured.
        render.RequestScreenshot(shot);
        FixedStepRunner(world).Frames(1);
    }
    // The surface belongs to the test and is freed at its end.
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    const int cx = png->w / 2, cy = png->h / 2;
    // The camera shows 10 world units from top to bottom, so an image 960 pixels high has 96
    // pixels per unit.
    const float ppu = static_cast<float>(png->h) / 10.0f;
    Rgb centre = PixelAt(png, cx, cy);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.r, 0);
    // The middle of the sprite at x = 2. The picture itself is green, so high red and blue values
    // can only come from the flash.
    Rgb flashed = PixelAt(png, cx + static_cast<int>(2 * ppu), cy);
    EXPECT_GT(flashed.r, 240) << "a full flash is white";
    EXPECT_GT(flashed.b, 240);
    // The placeholder checker: a magenta or black cell, never the background.
    Rgb holder = PixelAt(png, cx - static_cast<int>(2 * ppu) - 2, cy - 2);
    EXPECT_TRUE((holder.r == 255 && holder.b == 255 && holder.g == 0) ||
                (holder.r == 0 && holder.b == 0))
        << holder.r << "," << holder.g << "," << holder.b;
    // The lower left corner, which no sprite or text reaches.
    Rgb background = PixelAt(png, 5, png->h - 5);
    EXPECT_EQ(background.b, 64);
    // Text: white and red pixels in the top band.
    int white = 0, red = 0;
    // The sprites lie within half a unit of the middle row, so white or red pixels in this top
    // band come from the text. The thresholds skip most of the blended pixels at glyph edges.
    for (int y = 0; y < 60 && y < png->h; ++y)
        for (int x = 0; x < png->w; ++x) {
            Rgb p = PixelAt(png, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
            if (p.r > 200 && p.g < 60 && p.b < 100) ++red;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50) << "the <color> run";
    SDL_FreeSurface(png);
}

// A window that opens after the World started: what the null renderer was asked to
// draw is rasterised ahead, and the window's first frame draws it without a miss.
TEST(SdlBackend, ARendererTakingOverGetsThePicturesDrawnSoFarMadeAhead) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowSettings settings;
    settings.hidden = true;
    std::string error;
    auto window = Window::Create(settings, &error);
    if (!window) GTEST_SKIP() << "no SDL video: " << error;
    auto renderer = SdlRenderer::Create(*window, false);
    ASSERT_NE(renderer, nullptr);
    renderer->WarmUp();
    // The null renderer gets the same output size, so the sizes it asks for match those the real
    // renderer needs later.
    const SizeI size = renderer->OutputSize();

    test::TempAssets assets;
    assets.Square("green", 100, 100, "#00ff00");
    assets.Square("red", 100, 50, "#ff0000");
    std::string shot = assets.Root() + "/shot.png";
    {
        World world;
        auto& render =
            world.AddService<RenderService>(std::make_unique<NullRenderer>(size), assets.Root());
        render.Textures().RasterizeAhead();
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>();
        for (auto [path, x] : {std::pair{"green", 0.0f}, std::pair{"red", 2.0f}}) {
            GameObject& o = world.CreateObject(path);
            o.transform.SetPosition({x, 0});
            o.AddComponent<SpriteRenderer>().sprite = path;
        }
        FixedStepRunner run(world);
        run.Frames(1);
        // Two pictures at one size each. Later counts are compared with this number.
        ASSERT_EQ(render.Textures().TextureCount(), 2u);

        // The new renderer takes over between frames, and the count is checked before another
        // frame could ask for a picture.
        render.SetRenderer(std::move(renderer));
        EXPECT_EQ(render.Textures().TextureCount(), 2u) << "made before the next frame asks";
        render.RequestScreenshot(shot);
        run.Frames(1);
        // A picture asked for at another size would have added a third texture.
        EXPECT_EQ(render.Textures().TextureCount(), 2u) << "the frame found every picture made";
        EXPECT_TRUE(render.Textures().MissingPaths().empty());
    }
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    const float ppu = static_cast<float>(png->h) / 10.0f;
    // Samples the middle of the sprites at x = 0 and x = 2.
    Rgb green = PixelAt(png, png->w / 2, png->h / 2);
    Rgb red = PixelAt(png, png->w / 2 + static_cast<int>(2 * ppu), png->h / 2);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    SDL_FreeSurface(png);
}

// The software renderer draws resized pictures from copies at the drawn size,
// flipped ones from mirrored copies and rotated ones itself: each still lands where
// and how the transform says, frame after frame.
TEST(SdlBackend, SoftwareRendererPlacesResizedFlippedAndRotatedPictures) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowSettings settings;
    settings.hidden = true;
    auto window = Window::Create(settings);
    if (!window) GTEST_SKIP() << "no SDL video";
    auto renderer = SdlRenderer::Create(*window, false);
    ASSERT_NE(renderer, nullptr);
    // The copies under test belong to the software path, so an accelerated renderer would prove
    // nothing here.
    if (!renderer->IsSoftware()) GTEST_SKIP() << "an accelerated renderer started";

    // 200×100: the left half red, the right half blue; 2 × 1 world units.
    test::TempAssets assets;
    assets.Write("halves",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
                 "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
                 "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"#0000ff\"/></svg>");
    std::string shot = assets.Root() + "/shot.png";
    {
        World world;
        auto& render = world.AddService<RenderService>(std::move(renderer), assets.Root());
        GameObject& cam = world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>().backgroundColor = Color::Black();
        // Returns the object rather than the sprite, since two of the three callers change the
        // transform.
        auto sprite = [&](Vector2 at) -> GameObject& {
            GameObject& o = world.CreateObject("halves");
            o.transform.SetPosition({at.x, at.y});
            o.AddComponent<SpriteRenderer>().sprite = "halves";
            return o;
        };
        // 2 by 1 units grow to 2.6 by 1.3, so the picture ends 1.3 from its centre: the samples at
        // 1.1 fall inside and the one at 1.5 outside.
        sprite({0, 3}).transform.SetLocalScale({1.3f, 1.3f, 1});  // between size buckets
        sprite({0, 0}).GetComponent<SpriteRenderer>()->flipX = true;
        // Turned upright, the picture is 1 wide and covers y from -4 to -2, so the sample 0.7 to
        // the side hits the background.
        sprite({0, -3}).transform.SetLocalRotation(90);  // counter-clockwise: left goes down
        FixedStepRunner run(world);
        run.Frames(3);  // copies are made for a size seen twice
        // Requested after the earlier frames, so the shot shows the reused copies and not the
        // first draw.
        render.RequestScreenshot(shot);
        run.Frames(1);
    }
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    const float ppu = static_cast<float>(png->h) / 10.0f;  // orthographic size 5
    // Turns world units into image pixels around the centre; y is subtracted because image rows
    // run downwards.
    const auto at = [&](float x, float y) {
        return PixelAt(png, static_cast<int>(png->w / 2 + x * ppu),
                       static_cast<int>(png->h / 2 - y * ppu));
    };
    struct Case {
        const char* what;
        float x, y;
        Rgb expected;
    };
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
    const Case cases[] = {
        {"resized: left half", -1.1f, 3, red}, {"resized: right half", 1.1f, 3, blue},
        {"resized: beyond", 1.5f, 3, black},   {"flipped: left half", -0.6f, 0, blue},
        {"flipped: right half", 0.6f, 0, red}, {"rotated: below", 0, -3.6f, red},
        {"rotated: above", 0, -2.4f, blue},    {"rotated: beside", 0.7f, -3, black},
    };
    for (const Case& c : cases) {
        Rgb p = at(c.x, c.y);
        // A little tolerance, as resizing and rotating may blend colours slightly.
        EXPECT_NEAR(p.r, c.expected.r, 8) << c.what;
        EXPECT_NEAR(p.g, c.expected.g, 8) << c.what;
        EXPECT_NEAR(p.b, c.expected.b, 8) << c.what;
    }
    SDL_FreeSurface(png);
}

TEST(FontLibrary, PicksAFaceThatHasEachGlyph) {
    FontLibrary fonts;
    // Without both faces installed the checks below could not tell one face from another.
    if (!fonts.HasFace("DejaVuSans") || !fonts.HasFace("NotoSansCJK-SC"))
        GTEST_SKIP() << "fonts missing";
    TTF_Font* latin = fonts.FontFor(U'A', 24, 0);
    TTF_Font* han = fonts.FontFor(U'黄', 24, 0);
    TTF_Font* hangul = fonts.FontFor(U'좀', 24, 0);
    ASSERT_NE(han, nullptr);
    EXPECT_NE(latin, han);
    // Asks SDL_ttf itself whether the face holds the glyph, independent of how the library chose
    // it.
    EXPECT_TRUE(TTF_GlyphIsProvided32(han, U'黄'));
    EXPECT_TRUE(TTF_GlyphIsProvided32(hangul, U'좀'));
    EXPECT_TRUE(TTF_GlyphIsProvided32(fonts.FontFor(U'Ж', 24, 0), U'Ж'));

    // From here on the preferred face is a CJK one, which changes the answer for Latin letters as
    // well.
    EXPECT_TRUE(fonts.SetPrimary("NotoSansCJK-JP"));
    EXPECT_EQ(fonts.FontFor(U'A', 24, 0), fonts.BaseFont(24, 0))
        << "the primary face draws Latin too";
    // An unknown face is refused and the earlier choice stays in force.
    EXPECT_FALSE(fonts.SetPrimary("Comic"));
    EXPECT_EQ(fonts.Primary(), "NotoSansCJK-JP");
}

}  // namespace

namespace {

TEST(Window, PortraitByDefaultWithPixelAndPointSizes) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowSettings settings;
    settings.hidden = true;
    auto window = Window::Create(settings);
    if (!window) GTEST_SKIP() << "no SDL video";
    EXPECT_EQ(window->Size(), (SizeI{540, 960}));
    // On a high-density display the drawable area has more pixels than the window has points, so a
    // lower limit is checked instead of an exact size.
    EXPECT_GE(window->DrawableSize().width, 540);
    EXPECT_GE(window->PixelScale(), 1.0f);
    window->SetTitle("Dusktown test");
    // A video driver may refuse fullscreen, so the state is checked only after a reported success.
    if (window->SetFullscreen(true)) {
        EXPECT_TRUE(window->IsFullscreen());
    }
    window->SetFullscreen(false);
}

}  // namespace
