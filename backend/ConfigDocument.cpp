/*
 * Load reads a file piece by piece and hands the text to FromText, which parses it to check its
 * form and pick out the version, then keeps the original text and drops the parsed tree. Failure
 * is a null pointer, with a message if the caller passed error. A missing or low version is not a
 * failure: Warning() reports it separately.
 */
#include "backend/ConfigDocument.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace dusk::backend {

ConfigDocument::ConfigDocument(std::string text, std::string origin,
                               std::optional<long long> version)
    : _text(std::move(text)), _origin(std::move(origin)), _version(version) {}

std::shared_ptr<const ConfigDocument> ConfigDocument::Load(const std::string& path,
                                                           std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::string text;
    char buffer[64 * 1024];
    // The last, short read fails but still delivers bytes, hence the gcount() test. A 100 KiB file
    // gives 65536 bytes, then 36864, then 0, which ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        // Tested after each piece, so an oversized file is given up at most one buffer past the
        // limit.
        if (text.size() > kMaxBytes) {
            if (error) *error = path + " is larger than 64 MiB";
            return nullptr;
        }
    }
    // Reaching the end sets only the eof and fail bits; bad() singles out a real read error.
    if (file.bad()) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    return FromText(std::move(text), path, error);
}

std::shared_ptr<const ConfigDocument> ConfigDocument::FromText(std::string text, std::string origin,
                                                               std::string* error) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        if (error) *error = origin + " is not valid JSON";
        return nullptr;
    }
    if (!document.is_object()) {
        if (error) *error = origin + " is not a JSON object";
        return nullptr;
    }
    std::optional<long long> version;
    auto it = document.find("version");
    // A version written as "26" or 26.0 is not an integer here and leaves the field empty.
    if (it != document.end() && it->is_number_integer()) version = it->get<long long>();
    return std::shared_ptr<const ConfigDocument>(
        new ConfigDocument(std::move(text), std::move(origin), version));
}

std::string ConfigDocument::Warning() const {
    if (!_version)
        return _origin + " has no integer \"version\"; the game will fall back to its cache";
    if (*_version < kVersionRequired) {
        return _origin + " has version " + std::to_string(*_version) + ", below " +
               std::to_string(kVersionRequired) + "; the game will fall back to its cache";
    }
    return {};
}

}  // namespace dusk::backend
