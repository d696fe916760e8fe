#pragma once
// Strict decoder of application/x-www-form-urlencoded text, used for both the
// query string and the feedback body. Unlike httplib's own parser it keeps the
// query apart from the body and refuses malformed escapes instead of passing
// them through, so the validator sees exactly what the client sent.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dusk::backend {

class FormFields {
public:
    using Entry = std::pair<std::string, std::string>;

    /// Decodes "k=v&k2=v2" ('+' is a space, %XX a byte). Empty segments are skipped, a key
    /// without '=' has an empty value. Returns nothing (and sets `error`) on a bad escape,
    /// an empty key, or more than `maxFields` fields.
    static std::optional<FormFields> Parse(std::string_view text, std::string* error = nullptr,
                                           std::size_t maxFields = 64);

    /// How many times `key` occurs.
    std::size_t Count(std::string_view key) const;
    /// The first value of `key`, or null when absent. Valid while this object lives.
    const std::string* Find(std::string_view key) const;
    /// Every field in the order sent.
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace dusk::backend
