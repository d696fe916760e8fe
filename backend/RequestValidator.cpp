/*
 * Turns raw query strings and one form body into typed records, or into an error with an HTTP
 * status and a reason. Each request goes through the same stages: ParseKeys settles which keys are
 * present, CheckIdentity checks the three client fields, and then the values particular to that
 * request are checked. The order matters, because the later stages dereference lookups that only
 * ParseKeys has proved non-null. The first failure ends the work, so an error describes one
 * problem even if the request has several. Nothing is kept between calls; everything lives in
 * locals and the returned object.
 */
#include "backend/RequestValidator.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "backend/FormFields.h"

namespace dusk::backend {
namespace {

ValidationError Bad(std::string message, int status = 400) {
    return {status, std::move(message)};
}

// True for an empty string too, so callers that need at least one character test for emptiness
// themselves.
bool AllOf(std::string_view s, bool (*pred)(char)) {
    return std::all_of(s.begin(), s.end(), pred);
}
// Explicit ASCII ranges keep the answer independent of the C locale, and bytes of 0x80 and above
// never match.
bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAppChar(char c) {
    return IsAlnum(c) || c == '.' || c == '_' || c == '-';
}
bool IsVersionChar(char c) {
    return IsAppChar(c) || c == '+';
}

// A key is echoed in a message only when it cannot carry anything odd into a log line.
std::string Describe(std::string_view key) {
    if (!key.empty() && key.size() <= 32 && AllOf(key, IsAppChar))
        return "unknown parameter '" + std::string(key) + "'";
    return "unknown parameter";
}

bool IsGuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The dashes of 8-4-4-4-12 fall at 8, 8+1+4 = 13, 18 and 23; the other 32 positions must
        // be hexadecimal, in either case.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !IsHex(s[i])) return false;
    }
    return true;
}

// Free text may hold tabs and line breaks only where `allowBreaks`; no other control bytes.
bool IsCleanText(std::string_view s, bool allowBreaks) {
    for (char ch : s) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // byte in the comparison with 0x20.
        auto c = static_cast<unsigned char>(ch);
        if (c == 0x7f) return false;
        if (c < 0x20 && !(allowBreaks && (c == '\t' || c == '\n' || c == '\r'))) return false;
    }
    return RequestValidator::IsValidUtf8(s);
}

bool ParseCount(std::string_view s, std::int64_t& out) {
    // Ten digits are at most 9999999999, which cannot overflow the 64-bit sum below. Leading zeros
    // count towards the length, so "00000000005" is refused.
    if (s.empty() || s.size() > 10 || !AllOf(s, IsDigit)) return false;
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    // The length test alone lets 2147483648 through; this line refuses it. The target is written
    // only on success.
    if (v > RequestValidator::kMaxCount) return false;
    out = v;
    return true;
}

bool ParseRevenue(std::string_view s, double& out) {
    // Plain decimal, optionally with an exponent ("1E-06" is how .NET prints small amounts):
    // digits{1,12} ["." digits{1,17}] [("e"|"E") ["+"|"-"] digits{1,3}].
    auto digits = [&s](std::size_t& i, std::size_t most) {
        std::size_t start = i;
        while (i < s.size() && IsDigit(s[i]) && i - start < most) ++i;
        return i > start && (i >= s.size() || !IsDigit(s[i]));
    };
    std::size_t i = 0;
    if (!digits(i, 12)) return false;
    // The pre-increment steps over the point and hands the same i on by reference; "5." fails
    // because no digit follows.
    if (i < s.size() && s[i] == '.' && !digits(++i, 17)) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits(i, 3)) return false;
    }
    // Anything left over is refused: "1.5x" stops at index 3 of 4, while "1E-06" ends at 5 of 5.
    if (i != s.size()) return false;
    // strtod needs a terminating null, which a string_view does not promise, hence the copy.
    std::string text(s);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod takes its decimal point from the C locale, so under one with a comma "1.5" would stop
    // early; the end check refuses that instead of accepting 1. An exponent such as 1e999 fits the
    // pattern but gives infinity, which isfinite catches.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 ||
        v > RequestValidator::kMaxRevenue)
        return false;
    out = v;
    return true;
}

// Parses the query and checks its key set: only `allowed`, none twice, all of `required`.
std::optional<FormFields> ParseKeys(std::string_view query,
                                    std::initializer_list<std::string_view> allowed,
                                    std::initializer_list<std::string_view> required,
                                    ValidationError& error) {
    std::string parseError;
    auto fields = FormFields::Parse(query, &parseError);
    if (!fields) {
        error = Bad("query: " + parseError);
        return std::nullopt;
    }
    for (const auto& [key, value] : fields->Entries()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            error = Bad(Describe(key));
            return std::nullopt;
        }
        if (fields->Count(key) > 1) {
            // The key has just matched the allowed list, so it can be quoted without going through
            // Describe.
            error = Bad("parameter '" + key + "' given more than once");
            return std::nullopt;
        }
    }
    // Only presence is tested here; an empty value is left for the field checks that follow.
    for (std::string_view key : required) {
        if (!fields->Find(key)) {
            error = Bad("missing parameter '" + std::string(key) + "'");
            return std::nullopt;
        }
    }
    return fields;
}

// Requires fields from a ParseKeys call that listed app, user_id and ver as required, since the
// lookups are dereferenced unchecked. On failure it fills `error` and returns nothing.
std::optional<ClientIdentity> CheckIdentity(const FormFields& fields, ValidationError& error) {
    ClientIdentity id{*fields.Find("app"), *fields.Find("user_id"), *fields.Find("ver")};
    if (id.app.empty() || id.app.size() > RequestValidator::kMaxAppBytes ||
        !AllOf(id.app, IsAppChar)) {
        error = Bad("app: expected 1-64 letters, digits, '.', '_' or '-'");
    } else if (!IsGuid(id.userId)) {
        error = Bad("user_id: expected a GUID (8-4-4-4-12 hexadecimal digits)");
    } else if (id.version.empty() || id.version.size() > RequestValidator::kMaxVersionBytes ||
               !AllOf(id.version, IsVersionChar)) {
        error = Bad("ver: expected 1-32 letters, digits, '.', '_', '+' or '-'");
    } else {
        return id;
    }
    return std::nullopt;
}

std::string_view MediaType(std::string_view contentType) {
    // Without a semicolon find returns npos and substr keeps the whole text; "text/plain ;
    // charset=utf-8" becomes "text/plain". The result is a view into the argument.
    std::string_view t = contentType.substr(0, contentType.find(';'));
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The size test comes first because this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

Checked<SettingsRequest> RequestValidator::ValidateSettings(std::string_view query) {
    // A refusal is this object with `value` still empty and `error` filled by the helpers. On
    // success `error` keeps its default status of 400, so callers must go by Ok().
    Checked<SettingsRequest> out;
    auto fields =
        ParseKeys(query, {"app", "user_id", "ver", "source"}, {"app", "user_id", "ver"}, out.error);
    if (!fields) return out;
    auto id = CheckIdentity(*fields, out.error);
    if (!id) return out;
    SettingsRequest request{std::move(*id), std::nullopt};
    // An empty source counts as absent: it is not an error, and request.source stays nullopt.
    if (const std::string* source = fields->Find("source"); source && !source->empty()) {
        if (source->size() > kMaxSourceBytes || !IsCleanText(*source, false)) {
            out.error = Bad("source: expected at most 1024 bytes of printable UTF-8");
            return out;
        }
        request.source = *source;
    }
    out.value = std::move(request);
    return out;
}

Checked<StatsReport> RequestValidator::ValidateStats(std::string_view query) {
    Checked<StatsReport> out;
    auto fields = ParseKeys(
        query,
        {"app", "user_id", "ver", "duration", "level", "workers", "type", "currency", "revenue"},
        {"app", "user_id", "ver", "duration", "level", "workers", "type"}, out.error);
    if (!fields) return out;
    auto id = CheckIdentity(*fields, out.error);
    if (!id) return out;
    StatsReport report;
    report.client = std::move(*id);
    // Pairs each key with the field it fills, so one loop serves all three. A failure midway
    // leaves `report` partly filled, but it is then dropped with the function's return.
    const struct {
        const char* key;
        std::int64_t* target;
    } counts[] = {
        {"duration", &report.duration}, {"level", &report.level}, {"workers", &report.workers}};
    for (const auto& c : counts) {
        if (!ParseCount(*fields->Find(c.key), *c.target)) {
            out.error = Bad(std::string(c.key) + ": expected a whole number from 0 to 2147483647");
            return out;
        }
    }
    report.type = *fields->Find("type");
    if (!IsStatsType(report.type)) {
        out.error = Bad("type: expected invoke, completed, won, failed, quit or watched_ad");
        return out;
    }
    const std::string* currency = fields->Find("currency");
    const std::string* revenue = fields->Find("revenue");
    if (report.type != "watched_ad") {
        // Presence alone is refused here, even with an empty value.
        if (currency || revenue) {
            out.error = Bad("currency and revenue belong to type watched_ad only");
            return out;
        }
    } else {
        // ParseKeys could not demand these two, since whether they are needed depends on the value
        // of `type`.
        if (!currency || !revenue) {
            out.error = Bad("type watched_ad needs currency and revenue");
            return out;
        }
        if (currency->size() != 3 || !AllOf(*currency, IsLetter)) {
            out.error = Bad("currency: expected a three-letter currency code");
            return out;
        }
        double amount = 0;
        if (!ParseRevenue(*revenue, amount)) {
            out.error = Bad("revenue: expected a decimal number from 0 to 1000000");
            return out;
        }
        report.currency = *currency;
        report.revenue = amount;
    }
    out.value = std::move(report);
    return out;
}

Checked<FeedbackMessage> RequestValidator::ValidateFeedback(std::string_view query,
                                                            std::string_view contentType,
                                                            std::string_view body) {
    Checked<FeedbackMessage> out;
    auto fields = ParseKeys(query, {"operation", "app", "user_id", "ver"},
                            {"operation", "app", "user_id", "ver"}, out.error);
    if (!fields) return out;
    if (*fields->Find("operation") != "feedback") {
        out.error = Bad("operation: only 'feedback' is supported");
        return out;
    }
    auto id = CheckIdentity(*fields, out.error);
    if (!id) return out;
    if (!EqualsNoCase(MediaType(contentType), "application/x-www-form-urlencoded")) {
        out.error = Bad("body: expected application/x-www-form-urlencoded", 415);
        return out;
    }
    // The size is checked before parsing, so an oversized body is never decoded. The longest
    // permitted text needs 4096 × 12 = 49152 bytes, which leaves room under 65536 for the field
    // name.
    if (body.size() > kMaxBodyBytes) {
        out.error = Bad("body: too large", 413);
        return out;
    }
    std::string parseError;
    auto form = FormFields::Parse(body, &parseError);
    if (!form) {
        out.error = Bad("body: " + parseError);
        return out;
    }
    for (const auto& entry : form->Entries()) {
        if (entry.first != "feedback") {
            out.error = Bad("body: " + Describe(entry.first));
            return out;
        }
    }
    // The loop above has ruled out other names, so what remains is to require exactly one entry;
    // an empty body ends here too, as a missing field.
    if (form->Count("feedback") != 1) {
        out.error =
            Bad(form->Count("feedback") == 0 ? "body: missing field 'feedback'"
                                             : "body: field 'feedback' given more than once");
        return out;
    }
    const std::string& text = *form->Find("feedback");
    // Also true for a zero-length text, so an empty field and one of only spaces or line breaks
    // get the same message.
    if (IsBlank(text)) {
        out.error = Bad("feedback: empty message");
        return out;
    }
    // IsCleanText must run first: it proves the text is valid UTF-8, which CountCharacters relies
    // on.
    if (!IsCleanText(text, true) || CountCharacters(text) > kMaxFeedbackChars) {
        out.error = Bad("feedback: expected at most 4096 characters of UTF-8 text");
        return out;
    }
    out.value = FeedbackMessage{std::move(*id), text};
    return out;
}

bool RequestValidator::IsLoopback(std::string_view remoteAddress) {
    // inet_pton needs a null-terminated string. It reads numeric addresses only, so a host name
    // such as "localhost" gives false.
    std::string address(remoteAddress);
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // A mapped address holds its IPv4 part in bytes 12 to 15, so byte 12 is the first octet.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool RequestValidator::IsStatsType(std::string_view type) {
    return std::find(kStatsTypes.begin(), kStatsTypes.end(), type) != kStatsTypes.end();
}

std::size_t RequestValidator::CountCharacters(std::string_view text) {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and add 0; every other byte adds 1. The pair C3 A9
    // therefore counts as one character.
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

bool RequestValidator::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        } else {
            // Reached by a stray continuation byte (0x80 to 0xBF) or by 0xF8 and above, neither of
            // which can start a character.
            return false;
        }
        // A sequence cut off by the end of the text is refused before the loop below could read
        // past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Indexed by sequence length, the smallest code point that needs that many bytes. C0 AF
        // decodes to 0x2F, below 0x80, so it is refused as overlong; ED A0 80 gives 0xD800, a
        // surrogate.
        static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace dusk::backend
