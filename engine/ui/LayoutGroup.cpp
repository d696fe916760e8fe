/*
 * Places children along a main axis and across it by writing their anchors, pivots, sizes and
 * positions. One routine serves rows and columns by picking x or y through an axis number. Arrange
 * works in two passes, first totalling lengths and weights, then placing, and both must count the
 * same children. Nested groups run last, from the parent's Arrange, because their space depends on
 * what the parent has just set; LateUpdate therefore starts from groups that no parent arranges.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace dusk {

namespace {
float& On(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
LayoutGroup* EnabledGroup(const GameObject& o) {
    auto* g = o.GetComponent<LayoutGroup>();
    return g && g->Enabled() ? g : nullptr;
}
}  // namespace

// Measuring, placing and nesting share this test, so a skipped child takes up neither length nor
// spacing. The RectTransform check also lets the other methods use that component without a null
// test.
bool LayoutGroup::Counts(const GameObject& child) {
    if (!child.ActiveSelf() || !child.GetComponent<RectTransform>()) return false;
    auto* e = child.GetComponent<LayoutElement>();
    return !(e && e->Enabled() && e->ignoreLayout);
}

bool LayoutGroup::IsArrangedByParent() const {
    const GameObject* parent = GetGameObject().Parent();
    return parent && EnabledGroup(*parent) && Counts(GetGameObject());
}

// On a controlled axis a missing, disabled or negative preference counts as 0, so such a child
// gets its length from the leftover share alone.
float LayoutGroup::Preferred(const GameObject& child, int axis) const {
    bool controlled = axis == 0 ? controlChildWidth : controlChildHeight;
    if (controlled) {
        auto* e = child.GetComponent<LayoutElement>();
        float p = e && e->Enabled() ? On(e->preferredSize, axis) : -1.0f;
        return p >= 0.0f ? p : 0.0f;
    }
    // A group that fits its content is as long as it will make itself this frame.
    if (LayoutGroup* g = EnabledGroup(child); g && g->fitContent && g->_axis == axis)
        return g->ContentLength();
    return On(child.GetComponent<RectTransform>()->sizeDelta, axis);
}

// A child without an enabled LayoutElement weighs 1; negative weights count as 0 so they cannot
// reduce the total.
float LayoutGroup::Flexible(const GameObject& child) const {
    auto* e = child.GetComponent<LayoutElement>();
    return e && e->Enabled() ? std::max(0.0f, On(e->flexible, _axis)) : 1.0f;
}

// Three children of 90 with spacing 10 and padding 5 at both ends need 270 + 20 + 10 = 300. With
// no children the padding alone remains.
float LayoutGroup::ContentLength() const {
    float total = 0.0f;
    int n = 0;
    for (const GameObject* child : GetGameObject().Children()) {
        if (!Counts(*child)) continue;
        total += Preferred(*child, _axis);
        ++n;
    }
    if (n > 1) total += spacing * static_cast<float>(n - 1);
    return total + (_axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
}

void LayoutGroup::Arrange() {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    if (!own) return;
    const int a = _axis, c = 1 - _axis;
    const bool controlMain = a == 0 ? controlChildWidth : controlChildHeight;
    const bool controlCross = a == 0 ? controlChildHeight : controlChildWidth;
    // Padding before and after the row along it, and below/above (left/right) across it.
    const float padStart = a == 0 ? padding.left : padding.top;
    const float padEnd = a == 0 ? padding.right : padding.bottom;
    const float crossLow = a == 0 ? padding.bottom : padding.left;
    const float crossHigh = a == 0 ? padding.top : padding.right;
    // Alignment in canvas space: x 0 left..1 right, y 0 bottom..1 top.
    const float alignX = HorizontalFactor(childAlignment);
    // The vertical factor runs from the top, while canvas y runs from the bottom, so it is
    // flipped.
    const float alignY = 1.0f - VerticalFactor(childAlignment);
    const float alignMain = a == 0 ? alignX : alignY;
    const float alignCross = a == 0 ? alignY : alignX;

    // Done before the rect is read for the leftover, and before the return for no children, so an
    // emptied group still shrinks to its padding.
    if (fitContent) On(own->sizeDelta, a) = ContentLength();

    float content = 0.0f, flexTotal = 0.0f;
    int n = 0;
    for (const GameObject* child : GetGameObject().Children()) {
        if (!Counts(*child)) continue;
        content += Preferred(*child, a);
        flexTotal += Flexible(*child);
        ++n;
    }
    if (n == 0) return;
    content += spacing * static_cast<float>(n - 1);

    float leftover = 0.0f;
    // Example: two children of 100 with weights 1 and 3 in a length of 500 without padding leave
    // 300, shared as 75 and 225. If the children need more than the length, leftover stays 0 and
    // they overflow at their preferred sizes.
    if (controlMain && childForceExpand && flexTotal > 0.0f) {
        // The group's length in its children's units (its own scale divides out).
        Vector2 scale = own->ParentScale();
        Vector3 ownScale = GetTransform().LocalScale();
        float s = std::abs(On(scale, a) * (a == 0 ? ownScale.x : ownScale.y));
        RectF r = own->CanvasRect();
        float length = (a == 0 ? r.w : r.h) / (s > 1e-6f ? s : 1.0f);
        leftover = std::max(0.0f, length - padStart - padEnd - content);
        content += leftover;
    }

    // Offset of the block's start edge from the anchor point (see the class comment).
    const float blockStart = a == 0 ? padStart - alignMain * (padStart + padEnd + content)
                                    : (1.0f - alignMain) * (padStart + padEnd + content) - padStart;
    // Distance from the block's start. For a right-aligned row with padding 10 and 20 and content
    // 300, blockStart is 10 - 330 = -320, so the block ends at -20 and keeps the right padding.
    float cursor = 0.0f;
    for (GameObject* child : GetGameObject().Children()) {
        if (!Counts(*child)) continue;
        auto* rt = child->GetComponent<RectTransform>();
        float size = Preferred(*child, a);
        if (leftover > 0.0f) size += leftover * Flexible(*child) / flexTotal;

        // Both anchors meet at one point, so sizeDelta below is the child's actual length.
        On(rt->anchorMin, a) = On(rt->anchorMax, a) = alignMain;
        On(rt->pivot, a) = a == 0 ? 0.0f : 1.0f;  // the child's left or top edge
        On(rt->sizeDelta, a) = size;
        // Canvas y points up, so a column subtracts the cursor to move down.
        On(rt->anchoredPosition, a) = a == 0 ? blockStart + cursor : blockStart - cursor;
        cursor += size + spacing;

        // Stretched anchors make sizeDelta relative to the parent's size. Padding 10 low and 30
        // high gives -40 and a shift of -10, which leaves exactly 10 and 30 free at the two edges.
        if (controlCross) {
            On(rt->anchorMin, c) = 0.0f;
            On(rt->anchorMax, c) = 1.0f;
            On(rt->pivot, c) = 0.5f;
            On(rt->sizeDelta, c) = -(crossLow + crossHigh);
            On(rt->anchoredPosition, c) = (crossLow - crossHigh) * 0.5f;
        } else {
            // The child keeps its size here. Alignment 0 moves it in by the low padding, 1 back by
            // the high padding, and 0.5 by half their difference.
            On(rt->anchorMin, c) = On(rt->anchorMax, c) = On(rt->pivot, c) = alignCross;
            On(rt->anchoredPosition, c) = (1.0f - alignCross) * crossLow - alignCross * crossHigh;
        }
    }
    // A separate loop, so every child has its final size before a nested group measures its own
    // rect.
    for (GameObject* child : GetGameObject().Children())
        if (LayoutGroup* g = EnabledGroup(*child); g && Counts(*child)) g->Arrange();
}

// A nested group that ran by itself could use a size its parent has yet to update, so it waits for
// the parent's call.
void LayoutGroup::LateUpdate() {
    if (!IsArrangedByParent()) Arrange();
}

void LayoutGroup::Describe(nlohmann::json& out) const {
    out["spacing"] = spacing;
    out["contentLength"] = ContentLength();
}

}  // namespace dusk
