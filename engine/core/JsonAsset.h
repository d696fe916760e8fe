#pragma once
// What a JSON asset file is, for its log lines: one tagged error naming the file and
// what the game does without it. Controllers and trees read their text through it.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dusk {

struct JsonAsset {
    const char* tag;       ///< the log tag, "Animation"
    const char* noun;      ///< what the file holds, "controller"
    const char* fallback;  ///< what happens without it, "its animators stay still"

    /// Logs "noun 'source': problem; fallback" as an error.
    void Reject(std::string_view source, std::string_view problem) const;
    /// The document in `text`; none, logged as malformed JSON, when it does not parse.
    std::optional<nlohmann::json> Parse(std::string_view text, std::string_view source) const;
    /// The whole file at `path`; none, logged, when it cannot be read.
    std::optional<std::string> Read(const std::string& path) const;
};

}  // namespace dusk
