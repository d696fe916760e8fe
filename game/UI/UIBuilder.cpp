/*
 * Creates UI objects as children of one parent and gives them their components. AddElement makes
 * and places the child, AddImage and AddLabel add a graphic to it, and AddButton builds on
 * AddImage. MakeCanvas and Place are static because they work on an object that already exists,
 * such as a root.
 */
#include "game/UI/UIBuilder.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace dusk::game {

UIBuilder::UIBuilder(GameObject& parent) : _parent(parent) {}

World& UIBuilder::GetWorld() const {
    return _parent.GetWorld();
}

Canvas& UIBuilder::MakeCanvas(GameObject& object, int sortingOrder) {
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    object.AddComponent<RectTransform>().Stretch();
    return canvas;
}

void UIBuilder::Place(GameObject& object, const UIRect& rect) {
    auto& rt = object.AddComponent<RectTransform>();
    if (rect.stretch) {
        rt.Stretch();
        // Set after Stretch so that the rect's size has the last word; a stretched rect's position
        // is not used.
        rt.sizeDelta = rect.size;
    } else {
        rt.Anchor(rect.anchor, rect.size, rect.position);
    }
}

GameObject& UIBuilder::AddElement(const std::string& name, const UIRect& rect) {
    GameObject& object = GetWorld().CreateObject(name, &_parent);
    Place(object, rect);
    return object;
}

Image& UIBuilder::AddImage(const std::string& name, const UIRect& rect, Color color,
                           const std::string& sprite) {
    auto& image = AddElement(name, rect).AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

Label& UIBuilder::AddLabel(const std::string& name, const UIRect& rect, const Text& style) {
    auto& label = AddElement(name, rect).AddComponent<Label>();
    label.fontSize = style.fontSize;
    label.color = style.color;
    label.wrap = style.wrap;
    label.bestFit = style.bestFit;
    label.minFontSize = style.minFontSize;
    return label;
}

// The button sits on the same object as its image, so the returned button's object can parent a
// caption through another UIBuilder.
Button& UIBuilder::AddButton(const std::string& name, const UIRect& rect, Color color) {
    Image& image = AddImage(name, rect, color);
    return image.GetGameObject().AddComponent<Button>();
}

}  // namespace dusk::game
