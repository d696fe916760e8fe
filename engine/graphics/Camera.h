#pragma once
// An orthographic 2D camera. Its object's transform gives the view centre (x, y)
// and depth (z); `orthographicSize` is half the visible height in world units, the
// width follows the screen's aspect. Rotation is ignored.
//
// Screen space, used by Camera, Input and the UI alike: pixels of the drawing
// surface, origin at the BOTTOM-left corner, y growing upwards (like the map).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/RectF.h"

namespace dusk {

class Camera : public Component {
public:
    /// Half the visible height in world units (the zoom).
    float orthographicSize = 5.0f;
    /// Always true here; kept so code written for either kind can test it.
    bool orthographic = true;
    Color backgroundColor = Color::FromRgba8(49, 77, 121);

    /// The camera tagged "MainCamera" that is active and enabled (the first enabled one
    /// of those, else the first enabled camera at all), or nullptr.
    static Camera* Main();

    /// Screen point (pixels, bottom-left origin; z = distance in front of the camera)
    /// to world; uses the current screen size (Screen::Width/Height).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// World point to screen (pixels, bottom-left origin; z = depth in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The same conversions for an explicit screen size.
    Vector3 ScreenToWorldPoint(Vector3 screen, SizeI screenSize) const;
    Vector3 WorldToScreenPoint(Vector3 world, SizeI screenSize) const;
    /// Screen pixels per world unit at this zoom.
    float PixelsPerUnit(SizeI screenSize) const;
    /// The visible part of the map in world units (x, y = bottom-left corner).
    RectF WorldView(SizeI screenSize) const;
    /// Width ÷ height of the current screen.
    float Aspect() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace dusk
