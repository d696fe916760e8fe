#pragma once
// One font substitution: labels designed with the face `fontMaterial` show the
// face `fontAsset` while the language `langCode` is in force. Our labels carry
// their whole look in the face name, so the designed face plays the part of the
// label's material ("" = the renderer's primary face).
#include <string>

namespace dusk::game {

struct FontMapper {
    std::string langCode;      ///< language code, as in the translations ("cn", "c1")
    std::string fontMaterial;  ///< designed face of the labels it applies to
    std::string fontAsset;     ///< face to use instead
};

}  // namespace dusk::game
