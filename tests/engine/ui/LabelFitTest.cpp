// Best-fit labels, measured by the headless renderer (half an em per character, 1.2 em
// per line, wrapped at the rect's width).
#include <gtest/gtest.h>

#include <string>

#include "UiTestWorld.h"
#include "engine/ui/Label.h"

using namespace dusk;

namespace {

TEST(Label, BestFitShrinksTheFontUntilTheTextFits) {
    struct Case {
        const char* what;
        std::string text;
        bool wrap;
        float minFontSize;
        float fitted;  // canvas units, for a 200×100 rect and fontSize 60
    };
    const Case cases[] = {
        {"fits as it is", "ABC", false, 10, 60},
        {"one line, width decides", "ABCDEFGHIJ", false, 10, 40},
        // Two words a line at most 44.4, two lines at most 41.9 high.
        {"wrapped, height decides", "aaaa bbbb cccc dddd", true, 10, 41.875f},
        {"tags take no room", "<b>aaaa</b> <color=\"red\">bbbb</color> cccc dddd", true, 10,
         41.875f},
        {"never below the minimum", std::string(200, 'x'), false, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiTestWorld ui({540, 960});  // scale 0.5: fitting works in canvas units
        GameObject& o = ui.Element(ui.MakeCanvas(), "Text", {540, 960}, {200, 100}, false);
        auto& label = o.AddComponent<Label>();
        label.fontSize = 60;
        label.bestFit = true;
        label.wrap = c.wrap;
        label.minFontSize = c.minFontSize;
        label.SetText(c.text);
        ui.Frame();
        EXPECT_NEAR(label.FittedFontSize(), c.fitted, 0.3f);
        EXPECT_NEAR(ui.renderer->Draws()[0].fontSize, label.FittedFontSize() * 0.5f, 1e-4f);
    }
}

TEST(Label, BestFitFollowsTextAndRectChanges) {
    test::UiTestWorld ui;
    GameObject& o = ui.Element(ui.MakeCanvas(), "Text", {540, 960}, {200, 100}, false);
    auto& label = o.AddComponent<Label>();
    label.fontSize = 60;
    label.wrap = false;
    label.bestFit = true;
    label.SetText("ABCDEFGHIJ");
    ui.Frame();
    EXPECT_NEAR(label.FittedFontSize(), 40, 0.3f);
    label.SetText("ABCDE");
    ui.Frame();
    EXPECT_FLOAT_EQ(label.FittedFontSize(), 60);
    o.GetComponent<RectTransform>()->sizeDelta = {100, 100};
    ui.Frame();
    EXPECT_NEAR(label.FittedFontSize(), 40, 0.3f);
    label.bestFit = false;
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.renderer->Draws()[0].fontSize, 60);
}

}  // namespace
