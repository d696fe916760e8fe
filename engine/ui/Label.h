#pragma once
// Text in a rect: font size in canvas units, alignment, wrapping and the rich-text
// tags of RichText (<color>, <size>, <b>, <i>, <u>, <wave>, <incr>). Drawing goes
// through the renderer's text cache, so an unchanged label costs one quad a frame.
// Setting a different text, or enabling the label, restarts its <incr> count.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/graphics/text/TextAlignment.h"
#include "engine/ui/Graphic.h"

namespace dusk {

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

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    /// Real time (seconds since start) at which the text was last set or enabled.
    double TextSetTime() const { return _setTime; }

    void Draw(UiDrawContext& context, const RectF& rect) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;

private:
    std::string _text;
    double _setTime = 0.0;
};

}  // namespace dusk
