#pragma once
// Writes configuration records back to JSON under the document's keys, in
// declaration order; absent texts, lists, maps and records are written as null
// (a field may start non-absent, so leaving it out would not read back the same). Floats are
// written in their shortest exact form (0.05, not 0.05000000074505806).
#include <cstdint>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/Data/FieldTraits.h"
#include "game/Data/GameMasterData.h"

namespace dusk::game {

class GameDataWriter {
public:
    /// The whole document as JSON; members keep the document's key order.
    static nlohmann::ordered_json ToJson(const GameMasterData& document);
    /// The document as text, indented by `indent` spaces (-1: one line).
    static std::string Dump(const GameMasterData& document, int indent = 2);

    /// One record (or any field type of a record) as JSON.
    template <class T>
    static nlohmann::ordered_json ValueToJson(const T& value);

private:
    static nlohmann::ordered_json FloatToJson(float value);

    struct FieldWriter {
        nlohmann::ordered_json& object;

        template <class T>
        void operator()(const char* key, const T& field) {
            object[key] = ValueToJson(field);
        }
    };
};

template <class T>
nlohmann::ordered_json GameDataWriter::ValueToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                  std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (FieldTraits::IsOptional<T>::value) {
        return value ? ValueToJson(*value) : nlohmann::ordered_json(nullptr);
    } else if constexpr (FieldTraits::IsVector<T>::value) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& element : value) array.push_back(ValueToJson(element));
        return array;
    } else if constexpr (FieldTraits::IsTextMap<T>::value) {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [key, element] : value) object[key] = ValueToJson(element);
        return object;
    } else {
        auto object = nlohmann::ordered_json::object();
        FieldWriter writer{object};
        T::VisitFields(writer, value);
        return object;
    }
}

}  // namespace dusk::game
