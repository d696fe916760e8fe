/*
 * Reads asset files and parses their JSON, turning an unreadable file or a syntax error into a
 * logged error and an empty optional, so callers can carry on without the asset.
 */
#include "engine/core/JsonAsset.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace dusk {

void JsonAsset::Reject(std::string_view source, std::string_view problem) const {
    Log::Error(tag, "{} '{}': {}; {}", noun, source, problem, fallback);
}

std::optional<nlohmann::json> JsonAsset::Parse(std::string_view text,
                                               std::string_view source) const {
    // Only parse errors are caught; another exception, such as a failed allocation, reaches the
    // caller.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Reject(source, fmt::format("malformed JSON ({})", e.what()));
        return std::nullopt;
    }
}

std::optional<std::string> JsonAsset::Read(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Reject(path, "cannot read the file");
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace dusk
