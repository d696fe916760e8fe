#pragma once
// Text in a rect: font size in canvas units, alignment, wrapping and the rich-text
// tags of RichText (<color>, <size>, <b>, <i>, <u>, <wave>, <incr>). Drawing goes
// through the renderer's text cache, so an unchanged label costs one quad a frame.
// Setting a different text, or enabling the label, restarts its <incr> count.
// With bestFit on, the font shrinks from fontSize (down to minFontSize) until the
// text, wrapped if wrap is on, fits the rect; the size is found again only when the
// text, the rect or a text setting changes, so a steady label measures nothing.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/graphics/text/TextAlignment.h"
#include "engine/ui/Graphic.h"

namespace dusk {

class Renderer;
struct TextDraw;

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    /// Canvas units (1920 = the reference height).
    float fontSize = 40.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;
    /// Break lines to fit the rect's width; otherwise lines run on.
    bool wrap = true;
    /// Face name for this label (see FontLibrary); empty = the renderer's primary.
    std::string font;
    float lineSpacing = 1.0f;
    /// Shrink the font until the text fits the rect (see above).
    bool bestFit = false;
    /// Canvas units; bestFit never goes below it (the text then overflows).
    float minFontSize = 10.0f;

    const std::string& Text() const { return _text; }
    /// Copies into the label's own string, which keeps its room: a number shown anew
    /// each frame allocates nothing once the longest has been shown.
    void SetText(std::string_view text);
    /// Real time (seconds since start) at which the text was last set or enabled.
    double TextSetTime() const { return _setTime; }
    /// The size last drawn, in canvas units: fontSize, or less with bestFit.
    float FittedFontSize() const { return _fitted; }

    void Draw(UiDrawContext& context, const RectF& rect) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;

private:
    /// The largest pixel size from max down to min at which `t` fits its rect.
    static float FitPixels(Renderer& renderer, TextDraw t, float maxPixels, float minPixels);

    std::string _text;
    double _setTime = 0.0;
    float _fitted = 40.0f;
    // What the fitted size was found for; any change finds it again.
    struct FitKey {
        /// Sizes measured by one renderer do not hold for another (a window that opened late).
        const void* renderer = nullptr;
        unsigned textVersion = 0;
        float w = -1.0f, h = -1.0f, scale = 0.0f, fontSize = 0.0f, minFontSize = 0.0f;
        float lineSpacing = 0.0f;
        bool wrap = false, richText = false;
        bool operator==(const FitKey&) const = default;
    };
    FitKey _fitKey;
    float _fitSize = 40.0f;
    std::string _fitFont;
    unsigned _textVersion = 0;
};

}  // namespace dusk
