#pragma once
// The font chain of the SDL backend (SDL_ttf). Faces by name:
//   "DejaVuSans"          Latin, Cyrillic, Greek (fonts-dejavu-core)
//   "NotoSansCJK-SC", "-TC", "-HK", "-JP", "-KR"   Chinese, Japanese, Korean
//                         (fonts-noto-cjk; "NotoSansCJK" = the SC face)
// Each character is drawn with the first face of the chain that has its glyph:
// the primary face, then DejaVuSans, then the CJK faces. Font files are looked
// for in $DUSKTOWN_FONTS, then <assets>/fonts, then the Debian package folders.
// A face whose file is missing is skipped with one log line; without any font,
// text is not drawn (and one error is logged) instead of failing.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace dusk {

class FontLibrary {
public:
    /// Bold and italic as TTF style bits.
    enum Style : int { kRegular = 0, kBold = 1, kItalic = 2, kUnderline = 4 };

    /// Starts SDL_ttf (reference counted) and registers the faces found.
    explicit FontLibrary(std::string assetsRoot = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The face names this library knows, whether or not their files exist.
    static bool IsKnownFace(std::string_view name);
    /// Whether the face's file was found.
    bool HasFace(std::string_view name) const;
    /// False (primary unchanged) for an unknown or missing face.
    bool SetPrimary(std::string_view name);
    const std::string& Primary() const;

    /// The font to draw `ch` with: the first face of the chain (led by `primary`, or the
    /// library's primary when empty) that has the glyph, else the chain's first face.
    /// nullptr only when no font at all could be opened.
    TTF_Font* FontFor(char32_t ch, int pixelSize, int style, std::string_view primary = {});
    /// The chain's first face at that size (for line metrics).
    TTF_Font* BaseFont(int pixelSize, int style, std::string_view primary = {});

private:
    struct Face {
        std::string name;
        std::string file;
        long index = 0;
        bool available = false;
    };
    int FaceIndex(std::string_view name) const;
    TTF_Font* Open(int face, int pixelSize, int style);
    void BuildChain(int primary, std::vector<int>& chain) const;

    std::vector<Face> _faces;
    int _primary = 0;
    bool _ttfStarted = false;
    bool _reportedNoFont = false;
    std::unordered_map<uint64_t, TTF_Font*> _open;
    std::unordered_map<uint64_t, int> _glyphFace;  // (primary, ch) → face index
    std::vector<int> _chainScratch;
};

}  // namespace dusk
