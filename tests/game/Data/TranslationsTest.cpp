/*
 * Exercises how a text pattern is filled, how a text is chosen for a key and language, and how a
 * label on screen shows the result. The first tests drive a standalone GameTranslations, whose
 * table maps a language code to keys and their patterns. The TranslatorScene fixture puts the same
 * kind of table inside a DataManager in a World. There a language change takes two steps: the new
 * code is stored in the data, then LanguageChanged is raised so that enabled translators redo
 * their label's text and font.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameTranslations.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Managers/TranslatorManager.h"
#include "game/UI/Translator.h"

using namespace dusk;
using namespace dusk::game;

namespace {

TEST(GameTranslations, FormatFillsPlaceholdersOrLeavesMalformedPatternsAlone) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // A malformed pattern comes back whole, not partly filled: "{0} and {1}" with one argument
    // keeps its {0} as well. Doubled braces stand for one literal brace, and an index may have
    // several digits, so {10} reads the eleventh argument.
    const Case cases[] = {
        {"Wave {0}", {"3"}, "Wave 3"},
        {"{1} of {0}", {"a", "b"}, "b of a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{0}", {"a", "unused"}, "a"},
        {"no placeholder", {}, "no placeholder"},
        {"{{0}} is {0}", {"5"}, "{0} is 5"},
        {"}}{{", {}, "}{"},
        {"<color=\"red\">{0}/{1}</color>", {"1", "2"}, "<color=\"red\">1/2</color>"},
        {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"", {}, ""},
        // Malformed: shown as they stand.
        {"{0} and {1}", {"only one"}, "{0} and {1}"},
        {"{", {"a"}, "{"},
        {"}", {"a"}, "}"},
        {"{0", {"a"}, "{0"},
        {"{0}}", {"a"}, "{0}}"},
        {"{}", {"a"}, "{}"},
        {"{a}", {"a"}, "{a}"},
        {"{-1}", {"a"}, "{-1}"},
        {"{ 0}", {"a"}, "{ 0}"},
        {"{0:N2}", {"a"}, "{0:N2}"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(GameTranslations::Format(c.pattern, c.args), c.expected);
    }
}

TEST(GameTranslations, ArgumentsUseTheirDefaultTextForm) {
    GameTranslations tr;
    tr.translations = TranslationTable{{"en", {{"k", "{0}|{1}|{2}|{3}|{4}|{5}"}}}};
    const std::string text = "txt";
    const std::optional<std::string> absent;
    // A float with no fraction loses its decimal point, and the absent optional adds nothing after
    // the last bar.
    EXPECT_EQ(tr.t("k", 3, 2.5f, 1.0f, text, "lit", absent), "3|2.5|1|txt|lit|");
    EXPECT_EQ(tr.t("k", 0.1f, -7, 100000.0f, std::string_view("sv"), true, 12u),
              "0.1|-7|100000|sv|True|12");
}

TEST(GameTranslations, FallsBackFromLanguageToEnglishToKey) {
    GameTranslations tr;
    std::string language;
    // The source captures the local by reference, so assigning language below is enough to change
    // what the next lookup uses.
    tr.SetLanguageSource([&language] { return language; });
    tr.translations = TranslationTable{
        {"en", {{"a", "A {0}"}, {"b", "B"}}},
        {"fr", {{"a", "Afr {0}"}}},
    };
    struct Case {
        const char* language;
        std::optional<std::string> key;
        const char* expected;
    };
    // The English fallback needs a table for the chosen language: fr lacks b and gives B, but xx
    // has no table and gives the bare key a, although English has one. Every lookup passes the
    // argument 1, which a pattern without a placeholder ignores.
    const Case cases[] = {
        {"fr", "a", "Afr 1"},   {"fr", "b", "B"},  // missing in French: English
        {"fr", "c {0}", "c 1"},                    // missing everywhere: the key, filled
        {"", "a", "A 1"},                          // no language: English
        {"xx", "a", "a"},                          // no table for the language: the key
        {"fr", "", ""},         {"fr", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " / " + c.key.value_or("(absent)"));
        language = c.language;
        EXPECT_EQ(tr.t(c.key, 1), c.expected);
    }

    // With no tables at all the key itself serves as the pattern, so its {0} is still filled.
    tr.translations.reset();
    language = "fr";
    EXPECT_EQ(tr.t("a {0}", 2), "a 2") << "no tables: the key";
}

TEST(GameTranslations, LanguageInForceFollowsItsSource) {
    GameTranslations tr;
    EXPECT_EQ(tr.CurrentLanguage(), "en");
    tr.translations = TranslationTable{{"en", {{"hi", "Hello"}}}, {"de-DE", {{"hi", "Hallo"}}}};
    EXPECT_EQ(tr.t("hi"), "Hello");
    tr.SetLanguage("de-DE");
    EXPECT_EQ(tr.t("hi"), "Hallo");

    std::optional<std::string> saved = "de-DE";
    tr.SetLanguageSource([&saved] { return saved.value_or(""); });
    EXPECT_EQ(tr.t("hi"), "Hallo");
    // The source now returns an empty string, which means English. The de-DE set earlier through
    // SetLanguage does not come back, because the source has taken its place.
    saved.reset();
    EXPECT_EQ(tr.t("hi"), "Hello");
}

// A label with its translator in a scene that has the data and translator managers.
struct TranslatorScene : ::testing::Test {
    World world;
    DataManager* data = nullptr;
    void SetUp() override {
        data = &world.CreateObject("Data").AddComponent<DataManager>();
        // The tables are uneven on purpose: cn lacks bye and fr lacks hi, so a switch can reach
        // the English fallback.
        data->translations.translations = TranslationTable{
            {"en", {{"hi", "Hello"}, {"bye", "Goodbye"}}},
            {"cn", {{"hi", "你好"}}},
            {"fr", {{"bye", "Au revoir"}}},
        };
        data->data.currentLanguage = "en";
        world.CreateObject("TranslatorManager").AddComponent<TranslatorManager>();
    }
    // The label is set up inactive, as a scene template would be, then shown.
    std::pair<Label*, Translator*> MakeLabel(const std::string& key, const std::string& face = "",
                                             bool wave = false) {
        GameObject& object = world.CreateObject("Label");
        // Holds back the first translation until the key, the wave flag and the designed font and
        // text are in place; SetActive(true) then triggers it.
        object.SetActive(false);
        Label& label = object.AddComponent<Label>();
        label.font = face;
        label.SetText("as designed");
        Translator& translator = object.AddComponent<Translator>();
        translator.textString = key;
        translator.wave = wave;
        object.SetActive(true);
        return {&label, &translator};
    }
    // The code must be stored before the raise, since the event carries no language and listeners
    // look it up when they are called.
    void SwitchLanguage(const char* code) {
        data->data.currentLanguage = code;
        EventBroker::ExecuteEvent(Events::LanguageChanged);
    }
};

TEST_F(TranslatorScene, ShowsTheKeysTextAndFollowsLanguageChanges) {
    auto [label, translator] = MakeLabel("hi");
    EXPECT_EQ(label->Text(), "Hello") << "translated when enabled";
    EXPECT_EQ(label->font, "");

    SwitchLanguage("cn");
    EXPECT_EQ(label->Text(), "你好");
    EXPECT_EQ(label->font, "NotoSansCJK-SC") << "CJK text on the CJK face";

    SwitchLanguage("fr");
    EXPECT_EQ(label->Text(), "Hello") << "missing in French: English";
    EXPECT_EQ(label->font, "") << "back to the designed face";

    translator->SetEnabled(false);
    // The raise is missed while the translator is disabled, so enabling it has to look the text up
    // afresh instead of waiting for the next change.
    SwitchLanguage("cn");
    EXPECT_EQ(label->Text(), "Hello") << "a disabled translator does not listen";
    translator->SetEnabled(true);
    EXPECT_EQ(label->Text(), "你好") << "and catches up when enabled again";
}

TEST_F(TranslatorScene, KeepsUnmappedFacesUnkeyedTextsAndWavesOnRequest) {
    // Switching before the labels exist means they take the cn text and face when first shown,
    // without hearing an event.
    SwitchLanguage("cn");
    auto [display, displayTranslator] = MakeLabel("hi", "DisplayFace");
    EXPECT_EQ(display->font, "DisplayFace") << "no mapping for this face: it stays";

    auto [latin, latinTranslator] = MakeLabel("", "DejaVuSans");
    EXPECT_EQ(latin->Text(), "as designed") << "no key: the text belongs to other code";
    EXPECT_EQ(latin->font, "NotoSansCJK-SC");

    // cn has no bye, so the wave tags go round the English fallback.
    auto [waving, wavingTranslator] = MakeLabel("bye", "", true);
    EXPECT_EQ(waving->Text(), "<wave>Goodbye</wave>");

    // The waving label was designed with an empty face, which the new list maps to an unknown one.
    // It has to go back to the empty face, not hold on to an earlier replacement.
    TranslatorManager::Instance->SetFonts({{"cn", "", "NoSuchFace"}});
    EventBroker::ExecuteEvent(Events::LanguageChanged);
    EXPECT_EQ(waving->font, "") << "a mapping to a face that does not exist is ignored";
}

}  // namespace
