#pragma once
// Arranges the active children of its object in a row (HorizontalLayoutGroup) or a
// column (VerticalLayoutGroup), first child at the left or top, by setting their
// RectTransforms every frame before the canvas is laid out (LateUpdate).
//
// On an axis the group controls (controlChildWidth / controlChildHeight), it sizes
// the children: across the row they fill the inner height (column: width); along
// it they get their preferred size (LayoutElement), plus a share of the leftover
// length by flexible weight when childForceExpand is on. On an axis it does not
// control, each child keeps its own size. childAlignment places the block of
// children inside the padded rect when they do not fill it.
//
// fitContent sets the group's own length along the row to what its children need (a
// scroll list's content); the group's anchors must then not stretch on that axis.
// A group inside another group is arranged after its parent has placed it.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/graphics/text/TextAlignment.h"

namespace dusk {

class RectTransform;

/// Space kept free inside a rect's edges, in canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    /// Between neighbouring children, canvas units.
    float spacing = 0.0f;
    /// Where the children sit when they do not fill the group (the same nine points as text).
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    /// Children share the leftover length along the row (needs that axis controlled).
    bool childForceExpand = false;
    bool fitContent = false;

    /// Arranges the children now, then any group among them.
    void Arrange();
    /// The length along the row the children need, padding included (canvas units).
    float ContentLength() const;

    void Describe(nlohmann::json& out) const override;

protected:
    /// 0: a row (x), 1: a column (y).
    explicit LayoutGroup(int axis) : _axis(axis) {}
    void LateUpdate() override;

private:
    bool IsArrangedByParent() const;
    float Preferred(const GameObject& child, int axis) const;
    float Flexible(const GameObject& child) const;
    static bool Counts(const GameObject& child);

    int _axis;
};

}  // namespace dusk
