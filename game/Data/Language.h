#pragma once
// A language offered in the settings screen.
#include <optional>
#include <string>

namespace dusk::game {

struct Language {
    std::optional<std::string> name;  ///< the language's name as shown to the player
    std::optional<std::string> key;   ///< its language code, a key of the translations

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("name", self.name);
        visit("key", self.key);
    }
};

}  // namespace dusk::game
