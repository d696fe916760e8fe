#pragma once
// Translated interface texts: the key's text in the language in force with its
// placeholders filled, or the key itself before any translations are loaded.
#include <string>

#include "game/Data/CurrentData.h"
#include "game/Data/GameTranslations.h"

namespace dusk::game {

template <class... Args>
std::string Tr(TranslationKey key, const Args&... args) {
    GameTranslations* translations = CurrentData::Translations();
    if (!translations) return std::string(key.Text());
    return translations->t(key, args...);
}

}  // namespace dusk::game
