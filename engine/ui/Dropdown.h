#pragma once
// A choice among text options: the caption label shows the chosen one; a tap opens
// the option list as an overlay (its own canvas at listSortingOrder, above every
// other screen) under the drop-down, or over it when there is no room below. A tap
// on an option picks it and closes the list; a tap anywhere else closes it. A list
// longer than maxVisibleItems scrolls. The list is built when opened and destroyed
// when closed, so a closed drop-down costs nothing per frame.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiValueEvent.h"

namespace dusk {

class GameObject;
class Label;

class Dropdown : public Component, public UiPointerHandler {
public:
    bool interactable = true;
    /// The texts to choose from; call RefreshShownValue after changing them.
    std::vector<std::string> options;
    /// Shows the chosen option; may be empty.
    Ref<Label> captionText;
    /// Raised with the new index when the choice changes (not by SetValueWithoutNotify).
    UiValueEvent<int> onValueChanged;

    // How the list looks; canvas units.
    float itemHeight = 90.0f;
    int maxVisibleItems = 5;
    float fontSize = 40.0f;
    std::string font;
    std::string listSprite;  ///< empty = a plain rect of listColor
    std::string itemSprite;  ///< empty = a plain rect of itemColor
    Color listColor = Color::FromRgba8(40, 36, 48);
    Color itemColor = Color::FromRgba8(70, 64, 82);
    Color selectedColor = Color::FromRgba8(150, 110, 50);
    Color textColor = Color::White();
    int listSortingOrder = 1000;

    /// Index of the chosen option (0 when there are none).
    int Value() const { return _value; }
    /// Clamps to the options, updates the caption and raises onValueChanged on a change.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// Puts the chosen option's text in the caption.
    void RefreshShownValue();

    /// Opens the list (nothing without options or when not interactable).
    void Show();
    /// Closes the list if open.
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    /// The open list's root object (its canvas), or nullptr.
    GameObject* List() const { return _list.Get(); }
    /// The open list's row for option `index`, or nullptr.
    GameObject* Item(int index) const;

    void OnPointerClick(const PointerEventData&) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    int Clamp(int index) const;
    void BuildItems(GameObject& content);

    int _value = 0;
    Ref<GameObject> _list;
    std::vector<Ref<GameObject>> _items;
};

}  // namespace dusk
