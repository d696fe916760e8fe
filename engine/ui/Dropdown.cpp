/*
 * Keeps a chosen index within the options and, on demand, builds a pop-up list of button rows to
 * change it. Index changes go through a clamp and a caption refresh, and SetValue raises its event
 * when the clamped index differs. A click toggles the list: opening creates a separate root object
 * with a blocker, a masked scrolling panel and the rows, whose buttons call back through a Ref to
 * this component. The Ref to that root doubles as the open flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace dusk {

// With no options the upper bound would be -1, below the lower one, which std::clamp does not
// allow.
int Dropdown::Clamp(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

// Compares after clamping: with 5 options and index 4 chosen, SetValue(9) lands on 4 again and
// raises nothing.
void Dropdown::SetValue(int index) {
    int old = _value;
    SetValueWithoutNotify(index);
    if (_value != old) onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    _value = Clamp(index);
    RefreshShownValue();
}

// Clamps again because options is public and may have shrunk since the index was set; that
// correction raises no event.
void Dropdown::RefreshShownValue() {
    _value = Clamp(_value);
    if (Label* l = captionText.Get()) l->SetText(options.empty() ? std::string() : options[_value]);
}

GameObject* Dropdown::Item(int index) const {
    if (!_list || index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
    return _items[index].Get();
}

void Dropdown::Show() {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    Canvas* canvas = own ? own->GetCanvas() : nullptr;
    if (IsExpanded() || options.empty() || !interactable || !canvas) return;
    // Pixels per canvas unit; the screen rect is divided by it to place the panel in the list's
    // canvas.
    const float f = canvas->ScaleFactor(Screen::Size());
    const RectF me = own->ScreenRect();
    World& world = GetWorld();

    // Made under this object, then lifted to a root of the same scene: its own canvas
    // draws above every other screen, and it goes when this scene does.
    GameObject& root = world.CreateObject("Dropdown List", &GetGameObject());
    root.SetParent(nullptr);
    auto& listCanvas = root.AddComponent<Canvas>();
    listCanvas.sortingOrder = listSortingOrder;
    listCanvas.referenceResolution = canvas->referenceResolution;
    _list = &root;
    Ref<Dropdown> self(this);

    // The clear colour makes Image::Draw return early, but raycastTarget stays on, so taps outside
    // the panel still land here. It is created before the panel, so it comes first among the
    // root's children.
    GameObject& blocker = world.CreateObject("Blocker", &root);
    blocker.AddComponent<RectTransform>().Stretch();
    blocker.AddComponent<Image>().color = Color::Clear();
    blocker.AddComponent<Button>().onClick.AddListener([self] {
        if (self) self->Hide();
    });

    const int n = static_cast<int>(options.size());
    // Empty options returned above, so n is at least 1 and the clamp's bounds are in order.
    const int visible = std::clamp(maxVisibleItems, 1, n);
    const Vector2 size{me.w / f, itemHeight * static_cast<float>(visible)};
    GameObject& panel = world.CreateObject("List", &root);
    auto& panelRt = panel.AddComponent<RectTransform>();
    // Example: f = 2, me.y = 600 and five rows of 90 give 300 - 450 = -150, so the panel opens
    // upwards from the top edge, with its pivot at the bottom.
    bool below = me.y / f - size.y >= 0.0f;
    panelRt.Anchor({0.0f, 0.0f}, size, {me.x / f, below ? me.y / f : me.YMax() / f});
    panelRt.pivot = {0.0f, below ? 1.0f : 0.0f};
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.sprite = listSprite;
    panelImage.color = listColor;
    panel.AddComponent<RectMask>();

    GameObject& content = world.CreateObject("Content", &panel);
    auto& contentRt = content.AddComponent<RectTransform>();
    contentRt.anchorMin = {0.0f, 1.0f};
    contentRt.anchorMax = {1.0f, 1.0f};
    contentRt.pivot = {0.5f, 1.0f};
    contentRt.sizeDelta = {0.0f, 0.0f};
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.controlChildWidth = true;
    layout.fitContent = true;
    auto& scroll = panel.AddComponent<ScrollRect>();
    scroll.content = &contentRt;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    BuildItems(content);

    // Laid out now, so the chosen option can be scrolled into view before the first draw.
    layout.Arrange();
    // The test also keeps n - visible from being a zero divisor. The chosen row goes to the top
    // where it can: 12 options, 5 visible and index 3 give 1 - 3/7, while index 10 is capped at 7
    // and gives 0, the end of the list.
    if (n > visible)
        scroll.SetNormalizedPosition(
            {0.0f, 1.0f - static_cast<float>(std::min(_value, n - visible)) /
                              static_cast<float>(n - visible)});
}

void Dropdown::BuildItems(GameObject& content) {
    World& world = GetWorld();
    Ref<Dropdown> self(this);
    _items.clear();
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        GameObject& item = world.CreateObject("Item " + std::to_string(i), &content);
        // The height stays as set because the layout does not control it; the layout overwrites
        // the width.
        item.AddComponent<RectTransform>().sizeDelta = {0.0f, itemHeight};
        auto& image = item.AddComponent<Image>();
        image.sprite = itemSprite;
        image.color = i == _value ? selectedColor : itemColor;
        // SetValue runs before Hide, so onValueChanged listeners still see the list as expanded.
        item.AddComponent<Button>().onClick.AddListener([self, i] {
            if (!self) return;
            self->SetValue(i);
            self->Hide();
        });
        GameObject& text = world.CreateObject("Text", &item);
        auto& textRt = text.AddComponent<RectTransform>();
        textRt.Stretch();
        textRt.sizeDelta = {-itemHeight * 0.5f, 0.0f};
        auto& label = text.AddComponent<Label>();
        label.fontSize = fontSize;
        label.font = font;
        label.color = textColor;
        label.alignment = TextAlignment::MiddleLeft;
        label.wrap = false;
        // With wrapping off, a long option shrinks, down to half the font size, instead of
        // breaking into lines.
        label.bestFit = true;
        label.minFontSize = fontSize * 0.5f;
        label.SetText(options[i]);
        _items.emplace_back(&item);
    }
}

// Harmless when already closed. Resetting the Ref makes IsExpanded false at once, so a following
// Show can build a new list.
void Dropdown::Hide() {
    if (GameObject* list = _list.Get()) GetWorld().Destroy(list);
    _list.Reset();
    _items.clear();
}

// The CanvasGroup check is made here and not in Show, so code that calls Show directly skips it.
void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!interactable || !CanvasGroup::AllowsInteraction(GetGameObject())) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Start() {
    RefreshShownValue();
}

// The list is a root object, not a child, so it has to be closed explicitly when this component is
// disabled.
void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::Describe(nlohmann::json& out) const {
    out["value"] = _value;
    out["options"] = options;
    out["expanded"] = IsExpanded();
}

}  // namespace dusk
