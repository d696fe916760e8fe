/*
 * Maps the device language to the code under which its translation table is stored.
 */
#include "game/Data/LanguageCodes.h"

namespace dusk::game {

// The result is compared exactly with the table keys, so a code may change only together with the
// tables. Several differ from the ISO 639 language codes, such as "jp" rather than "ja" and "ua"
// rather than "uk".
std::string LanguageCodes::For(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        // Chinese with no script given shares the simplified table; only the traditional variant
        // has its own.
        case SystemLanguage::ChineseSimplified:
            return "cn";
        case SystemLanguage::ChineseTraditional:
            return "c1";
        case SystemLanguage::Finnish:
            return "fi";
        case SystemLanguage::French:
            return "fr";
        case SystemLanguage::German:
            return "de-DE";
        case SystemLanguage::Italian:
            return "it";
        case SystemLanguage::Japanese:
            return "jp";
        case SystemLanguage::Korean:
            return "kr";
        case SystemLanguage::Norwegian:
            return "no";
        case SystemLanguage::Polish:
            return "pl";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Russian:
            return "ru";
        case SystemLanguage::Slovenian:
            return "si";
        case SystemLanguage::Spanish:
            return "es-US";
        case SystemLanguage::Swedish:
            return "se";
        case SystemLanguage::Ukrainian:
            return "ua";
        case SystemLanguage::Vietnamese:
            return "vi";
        default:
            return "en";
    }
}

}  // namespace dusk::game
