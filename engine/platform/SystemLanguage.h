#pragma once
// The device's language as the game's language table names it. The desktop
// reads it from the locale variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#include <string>
#include <string_view>

namespace dusk {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

/// "English", "German", "ChineseSimplified", ..., "Unknown".
std::string SystemLanguageName(SystemLanguage language);
/// The language of a locale ("de_DE.UTF-8", "pt-BR", "zh_TW", "sr@latin") or of a
/// language name ("German", case-insensitive); Unknown for anything else.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
/// The language of the environment's locale variables: the first of LANGUAGE (its
/// first entry), LC_ALL, LC_MESSAGES, LANG that is set and not "C"/"POSIX".
SystemLanguage SystemLanguageFromEnvironment();

}  // namespace dusk
