#pragma once
// The shape of the document's "translations": language code -> (text key ->
// translated text). Ordered maps with transparent comparison, so lookups take
// a string_view and a dump lists keys in a stable order.
#include <map>
#include <string>

namespace dusk::game {

/// Text key -> translated text of one language.
using LanguageTable = std::map<std::string, std::string, std::less<>>;
/// Language code ("en", "de-DE", "c1") -> that language's table.
using TranslationTable = std::map<std::string, LanguageTable, std::less<>>;

}  // namespace dusk::game
