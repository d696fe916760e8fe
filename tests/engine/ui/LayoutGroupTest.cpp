/*
 * Checks the rects that layout groups give their children: stacking with padding and alignment,
 * sharing out spare width, and groups nested in groups. Each test builds a tree, sets the group's
 * fields, runs a single ui.Frame() and then reads the results from the RectTransforms. Positions
 * passed for laid-out children are placeholders, as the group overwrites them. Canvas y grows
 * upwards, so the first child of a column has the highest y.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace dusk;

namespace {

using test::ExpectRect;

// Padding leaves x 350 to 720 and y 700 to 1230, and the content is 50 + 5 + 100 = 155 high.
// Centred on y 965, it has its top at 1042.5, so the first child starts at 992.5 and the second at
// 992.5 − 5 − 100 = 887.5.
TEST(VerticalLayoutGroup, PadsSpacesAndAlignsItsChildren) {
    struct Case {
        TextAlignment alignment;
        bool controlWidth;
        RectF first, second;  // canvas units
    };
    // Group rect x 340..740, y 660..1260; padding l10 r20 t30 b40, spacing 5.
    const Case cases[] = {
        {TextAlignment::UpperLeft, false, {350, 1180, 100, 50}, {350, 1075, 200, 100}},
        {TextAlignment::MiddleCenter, false, {485, 992.5f, 100, 50}, {435, 887.5f, 200, 100}},
        {TextAlignment::LowerRight, false, {620, 805, 100, 50}, {520, 700, 200, 100}},
        {TextAlignment::UpperLeft, true, {350, 1180, 370, 50}, {350, 1075, 370, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        test::UiTestWorld ui;
        GameObject& group = ui.Element(ui.MakeCanvas(), "Group", {540, 960}, {400, 600});
        auto& layout = group.AddComponent<VerticalLayoutGroup>();
        layout.padding = {10, 20, 30, 40};
        layout.spacing = 5;
        layout.childAlignment = c.alignment;
        layout.controlChildWidth = c.controlWidth;
        auto* a = ui.Element(group, "A", {0, 0}, {100, 50}).GetComponent<RectTransform>();
        // An inactive child must add neither its 500 units of height nor an extra gap.
        ui.Element(group, "Hidden", {0, 0}, {100, 500}).SetActive(false);
        auto* b = ui.Element(group, "B", {0, 0}, {200, 100}).GetComponent<RectTransform>();
        ui.Frame();
        ExpectRect(a->CanvasRect(), c.first);
        ExpectRect(b->CanvasRect(), c.second);
    }
}

TEST(HorizontalLayoutGroup, ExpandsChildrenByTheirFlexibleShare) {
    test::UiTestWorld ui;
    GameObject& group = ui.Element(ui.MakeCanvas(), "Row", {540, 960}, {400, 100});
    auto& layout = group.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 10;
    // The group sets both sizes, so the 999×999 given to the cells below must not show in the
    // results.
    layout.controlChildWidth = layout.controlChildHeight = true;
    layout.childForceExpand = true;
    RectTransform* cells[3];
    for (int i = 0; i < 3; ++i)
        cells[i] = ui.Element(group, "Cell", {0, 0}, {999, 999}).GetComponent<RectTransform>();
    auto& fixed = cells[1]->GetGameObject().AddComponent<LayoutElement>();
    fixed.preferredSize = {100, -1};
    // Zero flexibility on the element overrides the group's forced expansion, so this cell stays
    // 100 wide while its neighbours grow.
    fixed.flexible = {0, 0};
    GameObject& ignored = ui.Element(group, "Badge", {20, 20}, {40, 40});
    ignored.AddComponent<LayoutElement>().ignoreLayout = true;
    ui.Frame();
    // 400 − 2 × 10 spacing − 100 fixed = 280 shared by the two flexible cells.
    ExpectRect(cells[0]->CanvasRect(), {340, 910, 140, 100});
    ExpectRect(cells[1]->CanvasRect(), {490, 910, 100, 100});
    ExpectRect(cells[2]->CanvasRect(), {600, 910, 140, 100});
    // The ignored badge keeps its own place: centre (20, 20) from the row's corner at (340, 910),
    // size 40×40. It also takes no share of the width and no spacing.
    ExpectRect(ignored.GetComponent<RectTransform>()->CanvasRect(), {340, 910, 40, 40});
}

TEST(LayoutGroup, NestedGroupsFitTheirContentInOneFrame) {
    test::UiTestWorld ui;
    // The column starts with no height and the row with no width; both must come from their
    // content within the one frame.
    GameObject& column = ui.Element(ui.MakeCanvas(), "Column", {540, 960}, {600, 0});
    auto& v = column.AddComponent<VerticalLayoutGroup>();
    v.fitContent = true;
    v.spacing = 20;
    v.padding = {0, 0, 10, 10};
    GameObject& row = ui.Element(column, "Row", {0, 0}, {0, 80});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.fitContent = true;
    h.spacing = 4;
    auto* icon = ui.Element(row, "Icon", {0, 0}, {80, 80}).GetComponent<RectTransform>();
    auto* text = ui.Element(row, "Text", {0, 0}, {200, 40}).GetComponent<RectTransform>();
    ui.Element(column, "Footer", {0, 0}, {300, 50});
    ui.Frame();
    EXPECT_FLOAT_EQ(column.GetComponent<RectTransform>()->sizeDelta.y, 10 + 80 + 20 + 50 + 10);
    // 80 for the icon, 4 for the gap and 200 for the text.
    EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->sizeDelta.x, 284);
    // Column centred at y 960, 170 high → top 1045; the row starts 10 below it.
    ExpectRect(icon->CanvasRect(), {240, 955, 80, 80});
    // The row's top is 1035, so a 40-high text hangs from there down to 995, and its x is 240 + 80
    // + 4 = 324.
    ExpectRect(text->CanvasRect(), {324, 995, 200, 40});  // upper-left in its row
}

}  // namespace
