/*
 * Checks how a locale string, or the environment variables that carry one, turns into a
 * SystemLanguage. The first test runs a table of locale spellings through the parser and compares
 * the resulting names. The second sets four variables for each row, asks for the language and
 * finally puts the old values back. Those variables belong to the whole process, so no other
 * thread should read the environment meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/SystemLanguage.h"

using namespace dusk;

namespace {

TEST(SystemLanguage, LocalesMapToTheGamesLanguageNames) {
    // The rows mix underscore and hyphen separators, encoding suffixes and modifiers. Chinese is
    // decided by region or script: zh_SG is simplified, zh_HK traditional, and a bare zh stays
    // plain Chinese. A language name is accepted in place of a locale, in lower case too.
    struct Case {
        const char* locale;
        const char* name;
    } cases[] = {
        {"en_US.UTF-8", "English"},
        {"de_DE.UTF-8", "German"},
        {"de-AT", "German"},
        {"fr_CA", "French"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"es_MX", "Spanish"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"nb_NO", "Norwegian"},
        {"nn_NO", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"hr_HR", "SerboCroatian"},
        {"sl_SI", "Slovenian"},
        {"sk_SK", "Slovak"},
        {"uk_UA", "Ukrainian"},
        {"sv_SE", "Swedish"},
        {"vi_VN", "Vietnamese"},
        {"he_IL", "Hebrew"},
        {"iw", "Hebrew"},
        {"id_ID", "Indonesian"},
        {"fo_FO", "Faroese"},
        {"af_ZA", "Afrikaans"},
        {"ChineseTraditional", "ChineseTraditional"},
        {"german", "German"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"xx_YY", "Unknown"},
        {"", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageName(SystemLanguageFromLocale(c.locale)), c.name) << c.locale;
}

TEST(SystemLanguage, EnvironmentPrecedenceSkipsUnsetAndCLocales) {
    // A nullptr means the variable is unset and "" means it is set but empty; both fall through to
    // the next one. In the first row LANGUAGE holds a list, and its first entry, French, wins.
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    } cases[] = {
        {"fr_FR:de_DE", "it_IT", "es_ES", "ru_RU", SystemLanguage::French},
        {"", "it_IT.UTF-8", "es_ES", "ru_RU", SystemLanguage::Italian},
        {nullptr, nullptr, "es_ES", "ru_RU", SystemLanguage::Spanish},
        {nullptr, "C.UTF-8", nullptr, "pl_PL", SystemLanguage::Polish},
        {nullptr, nullptr, nullptr, "fi_FI.UTF-8", SystemLanguage::Finnish},
        {nullptr, nullptr, nullptr, "POSIX", SystemLanguage::Unknown},
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::Unknown},
    };
    // Same order as the fields of Case, because the loops below pair names and values by index.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies are needed because a later setenv may invalidate the pointer getenv returned; had
    // tells an unset variable from an empty one.
    std::string saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const Case& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 4; ++i) {
            if (values[i])
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        }
        // A failed EXPECT does not leave the function, so the loop that restores the environment
        // still runs.
        EXPECT_EQ(SystemLanguageFromEnvironment(), c.expected) << SystemLanguageName(c.expected);
    }
    for (int i = 0; i < 4; ++i) {
        if (had[i])
            ::setenv(names[i], saved[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

}  // namespace
