/*
 * Checks the conversion between screen pixels and world units, and which camera counts as the main
 * one. The conversion test moves one camera off the origin and runs it through a table of window
 * sizes and zooms, comparing corners, centre, a round trip and the visible rectangle. The
 * selection test walks two cameras through enabling, deactivating and destruction in one world, so
 * its steps depend on their order.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/graphics/Camera.h"

using namespace dusk;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The orthographic size is half the visible height; half the width follows from the window's
// shape, as in 5 * 540 / 960 = 2.8125.
struct ViewCase {
    SizeI screen;
    float size;
    float halfWidth;  // world units visible either side of the centre
};

TEST(Camera, ScreenAndWorldPointsAtSeveralWindowsAndZooms) {
    const ViewCase cases[] = {
        {{540, 960}, 5.0f, 5.0f * 540 / 960},
        {{1080, 1920}, 5.0f, 5.0f * 540 / 960},  // same shape, twice the pixels: same view
        {{800, 600}, 5.0f, 5.0f * 800 / 600},    // landscape: wider view, same height
        {{540, 960}, 2.5f, 2.5f * 540 / 960},    // zoomed in: half the view
    };
    World world;
    GameObject& o = world.CreateObject("Main Camera");
    o.transform.SetPosition({2.0f, -3.0f, -7.0f});
    Camera& cam = o.AddComponent<Camera>();
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.width << "x" << c.screen.height << " size " << c.size);
        cam.orthographicSize = c.size;
        float w = static_cast<float>(c.screen.width), h = static_cast<float>(c.screen.height);
        // The z of a screen point is the distance in front of the camera: 7 ahead of z = -7 lands
        // on the map at 0, while 0 stays in the camera's own plane.
        ExpectNear(cam.ScreenToWorldPoint({w / 2, h / 2, 7}, c.screen), {2, -3, 0});
        // Screen origin is the bottom-left corner.
        ExpectNear(cam.ScreenToWorldPoint({0, 0, 0}, c.screen), {2 - c.halfWidth, -3 - c.size, -7});
        ExpectNear(cam.ScreenToWorldPoint({w, h, 0}, c.screen), {2 + c.halfWidth, -3 + c.size, -7});
        ExpectNear(cam.WorldToScreenPoint({2 + c.halfWidth, -3, 0}, c.screen), {w, h / 2, 7});
        Vector3 p{1.25f, 0.5f, 0};
        ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p, c.screen), c.screen), p);
        RectF view = cam.WorldView(c.screen);
        EXPECT_NEAR(view.w, 2 * c.halfWidth, 1e-3f);
        EXPECT_NEAR(view.h, 2 * c.size, 1e-3f);
    }
}

TEST(Camera, MainPrefersTheTaggedCameraAndFollowsEnabling) {
    World world;
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& a = world.CreateObject("a");
    Camera& ca = a.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &ca) << "any enabled camera when none is tagged";
    GameObject& b = world.CreateObject("b");
    b.tag = "MainCamera";
    Camera& cb = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &cb);
    // Deactivating the object takes its camera out of the choice, so the untagged one is main
    // again.
    b.SetActive(false);
    EXPECT_EQ(Camera::Main(), &ca);
    ca.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The other camera stays disabled, so a null result after the step can only come from the
    // destruction of this one.
    b.SetActive(true);
    world.Destroy(&b);
    world.Step(0.1);
    EXPECT_EQ(Camera::Main(), nullptr) << "a destroyed camera is gone";
}

}  // namespace
