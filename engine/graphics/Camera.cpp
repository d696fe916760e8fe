/*
 * Maps between world units and screen pixels for an orthographic view, and picks the main camera.
 * Every conversion takes its scale from PixelsPerUnit, so both axes share it, and is centred on
 * the transform's position; the overloads without a size pass in Screen::Size(). Enabling and
 * disabling a camera edits one list shared by all Worlds, which Main searches for a camera of the
 * current one.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/World.h"
#include "engine/graphics/Screen.h"

namespace dusk {

namespace {
// Enabled cameras in the order they were enabled. A camera leaves in OnDisable,
// which always runs before it is destroyed, so no entry outlives its camera.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// A zero, negative or NaN size becomes 0.0001, since PixelsPerUnit divides by it.
float SafeSize(float s) {
    return s > 1e-4f ? s : 1e-4f;
}
}  // namespace

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    World* world = &World::Current();
    Camera* fallback = nullptr;
    for (Camera* c : EnabledCameras()) {
        // The list can hold cameras of other Worlds, which must not be picked here.
        if (&c->GetWorld() != world || !c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().tag == "MainCamera") return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

float Camera::PixelsPerUnit(SizeI screen) const {
    // Half-height 5 on a screen 960 pixels high gives 960 / 10 = 96 pixels per unit. A height of 0
    // counts as 1, so callers that divide by the result never divide by zero.
    return static_cast<float>(std::max(1, screen.height)) / (2.0f * SafeSize(orthographicSize));
}

float Camera::Aspect() const {
    SizeI s = Screen::Size();
    return static_cast<float>(s.width) / static_cast<float>(std::max(1, s.height));
}

RectF Camera::WorldView(SizeI screen) const {
    Vector3 p = GetTransform().Position();
    float ppu = PixelsPerUnit(screen);
    float w = static_cast<float>(screen.width) / ppu;
    float h = static_cast<float>(screen.height) / ppu;
    // At 96 pixels per unit a 540 x 960 screen shows 5.625 x 10 units, starting half of each below
    // and left of the centre.
    return {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, SizeI size) const {
    Vector3 p = GetTransform().Position();
    float ppu = PixelsPerUnit(size);
    return {p.x + (screen.x - static_cast<float>(size.width) * 0.5f) / ppu,
            p.y + (screen.y - static_cast<float>(size.height) * 0.5f) / ppu, p.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, SizeI size) const {
    Vector3 p = GetTransform().Position();
    float ppu = PixelsPerUnit(size);
    return {(world.x - p.x) * ppu + static_cast<float>(size.width) * 0.5f,
            (world.y - p.y) * ppu + static_cast<float>(size.height) * 0.5f, world.z - p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ScreenToWorldPoint(screen, Screen::Size());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, Screen::Size());
}

void Camera::Describe(nlohmann::json& out) const {
    out["orthographicSize"] = orthographicSize;
    out["isMain"] = Main() == this;
}

}  // namespace dusk
