#include "game/Data/GameDataWriter.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace dusk::game {

nlohmann::ordered_json GameDataWriter::ToJson(const GameMasterData& document) {
    return ValueToJson(document);
}

std::string GameDataWriter::Dump(const GameMasterData& document, int indent) {
    // Texts come from parsed JSON and so are valid UTF-8; replace guards records built in code.
    return ToJson(document).dump(indent, ' ', false,
                                 nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json GameDataWriter::FloatToJson(float value) {
    // Whole values stay integers in the text, as a designer writes them.
    if (std::fabs(value) < 1e9f && value == std::trunc(value)) {
        return static_cast<std::int64_t>(value);
    }
    // The shortest decimal that reads back as this float, widened to the double of
    // that decimal, so the dump shows 0.05 and reading it back gives the same float.
    const std::string shortest = fmt::format("{}", value);
    return std::strtod(shortest.c_str(), nullptr);
}

}  // namespace dusk::game
