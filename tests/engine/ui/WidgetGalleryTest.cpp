// Every widget on one screen, drawn by the SDL backend: the picture is checked at a
// few pixels and saved as PNG ($DUSKTOWN_GALLERY_PNG, else the temp folder) for a
// look by eye. Needs a display (run it under xvfb-run); skipped without one.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/SdlRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Window.h"
#include "engine/input/InputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/WorldFollower.h"

using namespace dusk;

namespace {

// Three of these are looked up in the picture, so they must stay further apart than Near's
// tolerance. Fill and track differ by 30 / 255, about 0.12, in red and blue and by more in green.
const Color kPanel = Color::FromRgba8(34, 30, 44);
const Color kTrack = Color::FromRgba8(60, 60, 60);
const Color kFill = Color::FromRgba8(90, 200, 90);
const Color kRow = Color::FromRgba8(200, 120, 60);

// Shorthand for building the screen. It keeps only a reference to the world, which owns the
// objects, so a Gallery may go away once they are made.
class Gallery {
public:
    explicit Gallery(World& w) : world(w) {}

    // The centre is measured from the parent's bottom-left corner. Callers pass {} where a layout
    // group, a slider or a follower places the box afterwards.
    GameObject& Box(GameObject& parent, const std::string& name, Vector2 center, Vector2 size,
                    Color color) {
        GameObject& o = world.CreateObject(name, &parent);
        o.AddComponent<RectTransform>().Anchor({0, 0}, size, center);
        o.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        o.AddComponent<Image>().color = color;
        return o;
    }
    Label& Text(GameObject& parent, const std::string& text, float size) {
        GameObject& o = world.CreateObject("Text", &parent);
        o.AddComponent<RectTransform>().Stretch();
        auto& l = o.AddComponent<Label>();
        l.fontSize = size;
        l.SetText(text);
        return l;
    }
    Slider& Bar(GameObject& parent, Vector2 center, Vector2 size, float value) {
        GameObject& track = Box(parent, "Slider", center, size, kTrack);
        auto& s = track.AddComponent<Slider>();
        // The fill needs no size here, since SetValue below stretches it over its share of the
        // track.
        GameObject& fill = Box(track, "Fill", {}, {}, kFill);
        s.fillRect = fill.GetComponent<RectTransform>();
        s.SetValue(value);
        return s;
    }

    World& world;
};

// Builds the whole scene in canvas units. The panel covers x 40 to 1040 and y 600 to 1900, and the
// positions of its children count from (40, 600); the pixel checks in the test repeat these
// numbers, so a widget moved here has to be moved there too.
void Build(World& world) {
    Gallery g(world);
    GameObject& cam = world.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform.SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().backgroundColor = Color::FromRgba8(70, 110, 70);
    GameObject& hut = world.CreateObject("Hut");
    hut.transform.SetPosition({2.2f, -3.6f, 0});
    auto& sprite = hut.AddComponent<SpriteRenderer>();
    sprite.sprite = "ui/panel";
    sprite.size = {1.5f, 1.5f};

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = g.Box(canvas, "Panel", {540, 1250}, {1000, 1300}, kPanel);

    Label& title =
        g.Text(g.Box(panel, "Title", {500, 1200}, {600, 120}, Color::Clear()),
               "<b>Widgets</b> that <color=\"yellow\">fit</color> their box, however long", 90);
    // At size 90 the text is far too long for a box 600 wide, and without wrapping it has to
    // shrink onto a single line.
    title.bestFit = true;
    title.wrap = false;

    // The track covers panel x 100 to 900, so 0.65 puts the end of the fill at 100 + 0.65 × 800 =
    // 620. The handle reaches 20 to either side, clear of the sampled points at 150 and 850.
    Slider& slider = g.Bar(panel, {500, 1050}, {800, 50}, 0.65f);
    slider.handleRect = g.Box(slider.GetGameObject(), "Handle", {}, {40, 90}, Color::White())
                            .GetComponent<RectTransform>();

    GameObject& row = g.Box(panel, "Toggles", {500, 900}, {800, 120}, Color::Clear());
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 40;
    h.childAlignment = TextAlignment::MiddleCenter;
    auto& group = row.AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        GameObject& box = g.Box(row, "Toggle", {}, {100, 100}, Color::FromRgba8(230, 230, 230));
        auto& t = box.AddComponent<Toggle>();
        t.graphic = g.Box(box, "Check", {50, 50}, {60, 60}, kFill).GetComponent<Image>();
        // Joining comes before switching on, so the group's rule already holds when the middle
        // toggle goes on.
        t.SetGroup(&group);
        t.SetIsOn(i == 1);
    }

    GameObject& view = g.Box(panel, "List", {260, 420}, {420, 560}, Color::FromRgba8(20, 18, 26));
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = world.CreateObject("Content", &view);
    auto& crt = content.AddComponent<RectTransform>();
    crt.anchorMin = {0, 1};
    crt.anchorMax = {1, 1};
    crt.pivot = {0.5f, 1};
    crt.sizeDelta = {0, 0};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.controlChildWidth = true;
    // 12 rows of 100, 11 gaps of 10 and 20 of padding make the content 1330 high in a view of 560,
    // which leaves 770 to scroll.
    column.fitContent = true;
    column.spacing = 10;
    column.padding = {10, 10, 10, 10};
    for (int i = 0; i < 12; ++i)
        g.Text(g.Box(content, "Row", {}, {0, 100}, kRow), "Row " + std::to_string(i + 1), 44);
    scroll.content = &crt;

    GameObject& dd =
        g.Box(panel, "Dropdown", {740, 700}, {380, 90}, Color::FromRgba8(230, 230, 230));
    auto& dropdown = dd.AddComponent<Dropdown>();
    dropdown.options = {"Slow", "Normal", "Fast", "Faster"};
    Label& caption = g.Text(dd, "", 44);
    caption.color = Color::Black();
    dropdown.captionText = &caption;
    // Options and caption are in place before the choice is made; index 1 is "Normal".
    dropdown.SetValue(1);

    GameObject& bar = g.Bar(canvas, {}, {160, 24}, 0.4f).GetGameObject();
    bar.GetComponent<Slider>()->interactable = false;
    auto& follow = bar.AddComponent<WorldFollower>();
    follow.target = &hut;
    // Holds the bar one world unit above the hut's position, wherever the camera shows it.
    follow.worldOffset = {0, 1.0f};
}

// The colour of one pixel of an RGBA32 picture, y from the top.
Color PixelAt(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which can be more than 4 × width. The surface must already be
    // RGBA32, whose bytes lie in the order r, g, b, a, and the point must be inside it.
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return Color::FromRgba8(p[0], p[1], p[2], p[3]);
}

// Alpha is ignored; each colour channel may be off by 0.05, about 12 steps of 255.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f &&
           std::abs(a.b - b.b) < 0.05f;
}

TEST(WidgetGallery, DrawsEveryWidgetWithTheSdlBackend) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    // Declared before the world, so it is destroyed after it: the world's render service owns the
    // renderer that was made for this window.
    auto window = Window::Create({.hidden = true});
    if (!window) GTEST_SKIP() << "no video device";
    auto renderer = SdlRenderer::Create(*window, false);
    ASSERT_TRUE(renderer);
    World world;
    auto& render =
        world.AddService<RenderService>(std::move(renderer), std::string(DUSKTOWN_TEST_ASSETS));
    world.AddService<InputService>();
    world.AddService<UiEventSystem>();
    Build(world);
    FixedStepRunner run(world);
    // Layout has to run before the list is scrolled, because a normalized position only becomes an
    // offset once the content has its height.
    run.Frames(3);
    world.Find("Canvas/Panel/Dropdown")->GetComponent<Dropdown>()->Show();
    // 0.75 means (1 - 0.75) × 770 = 192.5 units down from the top. That puts a row across the
    // viewport's lower edge, so the cut-off check below samples a spot that an unmasked row would
    // cover.
    world.Find("Canvas/Panel/List")->GetComponent<ScrollRect>()->SetNormalizedPosition({0, 0.75f});
    run.Frames(2);

    const char* env = std::getenv("DUSKTOWN_GALLERY_PNG");
    std::string path =
        env ? env : (std::filesystem::temp_directory_path() / "widgets.png").string();
    // This only asks for the picture; the frame that follows has to be drawn before the file is
    // loaded.
    render.RequestScreenshot(path);
    run.Frames(1);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << path;
    // PixelAt reads four bytes per pixel in a fixed order, whatever format the loader chose.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // The sums below rest on this width. The first sample, panel (150, 1050), is canvas (190,
    // 1650) and so pixel (95, 960 - 825 = 135), counted from the top.
    ASSERT_EQ(s->w, 540);
    // Canvas scale 0.5; the panel's bottom-left is at canvas (40, 600).
    EXPECT_TRUE(Near(PixelAt(s, (40 + 150) / 2, 960 - (600 + 1050) / 2), kFill)) << "filled part";
    EXPECT_TRUE(Near(PixelAt(s, (40 + 850) / 2, 960 - (600 + 1050) / 2), kTrack)) << "the rest";
    // The list's viewport ends at canvas y 600 + 140; rows below it are cut off.
    EXPECT_FALSE(Near(PixelAt(s, (40 + 100) / 2, 960 - (600 + 130) / 2), kRow));
    SDL_FreeSurface(s);
}

}  // namespace
