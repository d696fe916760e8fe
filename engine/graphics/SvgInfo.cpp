/*
 * Finds the size of an SVG picture by plain text search in the first `<svg` tag, without an XML
 * parser. ReadSize loads the head of a file and hands it to ParseSize, which prefers width and
 * height and falls back on the viewBox. Whatever cannot be read as a positive size comes back as
 * nullopt.
 */
#include "engine/graphics/SvgInfo.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dusk {

namespace {

// The value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // Without this test a search for "width" would also accept the end of "stroke-width".
        bool boundary = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                        tag[at - 1] == '\t' || tag[at - 1] == '\r';
        size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (boundary && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
            char quote = tag[p];
            size_t end = tag.find(quote, p + 1);
            if (end == std::string_view::npos) return {};
            return tag.substr(p + 1, end - p - 1);
        }
        // Goes on after the rejected match, so each round moves forward and the loop ends.
        at = p;
    }
    return {};
}

// A length such as "64", "64px" or "12.5"; percentages and other units are refused.
std::optional<float> Length(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string s(text);
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    std::string_view unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    // Written as a negation so that NaN, which strtof can parse, is refused along with zero and
    // negatives.
    if (!(v > 0.0f)) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Vector2> SvgInfo::ParseSize(std::string_view svg) {
    size_t start = svg.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    size_t end = svg.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = svg.substr(start + 4, end - start - 4);
    auto w = Length(Attribute(tag, "width"));
    auto h = Length(Attribute(tag, "height"));
    if (w && h) return Vector2{*w, *h};
    std::string box(Attribute(tag, "viewBox"));
    if (box.empty()) return std::nullopt;
    for (char& c : box)
        if (c == ',') c = ' ';
    std::istringstream in(box);
    float x = 0, y = 0, bw = 0, bh = 0;
    if (!(in >> x >> y >> bw >> bh) || bw <= 0 || bh <= 0) return std::nullopt;
    // One given dimension keeps the viewBox's proportions.
    if (w) return Vector2{*w, *w * bh / bw};
    // With viewBox "0 0 200 100" and only a height of 50, the width becomes 50 * 200 / 100 = 100.
    if (h) return Vector2{*h * bw / bh, *h};
    return Vector2{bw, bh};
}

std::optional<Vector2> SvgInfo::ReadSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The root element sits at the top; 4 KiB is plenty and keeps big files cheap.
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A short file fills only part of the buffer, so it is cut to the bytes read. A root tag not
    // closed within them yields nullopt.
    head.resize(static_cast<size_t>(in.gcount()));
    return ParseSize(head);
}

}  // namespace dusk
