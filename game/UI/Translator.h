#pragma once
// Sits on a fixed text label: shows the translation of its key and, for
// languages drawn with other letters, the face the TranslatorManager maps the
// label's designed face to. Refreshes when enabled and on "Language.Changed".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Label;
}

namespace dusk::game {

class Translator : public Component {
public:
    /// The text key; empty = the label keeps whatever other code writes into it.
    std::string textString;
    /// Show the text with the waving-letters effect.
    bool wave = false;

    /// Re-applies the face for the language in force, then the text (when keyed).
    void UpdateText();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Label* TextComponent();

    Ref<Label> _textComponent;
    std::string _originalFont;  ///< the label's face as designed
    bool _hasOriginal = false;
};

}  // namespace dusk::game
