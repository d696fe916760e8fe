#pragma once
// The configuration document the backend serves from settings.php (the game's
// configuration format). The file's text is served byte for byte, since the game caches the
// reply body as its data.json; it is parsed once only to refuse a file that is
// not a JSON object, and to warn about a version the game would ignore.
#include <memory>
#include <optional>
#include <string>

namespace dusk::backend {

class ConfigDocument {
public:
    /// The game's `version_required`: it ignores a downloaded document below it.
    static constexpr int kVersionRequired = 26;
    /// Larger files are refused (bytes).
    static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

    /// Reads the file at `path`; null with `error` set when it is unreadable or not a JSON object.
    static std::shared_ptr<const ConfigDocument> Load(const std::string& path,
                                                      std::string* error = nullptr);
    /// The same check on text in memory; `origin` names it in messages.
    static std::shared_ptr<const ConfigDocument> FromText(std::string text, std::string origin,
                                                          std::string* error = nullptr);

    /// The text to send, exactly as read.
    const std::string& Text() const { return _text; }
    /// Where the text came from (a path).
    const std::string& Origin() const { return _origin; }
    /// The document's integer "version", if it has one.
    std::optional<long long> Version() const { return _version; }
    /// Why the game would not use this document (no version, or below 26); empty when fine.
    std::string Warning() const;

private:
    ConfigDocument(std::string text, std::string origin, std::optional<long long> version);

    std::string _text;
    std::string _origin;
    std::optional<long long> _version;
};

}  // namespace dusk::backend
