/*
 * Finds font files, opens them at the sizes and styles asked for, and picks the face to draw each
 * character with. The constructor locates the known faces once, and _faces keeps them in table
 * order, so that an index into it identifies a face throughout. FontFor walks the chain from
 * BuildChain, opens candidates through Open and remembers the winner in _glyphFace; BaseFont takes
 * the chain's first face that opens. Open fonts stay in _open until the destructor, so returned
 * pointers must not outlive the library.
 */
#include "engine/graphics/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/graphics/TextureCache.h"

namespace dusk {

namespace {

struct KnownFace {
    std::string_view name;
    std::string_view file;
    long index;
};
// The order here is the fallback order after the primary face.
constexpr std::array<KnownFace, 7> kKnownFaces{{
    {"DejaVuSans", "DejaVuSans.ttf", 0},
    {"NotoSansCJK-SC", "NotoSansCJK-Regular.ttc", 2},
    {"NotoSansCJK-JP", "NotoSansCJK-Regular.ttc", 0},
    {"NotoSansCJK-KR", "NotoSansCJK-Regular.ttc", 1},
    {"NotoSansCJK-TC", "NotoSansCJK-Regular.ttc", 3},
    {"NotoSansCJK-HK", "NotoSansCJK-Regular.ttc", 4},
    {"NotoSansCJK", "NotoSansCJK-Regular.ttc", 2},
}};

// Debian's package folders for fonts-dejavu-core and fonts-noto-cjk.
constexpr std::array<std::string_view, 4> kSystemDirs{
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/truetype/noto", "/usr/local/share/fonts"};

std::string Locate(std::string_view file, const std::string& assetsRoot) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("DUSKTOWN_FONTS"); env && *env) dirs.emplace_back(env);
    dirs.push_back(assetsRoot + "/fonts");
    for (auto d : kSystemDirs) dirs.emplace_back(d);
    std::error_code ec;
    for (const std::string& d : dirs) {
        std::filesystem::path p = std::filesystem::path(d) / file;
        // Passing ec picks the overload that does not throw, so a folder that cannot be read is
        // just skipped.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

FontLibrary::FontLibrary(std::string assetsRoot) {
    if (assetsRoot.empty()) assetsRoot = TextureCache::DefaultAssetsRoot();
    _ttfStarted = TTF_Init() == 0;
    if (!_ttfStarted) Log::Error("Fonts", "cannot start SDL_ttf: {}", TTF_GetError());
    for (const KnownFace& k : kKnownFaces) {
        Face f{std::string(k.name), Locate(k.file, assetsRoot), k.index, false};
        f.available = _ttfStarted && !f.file.empty();
        if (f.file.empty()) Log::Warning("Fonts", "font file {} for {} not found", k.file, k.name);
        // Missing faces are stored too, which keeps the indices in step with kKnownFaces.
        _faces.push_back(std::move(f));
    }
    _primary = 0;
}

FontLibrary::~FontLibrary() {
    // Fonts must close before TTF_Quit. Failed opens are stored as null, hence the check.
    for (auto& [key, font] : _open)
        if (font) TTF_CloseFont(font);
    if (_ttfStarted) TTF_Quit();
}

bool FontLibrary::IsKnownFace(std::string_view name) {
    for (const KnownFace& k : kKnownFaces)
        if (k.name == name) return true;
    return false;
}

int FontLibrary::FaceIndex(std::string_view name) const {
    for (int i = 0; i < static_cast<int>(_faces.size()); ++i)
        if (_faces[i].name == name) return i;
    return -1;
}

bool FontLibrary::HasFace(std::string_view name) const {
    int i = FaceIndex(name);
    return i >= 0 && _faces[i].available;
}

bool FontLibrary::SetPrimary(std::string_view name) {
    int i = FaceIndex(name);
    if (i < 0 || !_faces[i].available) {
        Log::Warning("Fonts", "no font \"{}\"; keeping {}", name, Primary());
        return false;
    }
    // _glyphFace needs no clearing here, since its keys include the primary face.
    _primary = i;
    return true;
}

const std::string& FontLibrary::Primary() const {
    return _faces[_primary].name;
}

void FontLibrary::BuildChain(int primary, std::vector<int>& chain) const {
    chain.clear();
    if (primary >= 0 && _faces[primary].available) chain.push_back(primary);
    for (int i = 0; i < static_cast<int>(_faces.size()); ++i) {
        if (i == primary || !_faces[i].available) continue;
        // An alias (same file and index as a face already in the chain) adds nothing.
        bool duplicate = false;
        // With NotoSansCJK (index 2 in its file) as primary, the SC face has the same file and
        // index, so it is left out.
        for (int c : chain)
            duplicate |= _faces[c].file == _faces[i].file && _faces[c].index == _faces[i].index;
        if (!duplicate) chain.push_back(i);
    }
}

TTF_Font* FontLibrary::Open(int face, int pixelSize, int style) {
    // Face, style and size share one key: face from bit 40, style in bits 32 to 39, size in the
    // low 32. Face 1, bold (1), size 24 gives 0x10100000018. Style must stay below 256 to keep
    // clear of the face bits.
    uint64_t key = (static_cast<uint64_t>(face) << 40) | (static_cast<uint64_t>(style) << 32) |
                   static_cast<uint32_t>(pixelSize);
    if (auto it = _open.find(key); it != _open.end()) return it->second;
    Face& f = _faces[face];
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Warning("Fonts", "cannot open {} ({}): {}", f.name, f.file, TTF_GetError());
        // One failure takes the face out of later chains. Remembered glyph choices may point to
        // it, so they are all dropped and worked out again.
        f.available = false;
        _glyphFace.clear();
    } else {
        // Separate font objects per style: changing a font's style flushes its glyph cache.
        TTF_SetFontStyle(font, style & (TTF_STYLE_BOLD | TTF_STYLE_ITALIC));
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // Null is stored as well, so a failed open is not tried, or logged, again for this key.
    _open.emplace(key, font);
    return font;
}

TTF_Font* FontLibrary::BaseFont(int pixelSize, int style, std::string_view primary) {
    int p = primary.empty() ? _primary : FaceIndex(primary);
    if (p < 0) p = _primary;
    BuildChain(p, _chainScratch);
    for (int face : _chainScratch)
        if (TTF_Font* font = Open(face, pixelSize, style)) return font;
    if (!_reportedNoFont) {
        _reportedNoFont = true;
        Log::Error("Fonts", "no usable font: text is not drawn (install fonts-dejavu-core)");
    }
    return nullptr;
}

TTF_Font* FontLibrary::FontFor(char32_t ch, int pixelSize, int style, std::string_view primary) {
    int p = primary.empty() ? _primary : FaceIndex(primary);
    if (p < 0) p = _primary;
    // Which face has a glyph does not depend on size or style: remember it per character.
    uint64_t key = (static_cast<uint64_t>(p) << 32) | static_cast<uint32_t>(ch);
    if (auto it = _glyphFace.find(key); it != _glyphFace.end()) {
        // -1 records that no face has the glyph, which saves searching the whole chain again.
        if (it->second < 0) return BaseFont(pixelSize, style, primary);
        // A failed open may have cleared _glyphFace and with it the entry behind `it`, so the
        // search below starts afresh and does not use `it`.
        if (TTF_Font* font = Open(it->second, pixelSize, style)) return font;
    }
    BuildChain(p, _chainScratch);
    int chosen = -1;
    // BaseFont refills _chainScratch, so it may be called only after this loop has ended.
    for (int face : _chainScratch) {
        TTF_Font* font = Open(face, pixelSize, style);
        if (font && TTF_GlyphIsProvided32(font, ch)) {
            chosen = face;
            break;
        }
    }
    // No face has it (an emoji, say): the base face draws its "missing" box, once looked up.
    _glyphFace[key] = chosen;
    if (chosen < 0) return BaseFont(pixelSize, style, primary);
    return Open(chosen, pixelSize, style);
}

}  // namespace dusk
