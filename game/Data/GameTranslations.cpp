/*
 * Turns a text key into the finished text. Translate finds the pattern with Lookup and hands it to
 * Format, which copies it and fills in the arguments. The language is asked for again at each
 * lookup, so a changed answer from the source shows in the next text without any reset. Lookup
 * returns a view into the tables or into the caller's own key, so it must be used before either
 * goes away; Translate returns its own copy.
 */
#include "game/Data/GameTranslations.h"

namespace dusk::game {

namespace {

constexpr std::string_view kEnglish = "en";
// More digits than any argument list can need; also keeps the index from overflowing.
constexpr int kMaxPlaceholderDigits = 6;

}  // namespace

void GameTranslations::SetLanguageSource(std::function<std::string()> source) {
    _languageSource = std::move(source);
}

void GameTranslations::SetLanguage(std::string code) {
    // Replaces a source set earlier; the lambda keeps its own copy of the code.
    _languageSource = [code = std::move(code)] { return code; };
}

std::string GameTranslations::CurrentLanguage() const {
    std::string code = _languageSource ? _languageSource() : std::string();
    return code.empty() ? std::string(kEnglish) : code;
}

std::string_view GameTranslations::Lookup(std::string_view key) const {
    if (!translations) return key;
    const auto language = translations->find(CurrentLanguage());
    // A language without a table shows keys, not English: the start-up check
    // replaces such a language by English before any text is shown.
    if (language == translations->end()) return key;
    // A key missing from an existing table falls through to English, so a partly translated
    // language still shows readable text.
    if (auto it = language->second.find(key); it != language->second.end()) return it->second;
    if (const auto english = translations->find(kEnglish); english != translations->end()) {
        if (auto it = english->second.find(key); it != english->second.end()) return it->second;
    }
    return key;
}

std::string GameTranslations::Translate(std::string_view key,
                                        std::span<const std::string> args) const {
    if (key.empty()) return {};
    return Format(Lookup(key), args);
}

std::string GameTranslations::Format(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    const std::size_t size = pattern.size();
    for (std::size_t i = 0; i < size;) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < size && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::string(pattern);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < size && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // For "{12}" the index goes 1, then 12, and j stops on the closing brace. A seventh digit
        // ends the loop early, and the check below then rejects the placeholder.
        std::size_t j = i + 1;
        std::size_t index = 0;
        int digits = 0;
        while (j < size && pattern[j] >= '0' && pattern[j] <= '9' &&
               digits < kMaxPlaceholderDigits) {
            index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
            ++j;
            ++digits;
        }
        // What was filled so far is dropped too: "{0} of {1}" with one argument comes back whole.
        if (digits == 0 || j >= size || pattern[j] != '}' || index >= args.size()) {
            return std::string(pattern);
        }
        // The argument is appended without being scanned, so braces inside it stay as they are.
        out += args[index];
        i = j + 1;
    }
    return out;
}

}  // namespace dusk::game
