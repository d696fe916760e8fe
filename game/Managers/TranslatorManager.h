#pragma once
// The game scene's font substitutions per language (CJK languages draw with the
// Noto CJK faces, so their labels get matching metrics and the regional glyph
// forms). Labels ask it through their Translator when the language changes.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Managers/FontMapper.h"

namespace dusk::game {

class TranslatorManager : public Component {
public:
    static inline Ref<TranslatorManager> Instance;

    /// Starts with the default mappings: the CJK languages on the Noto CJK faces.
    TranslatorManager();

    const std::vector<FontMapper>& Fonts() const { return _font; }
    /// Replaces the mappings (scene set-up, tests).
    void SetFonts(std::vector<FontMapper> fonts) { _font = std::move(fonts); }
    /// The first mapping for `langCode` and the designed face, or nullptr.
    const FontMapper* FindMapping(std::string_view langCode, std::string_view designedFace) const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    std::vector<FontMapper> _font;
};

}  // namespace dusk::game
