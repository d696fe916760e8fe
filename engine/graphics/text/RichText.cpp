/*
 * Turns tagged text into spans of decoded characters with one style each, and animates numbers
 * inside them. Parse scans for bracketed tags, keeps those now open in a list, and rebuilds the
 * current style from that list whenever it changes; anything that is not a recognised tag passes
 * through as text. ParseOpening checks a tag and its value, with ParseColor reading the colours.
 * For counting numbers, ApplyIncr replaces the text of parsed spans with what CountUp returns for
 * the given moment.
 */
#include "engine/graphics/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/graphics/text/Utf8.h"

namespace dusk {

namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};
constexpr NamedColor kNamedColors[] = {
    {"black", Color::FromRgba8(0, 0, 0)},      {"white", Color::FromRgba8(255, 255, 255)},
    {"red", Color::FromRgba8(255, 0, 0)},      {"green", Color::FromRgba8(0, 255, 0)},
    {"blue", Color::FromRgba8(0, 0, 255)},     {"yellow", Color::FromRgba8(255, 255, 0)},
    {"orange", Color::FromRgba8(255, 128, 0)}, {"purple", Color::FromRgba8(160, 32, 240)},
    {"cyan", Color::FromRgba8(0, 255, 255)},   {"magenta", Color::FromRgba8(255, 0, 255)},
    {"grey", Color::FromRgba8(128, 128, 128)}, {"gray", Color::FromRgba8(128, 128, 128)},
    {"brown", Color::FromRgba8(165, 42, 42)},  {"lime", Color::FromRgba8(0, 255, 0)},
    {"pink", Color::FromRgba8(255, 192, 203)},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters for UTF-8 bytes above 127: tolower is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Removes one matching pair of quotes; a lone or mismatched quote stays, and so do spaces inside
// the quotes.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

// One open tag and what it changes.
struct OpenTag {
    // Lower case. The # shorthand is stored as "color", so it closes like a color tag.
    std::string name;
    Color color;
    float sizeScale = 1.0f;
    int incr = -1;
};

// Each tag overwrites its field, so with nested tags the inner one wins: 200% inside 150% gives a
// scale of 2.0, not 3.0.
void ApplyTag(const OpenTag& tag, TextStyle& style) {
    if (tag.name == "color")
        style.color = tag.color;
    else if (tag.name == "size")
        style.sizeScale = tag.sizeScale;
    else if (tag.name == "b")
        style.bold = true;
    else if (tag.name == "i")
        style.italic = true;
    else if (tag.name == "u")
        style.underline = true;
    else if (tag.name == "wave")
        style.wave = true;
    else if (tag.name == "incr")
        style.incr = tag.incr;
}

// Parses the inside of "<...>" as an opening tag; false for anything unknown.
bool ParseOpening(std::string_view body, float baseFontSize, int& incrCount, OpenTag& out) {
    std::string_view name = body, value;
    bool hasValue = false;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
        hasValue = true;
    }
    std::string n = Lower(Trim(name));
    if (!hasValue && !n.empty() && n[0] == '#') {  // <#RRGGBB> shorthand
        auto c = RichText::ParseColor(n);
        if (!c) return false;
        out.name = "color";
        out.color = *c;
        return true;
    }
    if (n == "color") {
        auto c = hasValue ? RichText::ParseColor(value) : std::nullopt;
        if (!c) return false;
        out.name = n;
        out.color = *c;
        return true;
    }
    if (n == "size") {
        if (!hasValue || value.empty()) return false;
        std::string v(value);
        char* end = nullptr;
        // `end` shows where the number stopped, and what follows is the unit. Nothing read,
        // infinity or NaN rejects the tag.
        float number = std::strtof(v.c_str(), &end);
        std::string_view rest(end);
        if (end == v.c_str() || !std::isfinite(number)) return false;
        float base = baseFontSize > 0.0f ? baseFontSize : 1.0f;
        if (rest == "%")
            out.sizeScale = number / 100.0f;
        else if (rest.empty() || rest == "px") {
            // A sign makes the number relative to the base size. With base 20, "+4" gives 24 / 20
            // = 1.2 and "30" gives 30 / 20 = 1.5, the same scale as "150%".
            out.sizeScale = (v[0] == '+' || v[0] == '-') ? (base + number) / base : number / base;
        } else if (rest == "em")
            out.sizeScale = number;
        else
            return false;
        // Catches "-20" at base 20, which gives 0; the tag then stays visible as text.
        if (!(out.sizeScale > 0.0f)) return false;
        out.name = n;
        return true;
    }
    if (hasValue) return false;
    if (n == "b" || n == "i" || n == "u" || n == "wave") {
        out.name = n;
        return true;
    }
    if (n == "incr") {
        out.name = n;
        // Numbers the incr tags from 0 in order of appearance; a value of 0 or more is what marks
        // a span as counting.
        out.incr = incrCount++;
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view text) {
    text = Unquote(text);
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        std::string_view hex = text.substr(1);
        int d[8];
        for (size_t i = 0; i < hex.size() && i < 8; ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
        auto byte = [&](int i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
        // Times 17 repeats the digit: f gives 255 and 8 gives 136, the same as ff and 88.
        auto nibble = [&](int i) { return static_cast<uint8_t>(d[i] * 17); };
        switch (hex.size()) {
            case 3:
                return Color::FromRgba8(nibble(0), nibble(1), nibble(2));
            case 4:
                return Color::FromRgba8(nibble(0), nibble(1), nibble(2), nibble(3));
            case 6:
                return Color::FromRgba8(byte(0), byte(2), byte(4));
            case 8:
                return Color::FromRgba8(byte(0), byte(2), byte(4), byte(6));
            default:
                return std::nullopt;
        }
    }
    std::string name = Lower(text);
    for (const NamedColor& c : kNamedColors)
        if (c.name == name) return c.color;
    return std::nullopt;
}

std::vector<RichSpan> RichText::Parse(std::string_view utf8, Color baseColor, float baseFontSize,
                                      bool richText) {
    std::vector<RichSpan> spans;
    Parse(utf8, baseColor, baseFontSize, richText, spans);
    return spans;
}

void RichText::Parse(std::string_view utf8, Color baseColor, float baseFontSize, bool richText,
                     std::vector<RichSpan>& out) {
    // Spans already in `out` are overwritten in place so their strings keep their room.
    size_t used = 0;
    auto newSpan = [&](const TextStyle& style) -> RichSpan& {
        // The returned reference holds only until the next newSpan, since growing `out` may move
        // the spans.
        if (used == out.size()) out.emplace_back();
        RichSpan& s = out[used++];
        s.text.clear();
        s.style = style;
        return s;
    };
    TextStyle base;
    base.color = baseColor;
    if (!richText) {
        if (!utf8.empty()) Utf8::AppendDecoded(utf8, newSpan(base).text);
        out.resize(used);
        return;
    }
    std::vector<OpenTag> open;
    TextStyle style = base;
    int incrCount = 0;
    // Starts again from base, because closing a tag has to bring back whatever the remaining ones
    // set.
    auto restyle = [&] {
        style = base;
        for (const OpenTag& t : open) ApplyTag(t, style);
    };
    auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        // Text in the same style as the span before it is added to that span, so b tags nested in
        // each other yield one span, not several.
        RichSpan& s = used > 0 && out[used - 1].style == style ? out[used - 1] : newSpan(style);
        Utf8::AppendDecoded(text, s.text);
    };

    // Text from literalStart to i is still waiting to be emitted; it goes out just before a
    // recognised tag changes the style.
    size_t i = 0, literalStart = 0;
    while (i < utf8.size()) {
        if (utf8[i] != '<') {
            ++i;
            continue;
        }
        size_t close = utf8.find('>', i + 1);
        size_t nextOpen = utf8.find('<', i + 1);
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // no tag here: the "<" is text
            continue;
        }
        std::string_view body = utf8.substr(i + 1, close - i - 1);
        bool handled = false;
        // "a < b" is a comparison, not a tag: a tag's name follows the "<" directly.
        if (body.empty() || std::isspace(static_cast<unsigned char>(body[0]))) {
            ++i;
            continue;
        }
        if (!body.empty() && body[0] == '/') {
            std::string name = Lower(Trim(body.substr(1)));
            if (name.size() > 1 && name[0] == '#') name = "color";
            // Searches from the innermost tag outwards and removes just that one, so tags may
            // overlap: closing b while a later i is open leaves i in force. A closing tag with no
            // match stays as text.
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].name == name) {
                    emit(utf8.substr(literalStart, i - literalStart));
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    restyle();
                    handled = true;
                    break;
                }
        } else if (Lower(Trim(body)) == "br") {
            emit(utf8.substr(literalStart, i - literalStart));
            emit("\n");
            handled = true;
        } else {
            OpenTag tag;
            if (ParseOpening(body, baseFontSize, incrCount, tag)) {
                emit(utf8.substr(literalStart, i - literalStart));
                open.push_back(std::move(tag));
                restyle();
                handled = true;
            }
        }
        if (handled) {
            i = close + 1;
            literalStart = i;
        } else {
            i = close + 1;  // unknown tag: stays in the literal text
        }
    }
    emit(utf8.substr(literalStart));
    out.resize(used);
}

// Goes through Parse, so tags Parse does not recognise are kept and br becomes a newline.
std::string RichText::StripTags(std::string_view utf8) {
    std::string out;
    for (const RichSpan& s : Parse(utf8, Color::White(), 1.0f, true)) out += Utf8::Encode(s.text);
    return out;
}

bool RichText::IsAnimated(const std::vector<RichSpan>& spans, float animationTime) {
    for (const RichSpan& s : spans) {
        if (s.style.wave) return true;
        if (s.style.incr >= 0 && animationTime < kIncrDuration) return true;
    }
    return false;
}

std::u32string RichText::CountUp(std::u32string_view text, float progress) {
    auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    size_t start = 0;
    while (start < text.size() && !isDigit(text[start])) ++start;
    if (start == text.size()) return std::u32string(text);
    // Digits, optionally grouped by "," every three, then an optional fraction.
    size_t end = start;
    bool grouped = false;
    std::string digits;
    // A comma belongs to the number only before exactly three digits: "1,234" is one number, but
    // "1,2345" ends after the 1.
    while (end < text.size()) {
        if (isDigit(text[end])) {
            digits.push_back(static_cast<char>(text[end]));
            ++end;
        } else if (text[end] == U',' && !digits.empty() && end + 3 < text.size() &&
                   isDigit(text[end + 1]) && isDigit(text[end + 2]) && isDigit(text[end + 3]) &&
                   (end + 4 >= text.size() || !isDigit(text[end + 4]))) {
            grouped = true;
            ++end;
        } else {
            break;
        }
    }
    int decimals = 0;
    if (end + 1 < text.size() && text[end] == U'.' && isDigit(text[end + 1])) {
        digits.push_back('.');
        ++end;
        while (end < text.size() && isDigit(text[end])) {
            digits.push_back(static_cast<char>(text[end]));
            ++end;
            ++decimals;
        }
    }
    double value = std::strtod(digits.c_str(), nullptr);
    double p = std::clamp(static_cast<double>(progress), 0.0, 1.0);
    double scale = std::pow(10.0, decimals);
    // Floored to the number of decimals shown, so the count does not run ahead. The end value
    // skips this: 0.29 * 100 falls just under 29 and would floor to 28.
    double shown = p >= 1.0 ? value : std::floor(value * p * scale) / scale;
    // Whole part, with the grouping of the original.
    auto whole = static_cast<long long>(std::floor(shown));
    std::string w;
    {
        // Built forwards rather than by insert(): g++ 12 at -O3 warns (-Wrestrict) on the insert.
        std::string plain = std::to_string(whole);
        size_t firstDigit = plain.size() > 0 && plain[0] == '-' ? 1 : 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            size_t fromEnd = plain.size() - i;
            // 1234567 gets commas where 6 and 3 digits remain: 1,234,567.
            if (grouped && i > firstDigit && fromEnd % 3 == 0) w.push_back(',');
            w.push_back(plain[i]);
        }
    }
    std::u32string out(text.substr(0, start));
    for (char c : w) out.push_back(static_cast<char32_t>(c));
    if (decimals > 0) {
        auto frac =
            static_cast<long long>(std::llround((shown - static_cast<double>(whole)) * scale));
        // Leading zeros are lost here and put back below: 0.05 gives "5", then "05".
        std::string f = std::to_string(frac);
        while (static_cast<int>(f.size()) < decimals) f.insert(f.begin(), '0');
        out.push_back(U'.');
        for (char c : f) out.push_back(static_cast<char32_t>(c));
    }
    out.append(text.substr(end));
    return out;
}

// Overwrites the text of the spans, so a second call on the same spans would count towards the
// already reduced number; parse again for each new time.
void RichText::ApplyIncr(std::vector<RichSpan>& spans, float animationTime) {
    float t = std::clamp(animationTime / kIncrDuration, 0.0f, 1.0f);
    // Cubic ease-out: halfway through, 1 - 0.5 * 0.5 * 0.5 = 0.875, so 1000 already shows 875. At
    // t = 1 the result is exactly 1, which CountUp needs to show the full value.
    float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    for (RichSpan& s : spans)
        if (s.style.incr >= 0) s.text = CountUp(s.text, eased);
}

}  // namespace dusk
