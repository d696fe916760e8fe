#pragma once
// Builds UI trees without the repeated "object, rect, graphic, label" lines:
// each call makes one named child of the builder's parent, places it by a
// UIRect and returns what was added, so the caller keeps refs to what it drives.
//
//   UIBuilder ui(panel);
//   title = &ui.AddLabel("Title", UIRect::At({0.5f, 1}, {820, 140}, {0, -110}),
//                        {.fontSize = 64, .color = kTitleColor});
//   Button& send = ui.AddButton("SendButton", UIRect::At({0.5f, 0}, {420, 140}), kAccent);
//   UIBuilder(send.GetGameObject()).AddLabel("Label", UIRect::Fill(), {.fontSize = 52});
#include <string>

#include "engine/core/Color.h"
#include "game/UI/UIRect.h"

namespace dusk {
class Button;
class Canvas;
class GameObject;
class Image;
class Label;
class World;
}  // namespace dusk

namespace dusk::game {

class UIBuilder {
public:
    /// How a label looks; the defaults are the engine's.
    struct Text {
        float fontSize = 40.0f;
        Color color = Color::White();
        bool wrap = true;
        /// Shrink from fontSize down to minFontSize until the text fits.
        bool bestFit = false;
        float minFontSize = 10.0f;
    };

    /// Children go under `parent`, which must outlive the builder.
    explicit UIBuilder(GameObject& parent);

    GameObject& Parent() const { return _parent; }

    /// Makes `object` a root canvas drawn at `sortingOrder` (higher on top) over the screen.
    static Canvas& MakeCanvas(GameObject& object, int sortingOrder);

    /// Gives `object` a RectTransform placed by `rect` in its parent (a template's root).
    static void Place(GameObject& object, const UIRect& rect);
    /// A child with a RectTransform placed by `rect`.
    GameObject& AddElement(const std::string& name, const UIRect& rect);
    /// A child showing `color` (or `sprite` over it when given).
    Image& AddImage(const std::string& name, const UIRect& rect, Color color,
                    const std::string& sprite = {});
    /// A child with a label in `style`; its text is set by the caller.
    Label& AddLabel(const std::string& name, const UIRect& rect, const Text& style);
    /// A child with an image and a button on it; wire onClick on the result.
    Button& AddButton(const std::string& name, const UIRect& rect, Color color);

private:
    World& GetWorld() const;

    GameObject& _parent;
};

}  // namespace dusk::game
