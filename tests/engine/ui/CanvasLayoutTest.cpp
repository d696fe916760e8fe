/*
 * Checks how canvas units become screen pixels and recorded draws: first the canvas scale, then
 * the rect arithmetic, then what the renderer is handed. The first two tests run tables of cases
 * straight through the layout functions, while the later ones build a small tree in a UiTestWorld.
 * Where draws are checked, the test changes the objects, runs ui.Frame() and then reads the
 * records, which hold the latest frame and not a running total. Canvas and screen rects count y
 * upwards from the bottom, but recorded draws count it downwards from the top, so the expected
 * values are flipped.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Label.h"

using namespace dusk;

namespace {

using test::ExpectRect;

// The scale is the smaller of width / 1080 and height / 1920, so neither side of the reference is
// cut off. For 600×960 the ratios are 0.556 and 0.5; 0.5 wins, and the canvas becomes 600 / 0.5 =
// 1200 by 960 / 0.5 = 1920 units.
TEST(Canvas, ScalesSoTheWholeReferenceFits) {
    struct Case {
        SizeI screen;
        float scale;
        Vector2 canvas;  // canvas size in units
    };
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {1080, 1920}},        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 2400}, 1.0f, {1080, 2400}},         // a taller phone: more canvas height
        {{1920, 1080}, 0.5625f, {3413.33f, 1920}},  // landscape: height decides, more width
        {{600, 960}, 0.5f, {1200, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
        Canvas canvas;
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.screen), c.scale);
        RectF r = canvas.CanvasRect(c.screen);
        EXPECT_NEAR(r.w, c.canvas.x, 0.01f);
        EXPECT_NEAR(r.h, c.canvas.y, 0.01f);
    }
}

// The size is the parent's size times the anchor span, plus sizeDelta; the pivot then lands on the
// anchor point plus the position. For the top-right case the anchor is (500, 500), the offset puts
// the pivot at (495, 495), and a pivot of (1, 1) on an 80×40 rect gives the corner (415, 455).
// With stretched anchors a negative sizeDelta acts as a margin: 400 − 20 = 380 wide, centred on x
// 300, so it starts at 110.
TEST(RectTransform, AnchorsPivotSizeAndPositionGiveTheRect) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        RectF rect;  // in a parent of (100, 200, 400, 300)
    };
    const Case cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {250, 325, 100, 50}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, -20},
         {260, 305, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-5, -5}, {415, 455, 80, 40}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 300}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {0, 0},
         {110, 220, 380, 260}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {0, 10}, {100, 210, 400, 60}},
    };
    World world;
    GameObject& o = world.CreateObject("o");
    auto& rt = o.AddComponent<RectTransform>();
    // One RectTransform serves the whole table, so each pass must set all five fields or a case
    // would inherit values from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.position;
        Vector2 scale{1, 1};
        ExpectRect(rt.Layout({100, 200, 400, 300}, scale), c.rect);
    }
}

// Element places the centre of a child relative to its parent's bottom-left corner. The panel
// therefore starts at (540 − 300, 960 − 200) = (240, 760), and the button's centre lies at (340,
// 810).
TEST(RectTransform, ChildrenFollowParentsAndTheirScale) {
    test::UiTestWorld ui({540, 960});  // canvas scale 0.5
    GameObject& canvas = ui.MakeCanvas();
    GameObject& panel = ui.Element(canvas, "Panel", {540, 960}, {600, 400});
    GameObject& button = ui.Element(panel, "Button", {100, 50}, {100, 40});
    auto* rt = button.GetComponent<RectTransform>();
    ExpectRect(rt->CanvasRect(), {240 + 50, 760 + 30, 100, 40});
    ExpectRect(rt->ScreenRect(), {145, 395, 50, 20});

    // Half-scaled panel (a popup opening): the child shrinks towards the panel's pivot.
    panel.transform.SetLocalScale({0.5f, 0.5f, 1});
    // The panel shrinks about its centre pivot, which stays at (540, 960). The button's offset of
    // (100, 50) is halved as well, giving a centre of (440, 885) and a 50×20 rect from (415, 875).
    ExpectRect(panel.GetComponent<RectTransform>()->CanvasRect(), {390, 860, 300, 200});
    ExpectRect(rt->CanvasRect(), {390 + 25, 860 + 15, 50, 20});

    // SetScreenPosition moves the pivot onto a screen point, whatever the parents' scale.
    rt->SetScreenPosition({200, 500});
    // Reading the point back has to undo both the canvas scale of 0.5 and the panel's 0.5, hence a
    // tolerance instead of exact equality.
    Vector2 p = rt->ScreenPosition();
    EXPECT_NEAR(p.x, 200, 1e-3f);
    EXPECT_NEAR(p.y, 500, 1e-3f);
}

TEST(Canvas, DrawsParentsBeforeChildrenAndLaterSiblingsOnTop) {
    test::UiTestWorld ui({540, 960});
    GameObject& canvas = ui.MakeCanvas();
    GameObject& back = ui.Element(canvas, "Back", {540, 960}, {1080, 1920});
    back.GetComponent<Image>()->sprite = "ui/panel";
    ui.Element(back, "Child", {100, 100}, {100, 100}).GetComponent<Image>()->sprite = "ui/button";
    GameObject& over = ui.MakeCanvas("Over", 3);
    GameObject& top = ui.Element(over, "Top", {540, 960}, {200, 200});
    top.GetComponent<Image>()->color = Color::Red();
    // Made after the "Over" canvas and its child, yet expected before them in the draws: sorting
    // order between canvases outranks the order of creation.
    ui.Element(canvas, "Later", {540, 960}, {10, 10}).GetComponent<Image>()->sprite =
        "ui/progress_fill";
    ui.Frame();
    auto draws = ui.renderer->Draws();
    // Stops the test on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].name, "ui/panel");
    EXPECT_EQ(draws[1].name, "ui/button");
    EXPECT_EQ(draws[2].name, "ui/progress_fill");
    EXPECT_EQ(draws[3].kind, DrawRecord::Kind::FillRect) << "the higher-order canvas last";
    EXPECT_EQ(draws[3].color, Color::Red());
    // Renderer space is top-down: the child near the canvas's bottom-left lands low on screen.
    EXPECT_EQ(draws[0].rect, (RectF{0, 0, 540, 960}));
    // The child covers canvas y 50 to 150, which is 25 to 75 on screen at scale 0.5. Its top edge
    // is then 960 − 75 = 885 from the top.
    EXPECT_EQ(draws[1].rect, (RectF{25, 960 - 75, 50, 50}));
}

// Takes one 400×100 bar through the fill settings, with a frame after each change so that the next
// draw reflects it. Settings carry over from step to step, so the order of the steps matters.
TEST(Image, FillsCropThePictureFromTheOrigin) {
    test::UiTestWorld ui;
    GameObject& canvas = ui.MakeCanvas();
    auto* img = ui.Element(canvas, "Bar", {500, 500}, {400, 100}).GetComponent<Image>();
    img->sprite = "ui/progress_fill";
    img->type = Image::Type::Filled;
    img->fillAmount = 0.25f;
    ui.Frame();
    // Canvas (300, 450)-(700, 550) → renderer top-down y = 1920 - 550 = 1370.
    EXPECT_EQ(ui.renderer->Draws()[0].rect, (RectF{300, 1370, 100, 100}));
    // Origin 1 fills from the right: a quarter of 400 is 100, so the strip starts at 700 − 100 =
    // 600.
    img->fillOrigin = 1;
    ui.Frame();
    EXPECT_EQ(ui.renderer->Draws()[0].rect, (RectF{600, 1370, 100, 100}));
    img->fillMethod = Image::FillMethod::Vertical;
    img->fillOrigin = 0;
    ui.Frame();
    EXPECT_EQ(ui.renderer->Draws()[0].rect, (RectF{300, 1370 + 75, 400, 25})) << "from the bottom";
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillAmount = 0.5f;
    ui.Frame();
    ASSERT_EQ(ui.renderer->Draws()[0].kind, DrawRecord::Kind::Geometry);
    // Half a turn clockwise from the bottom covers the left half.
    EXPECT_EQ(ui.renderer->Draws()[0].rect, (RectF{300, 1370, 200, 100}));
    // An empty fill must issue no draw at all, not one of zero size.
    img->fillAmount = 0.0f;
    ui.Frame();
    EXPECT_TRUE(ui.renderer->Draws().empty());
}

TEST(Label, DrawsItsTextScaledWithTheCanvas) {
    test::UiTestWorld ui({540, 960});
    GameObject& canvas = ui.MakeCanvas();
    // The last argument leaves out the Image that Element otherwise adds, so the text is the
    // single draw counted below.
    GameObject& o = ui.Element(canvas, "Title", {540, 960}, {800, 100}, false);
    auto& label = o.AddComponent<Label>();
    label.fontSize = 60;
    label.SetText("<color=\"red\">3</color>/5");
    o.AddComponent<CanvasGroup>().alpha = 0.5f;
    ui.Frame();
    ASSERT_EQ(ui.renderer->Draws().size(), 1u);
    const DrawRecord& d = ui.renderer->Draws()[0];
    EXPECT_EQ(d.kind, DrawRecord::Kind::Text);
    // The markup reaches the renderer untouched; the label does not strip the tags itself.
    EXPECT_EQ(d.name, "<color=\"red\">3</color>/5");
    EXPECT_FLOAT_EQ(d.fontSize, 30) << "60 canvas units at scale 0.5";
    EXPECT_FLOAT_EQ(d.color.a, 0.5f) << "a canvas group fades it";
}

}  // namespace
