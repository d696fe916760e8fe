/*
 * Turns text and form fields into the percent-encoded strings that URLs and form bodies need; both
 * public helpers share one encoder and differ in how a space is written.
 */
#include "engine/platform/HttpClient.h"

namespace dusk {
namespace {

std::string Percent(std::string_view text, bool plusForSpace) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Bytes are taken as unsigned so that those above 127 index hex correctly: 0xC3 gives "%C3".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else if (c == ' ' && plusForSpace) {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string HttpClient::EscapeURL(std::string_view text) {
    return Percent(text, false);
}

std::string HttpClient::EncodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name and value adds '=', so an empty body means this is the
        // first field.
        if (!body.empty()) body += '&';
        body += Percent(name, true);
        body += '=';
        body += Percent(value, true);
    }
    return body;
}

}  // namespace dusk
