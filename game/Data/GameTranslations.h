#pragma once
// The translation tables in force and the lookup every text of the game goes
// through. A text is found in the language in force, else in English, else the
// key itself is shown; then its numbered placeholders {0}, {1}, ... are filled
// ("{{" and "}}" are literal braces). A malformed pattern is shown as it stands.
#include <concepts>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "game/Data/TranslationTable.h"

namespace dusk::game {

/// A text key as callers hold it: a literal, a string, or a record's optional text.
class TranslationKey {
public:
    TranslationKey(const char* key) : _key(key ? key : ""), _absent(key == nullptr) {}
    TranslationKey(const std::string& key) : _key(key) {}
    TranslationKey(std::string_view key) : _key(key) {}
    TranslationKey(const std::optional<std::string>& key)
        : _key(key ? std::string_view(*key) : std::string_view()), _absent(!key) {}

    std::string_view Text() const { return _key; }
    bool IsEmpty() const { return _absent || _key.empty(); }

private:
    std::string_view _key;
    bool _absent = false;
};

class GameTranslations {
public:
    /// Language code -> key -> text; set from the document at every configuration load.
    std::optional<TranslationTable> translations;

    /// Where t() reads the language in force (the save record's current language);
    /// an empty answer means English. Without a source English is used.
    void SetLanguageSource(std::function<std::string()> source);
    /// Fixes the language in force to `code` (tools and tests without a save record).
    void SetLanguage(std::string code);
    /// The language code t() uses now: the source's answer, or "en" when empty.
    std::string CurrentLanguage() const;

    /// The translation of `key` with `args` in its placeholders; "" for an absent or empty key.
    template <class... Args>
    std::string t(TranslationKey key, const Args&... args) const {
        if (key.IsEmpty()) return {};
        const std::string texts[] = {ArgumentText(args)..., std::string()};
        return Translate(key.Text(), std::span<const std::string>(texts, sizeof...(Args)));
    }

    /// t() with the arguments already written as text.
    std::string Translate(std::string_view key, std::span<const std::string> args) const;

    /// The untranslated text of `key`: language in force, else English, else the key.
    std::string_view Lookup(std::string_view key) const;

    /// Fills {n} placeholders of `pattern` from `args`; "{{" and "}}" are literal braces.
    /// An unmatched brace, a non-numeric placeholder or a missing argument makes the
    /// pattern come back unchanged.
    static std::string Format(std::string_view pattern, std::span<const std::string> args);

    /// An argument in its default text form: texts as they are, numbers in their
    /// shortest form (2.5, 3), anything else through fmt.
    template <class T>
    static std::string ArgumentText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return value.value_or(std::string());
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else {
            return fmt::format("{}", value);
        }
    }

private:
    std::function<std::string()> _languageSource;
};

}  // namespace dusk::game
