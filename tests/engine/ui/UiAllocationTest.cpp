// A warm frame of a busy screen (pictures, fills, labels) allocates nothing, and
// neither does the pointer-over-UI test.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include <string>

#include "UiTestWorld.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRaycaster.h"

using namespace dusk;

TEST(UiFrame, WarmFrameAndRaycastsAllocateNothing) {
    test::UiTestWorld ui;
    GameObject& canvas = ui.MakeCanvas();
    for (int i = 0; i < 60; ++i) {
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
    for (int i = 0; i < 3; ++i) render->RenderFrame(ui.world);
    UiRaycaster::Raycast({500, 500});
    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 5; ++i) {
        render->RenderFrame(ui.world);
        UiRaycaster::Raycast({500, 500});
    }
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_EQ(ui.renderer->Draws().size(), 120u);
}
