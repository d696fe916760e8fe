#pragma once
// The translation tables' language codes for the device languages.
#include <string>

#include "engine/platform/SystemLanguage.h"

namespace dusk::game {

class LanguageCodes {
public:
    /// The code for `language` ("en" for every language the game has no text for).
    static std::string For(SystemLanguage language);
};

}  // namespace dusk::game
