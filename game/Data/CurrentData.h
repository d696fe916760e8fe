#pragma once
// The one way to read what the data manager holds: the save record, the
// configuration document in force, its settings and tables, the translations.
// Every read is null-safe: it returns null when there is no data manager yet
// or the document lacks that part, and logs one line the first time it finds
// that part absent (again only after it was present in between).
#include <optional>
#include <string_view>

#include "game/Data/GameData.h"

namespace dusk::game {

class DataManager;
class GameTranslations;
struct SaveData;

class CurrentData {
public:
    /// The data manager of the program; null before it exists.
    static DataManager* Manager();
    /// The player's save record.
    static SaveData* Save();
    /// The body ("game_data") of the document in force; null until one is chosen.
    static GameData* Document();
    /// The document's settings.
    static SettingsData* Settings();
    /// A part of the document, e.g. `Table(&GameData::quests)`.
    template <class T>
    static T* Table(std::optional<T> GameData::*part) {
        GameData* game = Document();
        if (!game) return nullptr;
        std::optional<T>& value = game->*part;
        Report(value.has_value(), TableSlot(part), "the document has no such table");
        return value ? &*value : nullptr;
    }
    /// The translation tables in force.
    static GameTranslations* Translations();

private:
    // One "absent" flag per kind of read, so each logs once per absence.
    static void Report(bool present, bool& loggedAbsent, std::string_view what);
    template <class T>
    static bool& TableSlot(std::optional<T> GameData::*) {
        static bool logged = false;  // one per table type; tables of one type share it
        return logged;
    }
};

}  // namespace dusk::game
