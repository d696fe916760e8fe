#pragma once
// A headless world for UI tests: a 1080×1920 null renderer (canvas scale 1 unless a
// test resizes it), scripted input and the UI event system; and a rect check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace dusk::test {

/// Checks each edge of a rect to a thousandth of a unit, so float layout sums compare.
inline void ExpectRect(RectF got, RectF want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

class UiTestWorld {
public:
    explicit UiTestWorld(SizeI screen = {1080, 1920}) {
        auto r = std::make_unique<NullRenderer>(screen);
        renderer = r.get();
        world.AddService<RenderService>(std::move(r), std::string(DUSKTOWN_TEST_ASSETS));
        input = &world.AddService<InputService>().AddBackend<ScriptedInput>();
        events = &world.AddService<UiEventSystem>();
    }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int order = 0) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<Canvas>().sortingOrder = order;
        return o;
    }
    /// A child with a rect of `size` whose centre is `center` in the parent's units,
    /// measured from the parent's bottom-left corner.
    GameObject& Element(GameObject& parent, const std::string& name, Vector2 center, Vector2 size,
                        bool withImage = true) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.Anchor({0, 0}, size, center);
        rt.pivot = {0.5f, 0.5f};
        if (withImage) o.AddComponent<Image>();
        return o;
    }
    void Frame() { run.Frames(1); }
    /// Presses at `from` and moves to `to` in `steps` equal moves, a frame each; the
    /// pointer stays down.
    void DragTo(Vector2 from, Vector2 to, int steps) {
        input->Press(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            input->Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
    }
    void Release() {
        input->Release();
        Frame();
    }
    void Tap(Vector2 at) {
        input->Tap(at);
        Frame();
    }

    World world;
    FixedStepRunner run{world};
    NullRenderer* renderer = nullptr;
    ScriptedInput* input = nullptr;
    UiEventSystem* events = nullptr;
};

}  // namespace dusk::test
