/*
 * Maps locale strings and environment variables to a SystemLanguage, and a SystemLanguage back to
 * its name, through one table of names and codes. The environment lookup picks the first variable
 * that names a language and hands it to SystemLanguageFromLocale, which tries full names before it
 * cuts out a language code. Chinese is settled apart from the table, by script or region. What is
 * not recognised becomes Unknown.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace dusk {
namespace {

struct Entry {
    SystemLanguage language;
    const char* name;
    // An empty string means that no code leads to the entry through the table.
    const char* codes;  // ISO 639 codes, space-separated
};

// Norwegian covers Bokmål and Nynorsk; Serbo-Croatian covers its standard
// variants, as the language table groups them.
constexpr std::array<Entry, 43> kTable{{
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he iw"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id in"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no nb nn"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro mo"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh sr hr bs"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Unknown, "Unknown", ""},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Compares whole words, so "n" does not match "no nb nn". Looking for "nb" there, the first pass
// drops "no " and the second matches.
bool HasCode(const char* codes, std::string_view code) {
    std::string_view list(codes);
    while (!list.empty()) {
        size_t space = list.find(' ');
        if (list.substr(0, space) == code) return true;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}

/// Chinese by script or region: Hant, TW, HK, MO are Traditional; Hans, CN, SG Simplified.
SystemLanguage ChineseVariant(std::string_view rest) {
    // Expects lower-case text that is empty or starts with a separator. The first part recognised
    // wins: "-hans-hk" is Simplified although "hk" alone means Traditional, and "_cn.utf-8" is
    // decided before the codeset is looked at.
    while (!rest.empty()) {
        // Removing at least one character per pass also ends the loop on doubled separators, where
        // the part is empty.
        rest.remove_prefix(1);  // the separator
        std::string_view part = rest.substr(0, rest.find_first_of("_-.@"));
        rest.remove_prefix(part.size());
        for (std::string_view t : {"hant", "tw", "hk", "mo"})
            if (part == t) return SystemLanguage::ChineseTraditional;
        for (std::string_view s : {"hans", "cn", "sg"})
            if (part == s) return SystemLanguage::ChineseSimplified;
    }
    // A bare "zh", or one with only unknown parts, stays plain Chinese.
    return SystemLanguage::Chinese;
}

}  // namespace

std::string SystemLanguageName(SystemLanguage language) {
    for (const Entry& e : kTable)
        if (e.language == language) return e.name;
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    std::string text = Lower(locale);
    // Names are compared whole and without regard to case. This is how "ChineseSimplified" is
    // accepted, as it has no code in the table.
    for (const Entry& e : kTable)
        if (text == Lower(e.name)) return e.language;
    // language[_territory][.codeset][@modifier], also with '-' as in BCP 47 tags.
    size_t end = text.find_first_of("_-.@");
    // "pt_br.utf-8" splits into the code "pt" and the rest "_br.utf-8"; without a separator the
    // code is the whole text.
    std::string code = text.substr(0, end);
    std::string rest = end == std::string::npos ? std::string() : text.substr(end);
    // "C" and "POSIX" are locales without a language; "C.UTF-8" also arrives here as "c". The code
    // is empty when the text is empty or starts with a separator.
    if (code.empty() || code == "c" || code == "posix") return SystemLanguage::Unknown;
    // Must come before the table search, whose "zh" entry would return plain Chinese and lose the
    // script or region.
    if (code == "zh") return ChineseVariant(rest);
    for (const Entry& e : kTable)
        if (HasCode(e.codes, code)) return e.language;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
    // The order is the precedence gettext uses for messages, so the more specific setting comes
    // first.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string_view v(value);
        // LANGUAGE holds a list in order of preference, and only its first entry counts: "de:en"
        // gives "de".
        if (std::string_view(name) == "LANGUAGE") v = v.substr(0, v.find(':'));
        // A locale without a language is passed over so that a later variable can answer: LC_ALL=C
        // with LANG=de_DE.UTF-8 gives German.
        if (v.empty() || v == "C" || v == "POSIX" || v.starts_with("C.")) continue;
        // The first usable value decides, even if its language is not in the table and the result
        // is Unknown.
        return SystemLanguageFromLocale(v);
    }
    return SystemLanguage::Unknown;
}

}  // namespace dusk
