// A warm frame of a busy screen (pictures, fills, labels) allocates nothing, and
// neither does the pointer-over-UI test.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "UiTestWorld.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/WorldFollower.h"

using namespace dusk;

// Calls RenderFrame directly instead of stepping the world, so the count covers drawing and
// raycasting alone; the next test measures whole frames.
TEST(UiFrame, WarmFrameAndRaycastsAllocateNothing) {
    test::UiTestWorld ui;
    GameObject& canvas = ui.MakeCanvas();
    for (int i = 0; i < 60; ++i) {
        // Six columns and ten rows, 180 apart: i / 6 is an integer division and gives the row.
        GameObject& cell = ui.Element(
            canvas, "Cell", {90.0f + (i % 6) * 180.0f, 100.0f + (i / 6) * 180.0f}, {160, 160});
        auto* img = cell.GetComponent<Image>();
        img->sprite = i % 2 ? "ui/panel" : "ui/button";
        if (i % 3 == 0) {
            img->type = Image::Type::Filled;
            img->fillMethod = Image::FillMethod::Radial360;
            img->fillAmount = 0.3f;
        }
        GameObject& text = ui.Element(cell, "Text", {80, 80}, {160, 60}, false);
        text.AddComponent<Label>().SetText("<color=\"red\">" + std::to_string(i * 125) +
                                           "</color> bones");
    }
    auto* render = ui.world.GetService<RenderService>();
    // The first frames and the first raycast may allocate while their storage grows, so they run
    // before the count is taken.
    for (int i = 0; i < 3; ++i) render->RenderFrame(ui.world);
    UiRaycaster::Raycast({500, 500});
    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 5; ++i) {
        render->RenderFrame(ui.world);
        // The point lies in cell 14, which covers x 370 to 530 and y 380 to 540, so the ray has
        // something to hit.
        UiRaycaster::Raycast({500, 500});
    }
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    // 60 images and 60 labels; the text objects are made without an image. This also shows that
    // the frames counted above were not empty.
    EXPECT_EQ(ui.renderer->Draws().size(), 120u);
}

// Bars over map objects, a scrolling masked list in a layout group, best-fit labels:
// whole frames (event routing, widget updates, layout, drawing) allocate nothing once
// warm, also while the list coasts.
TEST(UiFrame, WarmWidgetFramesAllocateNothing) {
    test::UiTestWorld ui;
    GameObject& cam = ui.world.CreateObject("Main Camera");
    // Set up before the canvas because the followers need a view of the world to place their bars
    // over the huts.
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>();
    GameObject& canvas = ui.MakeCanvas();
    for (int i = 0; i < 30; ++i) {
        GameObject& hut = ui.world.CreateObject("Hut");
        hut.transform.SetPosition({static_cast<float>(i % 6) - 3.0f, static_cast<float>(i / 6)});
        GameObject& bar = ui.Element(canvas, "Bar", {0, 0}, {120, 16});
        bar.AddComponent<WorldFollower>().target = &hut;
        auto& slider = bar.AddComponent<Slider>();
        slider.interactable = false;
        slider.fillRect = ui.Element(bar, "Fill", {0, 0}, {0, 0}).GetComponent<RectTransform>();
        slider.SetValue(static_cast<float>(i) / 30.0f);
        GameObject& name = ui.Element(bar, "Name", {60, 30}, {120, 30}, false);
        auto& label = name.AddComponent<Label>();
        label.bestFit = true;
        label.SetText("Hut number " + std::to_string(i));
    }
    GameObject& view = ui.Element(canvas, "View", {540, 400}, {600, 600});
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    int moves = 0;
    scroll.onValueChanged.AddListener([&moves](Vector2) { ++moves; });
    GameObject& content = ui.Element(view, "Content", {300, 600}, {600, 0});
    // With the pivot at the top, the position (300, 600) is the middle of the 600-high view's top
    // edge, and the list grows down from there.
    content.GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.fitContent = true;
    column.controlChildWidth = true;
    for (int i = 0; i < 40; ++i) {
        GameObject& row = ui.Element(content, "Row", {0, 0}, {0, 90});
        row.AddComponent<Toggle>();
    }
    scroll.content = content.GetComponent<RectTransform>();
    // Press, four moves, release and one more frame make seven frames, which double as the
    // warm-up. The list is 40 × 90 = 3600 high in a view of 600, so a drag of 200 leaves it plenty
    // of room to coast while the allocations are counted.
    ui.DragTo({540, 300}, {540, 500}, 4);
    ui.Release();
    ui.Frame();
    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 5; ++i) ui.Frame();
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_GT(moves, 5) << "the list was still moving";
}

// Counters shown anew every frame (a wallet, a score) in best-fit labels: the text,
// its fit and its layout are redone each frame, into storage the labels and the
// renderer keep.
TEST(UiFrame, BestFitLabelsShowingANewNumberEachFrameAllocateNothing) {
    test::UiTestWorld ui;
    GameObject& canvas = ui.MakeCanvas();
    std::vector<Label*> labels;
    for (int i = 0; i < 8; ++i) {
        GameObject& text = ui.Element(canvas, "Counter", {540, 100.0f + i * 120.0f}, {200, 40});
        auto& label = text.AddComponent<Label>();
        label.bestFit = true;
        label.wrap = i % 2 == 0;
        labels.push_back(&label);
    }
    // The 64 values shown all have eleven digits, so the text keeps its length. The 24 shown
    // during warm-up, ending in 176 to 199, already contain every digit from 0 to 9.
    long value = 22683570176;
    auto show = [&] {
        char text[48];
        for (Label* l : labels) {
            // Formatting into a stack buffer keeps the test itself from allocating inside the
            // counted loop. A long, the slash and 10000 stay well below 48 characters, so n is the
            // full length of the text.
            const int n = std::snprintf(text, sizeof text, "%ld/%d", value++, 10000);
            l->SetText(std::string_view(text, static_cast<size_t>(n)));
        }
    };
    for (int i = 0; i < 3; ++i) {
        show();
        ui.Frame();
    }
    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 5; ++i) {
        show();
        ui.Frame();
    }
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    // Guards the premise: had the numbers fitted at full size, the shrinking would not have been
    // measured.
    EXPECT_LT(labels[0]->FittedFontSize(), labels[0]->fontSize) << "the numbers were fitted";
}
