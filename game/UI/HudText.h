#pragma once
// Translated interface texts: the key's text in the language in force with its
// placeholders filled, or the key itself before any translations are loaded.
#include <string>

#include "game/Data/CurrentData.h"
#include "game/Data/GameTranslations.h"
#include "game/Extensions/Misc.h"

namespace dusk::game {

template <class... Args>
std::string Tr(TranslationKey key, const Args&... args) {
    GameTranslations* translations = CurrentData::Translations();
    if (!translations) return std::string(key.Text());
    return translations->t(key, args...);
}

/// An amount as the wallet writes it ("1 K"), without the space the plain form ends in.
inline std::string Money(double amount) {
    std::string text = Misc::ToMoney(amount, false);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace dusk::game
