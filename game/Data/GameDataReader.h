#pragma once
// Reads the configuration document onto its records. Rules: members are
// matched by key, unknown members are ignored, an absent key keeps the field's
// initial value, null makes a text, list, map or record absent. A member of the
// wrong JSON type (or a number outside its field's range) makes the whole
// document unusable; the error text names the member and the types. Nothing
// here throws, whatever the input.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/Data/FieldTraits.h"
#include "game/Data/GameMasterData.h"

namespace dusk::game {

/// The outcome of reading a whole document: the records, or why there are none.
struct GameDataReadResult {
    std::optional<GameMasterData> document;  ///< absent when the text is unusable
    std::string error;                       ///< empty on success, else one line for the log
};

class GameDataReader {
public:
    /// Parses `text` and maps it onto a GameMasterData, then checks it is usable
    /// (CheckUsable). Any failure gives an absent document and an error line.
    static GameDataReadResult Read(std::string_view text);

    /// Maps a parsed JSON value onto `record` by the reading rules. `path` prefixes
    /// member names in the error. Returns "" on success; on error `record` is
    /// left partly read and must be discarded.
    template <class Record>
    static std::string ReadRecord(const nlohmann::json& value, Record& record,
                                  std::string path = "");

    /// The parts the game dereferences without asking: the body, every list and
    /// record of the body except "translations", the settings' lists and ad
    /// settings, and an "en" table whenever translations exist. Returns the first
    /// missing part's path, or "" when the document is usable.
    static std::string CheckUsable(const GameMasterData& document);

private:
    template <class T>
    static void ReadValue(const nlohmann::json& value, T& out, const std::string& path,
                          std::string& error);
    static void ReadInt(const nlohmann::json& value, std::int32_t& out, const std::string& path,
                        std::string& error);
    static void ReadFloat(const nlohmann::json& value, float& out, const std::string& path,
                          std::string& error);
    static void ReadBool(const nlohmann::json& value, bool& out, const std::string& path,
                         std::string& error);
    static void ReadText(const nlohmann::json& value, std::string& out, const std::string& path,
                         std::string& error);
    static void WrongType(const nlohmann::json& value, std::string_view expected,
                          const std::string& path, std::string& error);

    /// Walks a record's VisitFields, reading each member that is present.
    struct FieldReader {
        const nlohmann::json& object;
        const std::string& path;
        std::string& error;

        template <class T>
        void operator()(const char* key, T& field) {
            if (!error.empty()) return;
            auto it = object.find(key);
            if (it == object.end()) return;
            ReadValue(*it, field, path.empty() ? std::string(key) : path + "." + key, error);
        }
    };
};

template <class Record>
std::string GameDataReader::ReadRecord(const nlohmann::json& value, Record& record,
                                       std::string path) {
    std::string error;
    ReadValue(value, record, path.empty() ? std::string("document") : path, error);
    return error;
}

template <class T>
void GameDataReader::ReadValue(const nlohmann::json& value, T& out, const std::string& path,
                               std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        ReadBool(value, out, path, error);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        ReadInt(value, out, path, error);
    } else if constexpr (std::is_same_v<T, float>) {
        ReadFloat(value, out, path, error);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(std::is_same_v<std::underlying_type_t<T>, std::int32_t>);
        std::int32_t raw = static_cast<std::int32_t>(out);
        ReadInt(value, raw, path, error);
        if (error.empty()) out = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadText(value, out, path, error);
    } else if constexpr (FieldTraits::IsOptional<T>::value) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type read{};
        ReadValue(value, read, path, error);
        if (error.empty()) out = std::move(read);
    } else if constexpr (FieldTraits::IsVector<T>::value) {
        if (!value.is_array()) return WrongType(value, "an array", path, error);
        T read;
        read.reserve(value.size());
        for (std::size_t i = 0; i < value.size() && error.empty(); ++i) {
            ReadValue(value[i], read.emplace_back(), path + "[" + std::to_string(i) + "]", error);
        }
        if (error.empty()) out = std::move(read);
    } else if constexpr (FieldTraits::IsTextMap<T>::value) {
        if (!value.is_object()) return WrongType(value, "an object", path, error);
        T read;
        for (auto it = value.begin(); it != value.end() && error.empty(); ++it) {
            ReadValue(it.value(), read[it.key()], path + "." + it.key(), error);
        }
        if (error.empty()) out = std::move(read);
    } else {
        if (!value.is_object()) return WrongType(value, "an object", path, error);
        FieldReader reader{value, path == "document" ? std::string() : path, error};
        T::VisitFields(reader, out);
    }
}

}  // namespace dusk::game
