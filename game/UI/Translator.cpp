/*
 * Keeps a label's font and text in step with the language in the save. Awake subscribes to
 * language changes and records the label's designed font, and OnEnable then does the first
 * refresh. Each refresh goes through UpdateText, which sets the font first and the text after it.
 */
#include "game/UI/Translator.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/graphics/text/FontLibrary.h"
#include "engine/ui/Label.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/TranslatorManager.h"

namespace dusk::game {

Translator::Translator(Definition definition) : _definition(std::move(definition)) {}

// While disabled the new key is just stored, and OnEnable shows it later.
void Translator::SetTextString(std::string textString, bool wave) {
    _definition = {std::move(textString), wave};
    if (IsActiveAndEnabled()) UpdateText();
}

void Translator::Awake() {
    Listen(*this, Events::LanguageChanged, &Translator::UpdateText);
    TextComponent();
}

void Translator::OnEnable() {
    UpdateText();
}

Label* Translator::TextComponent() {
    if (!_textComponent) {
        _textComponent = GetComponent<Label>();
        // The designed face is the one the label had when it first met its translator.
        if (_textComponent && !_hasOriginal) {
            _originalFont = _textComponent->font;
            _hasOriginal = true;
        }
    }
    return _textComponent.Get();
}

// Does nothing without a label. The lookup starts from the designed font, not the current one,
// because after one language change the label may already carry a mapped face.
void Translator::UpdateText() {
    Label* label = TextComponent();
    if (!label) return;
    const SaveData* save = CurrentData::Save();
    const std::string language =
        save ? save->currentLanguage.value_or(std::string()) : std::string();

    const FontMapper* mapper = nullptr;
    if (const TranslatorManager* fonts = TranslatorManager::Instance.Get()) {
        mapper = fonts->FindMapping(language, _originalFont);
    }
    // Falling back to the designed font also undoes an earlier mapping when the new language has
    // none.
    label->font =
        mapper && FontLibrary::IsKnownFace(mapper->fontAsset) ? mapper->fontAsset : _originalFont;

    const std::string& key = _definition.textString;
    // The font is already applied here, so a label without a key still changes face.
    if (key.empty()) return;
    const GameTranslations* translations = CurrentData::Translations();
    std::string text = translations ? translations->t(key) : key;
    label->SetText(_definition.wave ? "<wave>" + text + "</wave>" : std::move(text));
}

void Translator::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["textString"] = _definition.textString;
    out["wave"] = _definition.wave;
    out["originalFont"] = _originalFont;
}

}  // namespace dusk::game
