/*
 * Turns the save record into a JSON tree by walking the VisitFields list of each record. Write
 * creates an object and hands a JsonWriter to VisitFields, which calls back once per member; Value
 * then picks the JSON form from the member's type at compile time. Lists of records lead back into
 * Write, so nesting needs no code of its own. The ordered JSON type keeps keys in visiting order.
 */
#include "game/Data/SaveDataJson.h"

#include <type_traits>

#include "game/Data/GameDataWriter.h"

namespace dusk::game {

namespace {

struct JsonWriter {
    nlohmann::ordered_json& object;

    template <class Record>
    static nlohmann::ordered_json Write(const Record& record) {
        auto object = nlohmann::ordered_json::object();
        JsonWriter writer{object};
        Record::VisitFields(writer, record);
        return object;
    }

    template <class T>
    static nlohmann::ordered_json Value(const T& field) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t>) {
            return field;
        } else if constexpr (std::is_same_v<T, float>) {
            // Shortest exact text, as the configuration dump writes floats.
            return GameDataWriter::ValueToJson(field);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            // An absent text becomes null and an empty one "", so the two stay distinct.
            return field ? nlohmann::ordered_json(*field) : nlohmann::ordered_json(nullptr);
        } else if constexpr (std::is_same_v<T, DateTime>) {
            return field.ToIso8601();
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(field);
        } else {
            // Whatever matched no branch above is taken as a list; a new scalar member type
            // without its own branch fails to compile here.
            auto array = nlohmann::ordered_json::array();
            for (const auto& element : field) {
                if constexpr (std::is_same_v<typename T::value_type, std::int32_t>) {
                    array.push_back(element);
                } else {
                    array.push_back(Write(element));
                }
            }
            return array;
        }
    }

    template <class T>
    void operator()(const char* name, const T& field) {
        object[name] = Value(field);
    }
};

}  // namespace

nlohmann::ordered_json SaveDataJson::ToJson(const SaveData& data) {
    return JsonWriter::Write(data);
}

}  // namespace dusk::game
