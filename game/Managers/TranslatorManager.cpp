/*
 * Keeps a list that maps a language code and a designed face to the face to draw with. The
 * constructor fills it, so lookups work even before Awake registers the instance, and a later
 * SetFonts discards these defaults as a whole.
 */
#include "game/Managers/TranslatorManager.h"

#include <nlohmann/json.hpp>

#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

TranslatorManager::TranslatorManager() {
    // Language codes as the device-language table gives them; each applies to
    // labels on the primary face and on the Latin face alike.
    const struct {
        const char* language;
        const char* face;
    } cjk[] = {{"cn", "NotoSansCJK-SC"},
               {"c1", "NotoSansCJK-TC"},
               {"jp", "NotoSansCJK-JP"},
               {"kr", "NotoSansCJK-KR"}};
    // Four languages with two designed faces each give eight rows.
    for (const auto& entry : cjk) {
        _font.push_back({entry.language, "", entry.face});
        _font.push_back({entry.language, "DejaVuSans", entry.face});
    }
}

void TranslatorManager::Awake() {
    SetupSingleton(this, Instance, false);
}

// Both keys must match exactly, so a listed language with an unlisted face yields nullptr. The
// result points into _font and must not be kept across SetFonts.
const FontMapper* TranslatorManager::FindMapping(std::string_view langCode,
                                                 std::string_view designedFace) const {
    for (const FontMapper& mapper : _font) {
        if (mapper.langCode == langCode && mapper.fontMaterial == designedFace) return &mapper;
    }
    return nullptr;
}

void TranslatorManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    auto& fonts = out["fonts"] = nlohmann::json::array();
    for (const FontMapper& mapper : _font) {
        fonts.push_back({{"langCode", mapper.langCode},
                         {"fontMaterial", mapper.fontMaterial},
                         {"fontAsset", mapper.fontAsset}});
    }
}

}  // namespace dusk::game
