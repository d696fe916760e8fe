/*
 * Turns configuration text into a GameMasterData document, or into a message saying why it can't
 * be used. Read parses the JSON, has ReadRecord fill the record, then lets CheckUsable confirm
 * that the required parts are present. An error string travels through these steps: empty means
 * good so far, and the document is handed out only if it is still empty at the end. The scalar
 * readers below convert strictly, writing their output only on success and otherwise leaving a
 * message that starts with the value's path.
 */
#include "game/Data/GameDataReader.h"

#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>

namespace dusk::game {

namespace {

// The article is part of each name so that it fits after "found" in WrongType's message.
std::string_view JsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a fractional number";
        default:
            return "an unknown value";
    }
}

}  // namespace

// Does not let parser or allocation exceptions out: each failure comes back as a non-empty error
// with no document, which DataManager::Adopt logs before falling back to its next source.
GameDataReadResult GameDataReader::Read(std::string_view text) {
    GameDataReadResult result;
    try {
        const nlohmann::json value = nlohmann::json::parse(text);
        GameMasterData document;
        result.error = ReadRecord(value, document);
        if (result.error.empty()) result.error = CheckUsable(document);
        if (result.error.empty()) result.document = std::move(document);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error also derives from std::exception, so this handler has to stand before the
        // general one to keep its own wording.
        result.error = std::string("syntax error: ") + e.what();
    } catch (const std::exception& e) {
        // Out of memory on a huge reply, or anything else the parser reports.
        result.error = std::string("unreadable document: ") + e.what();
    }
    return result;
}

// Returns the first missing part by its document path, or an empty string when the document is
// usable.
std::string GameDataReader::CheckUsable(const GameMasterData& document) {
    if (!document.gameData) return "game_data is missing";
    const GameData& body = *document.gameData;
    std::string missing;
    // Keeps only the first failure; later calls leave the message alone.
    auto require = [&missing](const char* key, bool present) {
        if (missing.empty() && !present) missing = std::string(key) + " is missing";
    };
    // Visits each optional field of GameData, so a field newly listed in VisitFields becomes
    // mandatory here unless it is exempted by key like the translations.
    auto bodyCheck = [&require](const char* key, const auto& field) {
        // Translations may be absent: texts then show their keys.
        if (std::string_view(key) != "translations") {
            require((std::string("game_data.") + key).c_str(), field.has_value());
        }
    };
    GameData::VisitFields(bodyCheck, body);
    // This return guards the dereferences of settings and victory below, which are valid only once
    // the loop has found both present.
    if (!missing.empty()) return missing;

    const SettingsData& settings = *body.settings;
    require("game_data.settings.ads_settings", settings.adSettings.has_value());
    require("game_data.settings.tower_level_upgrade", settings.towerLevelUpgrade.has_value());
    require("game_data.settings.population_growth", settings.populationGrowth.has_value());
    require("game_data.settings.languages", settings.languages.has_value());
    require("game_data.settings.time_modifiers", settings.timeModifiers.has_value());
    require("game_data.victory.rewards", body.victory->rewards.has_value());
    // A translation table may be absent, but one that is present must hold "en", the language
    // CheckIfLanguageExists falls back to.
    if (body.translations && !body.translations->contains("en")) {
        require("game_data.translations.en", false);
    }
    return missing;
}

void GameDataReader::ReadInt(const nlohmann::json& value, std::int32_t& out,
                             const std::string& path, std::string& error) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Unsigned is tested first because is_number_integer is also true for unsigned values. Read as
    // int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(highest)) {
            error = path + ": integer " + std::to_string(raw) + " is out of range";
            return;
        }
        out = static_cast<std::int32_t>(raw);
    } else if (value.is_number_integer()) {
        const auto raw = value.get<std::int64_t>();
        if (raw < lowest || raw > highest) {
            error = path + ": integer " + std::to_string(raw) + " is out of range";
            return;
        }
        out = static_cast<std::int32_t>(raw);
    } else if (value.is_number_float()) {
        // 3.0 is an integer written by a tool that only knows doubles; 2.5 is not.
        const double raw = value.get<double>();
        // The range is checked before the cast, since converting a double outside the int32 range
        // is undefined. 2147483647.0 passes, 2147483648.0 is refused.
        if (raw != std::trunc(raw) || raw < lowest || raw > highest) {
            error = path + ": expected an integer, found " + value.dump();
            return;
        }
        out = static_cast<std::int32_t>(raw);
    } else {
        WrongType(value, "an integer", path, error);
    }
}

// Accepts integers as well as fractions, so 3 reads as 3.0f; 1e39 is refused as too large.
void GameDataReader::ReadFloat(const nlohmann::json& value, float& out, const std::string& path,
                               std::string& error) {
    if (!value.is_number()) return WrongType(value, "a number", path, error);
    const double raw = value.get<double>();
    // A double beyond the float range has no float value (the conversion is undefined).
    if (!(std::fabs(raw) <= FLT_MAX)) {
        error = path + ": number " + value.dump() + " is out of range";
        return;
    }
    out = static_cast<float>(raw);
}

// Numbers do not count as booleans: 0 and 1 are refused.
void GameDataReader::ReadBool(const nlohmann::json& value, bool& out, const std::string& path,
                              std::string& error) {
    if (!value.is_boolean()) return WrongType(value, "true or false", path, error);
    out = value.get<bool>();
}

void GameDataReader::ReadText(const nlohmann::json& value, std::string& out,
                              const std::string& path, std::string& error) {
    if (!value.is_string()) return WrongType(value, "a string", path, error);
    out = value.get<std::string>();
}

// Builds messages such as "path: expected a number, found a string". It returns void so that
// callers can report and leave in one return statement.
void GameDataReader::WrongType(const nlohmann::json& value, std::string_view expected,
                               const std::string& path, std::string& error) {
    error = path + ": expected " + std::string(expected) + ", found " +
            std::string(JsonTypeName(value));
}

}  // namespace dusk::game
