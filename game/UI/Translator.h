#pragma once
// Sits on a fixed text label: shows the translation of its key and, for
// languages drawn with other letters, the face the TranslatorManager maps the
// label's designed face to. Refreshes when enabled and on "Language.Changed".
// The key is given at creation (Definition) or through SetTextString, which
// shows it at once: the first refresh runs inside AddComponent on an active
// object, before any field set after it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Label;
}

namespace dusk::game {

class Translator : public Component {
public:
    /// What a translator is made with:
    /// `AddComponent<Translator>(Translator::Definition{.textString = "main.send"})`.
    struct Definition {
        /// The text key; empty = the label keeps whatever other code writes into it.
        std::string textString;
        /// Show the text with the waving-letters effect.
        bool wave = false;
    };

    Translator() = default;
    explicit Translator(Definition definition);

    const std::string& TextString() const { return _definition.textString; }
    bool Wave() const { return _definition.wave; }
    /// Changes the key (and the effect); shown at once while enabled.
    void SetTextString(std::string textString, bool wave = false);

    /// Re-applies the face for the language in force, then the text (when keyed).
    void UpdateText();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Label* TextComponent();

    Definition _definition;
    Ref<Label> _textComponent;
    std::string _originalFont;  ///< the label's face as designed
    bool _hasOriginal = false;
};

}  // namespace dusk::game
