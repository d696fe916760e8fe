#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"

using namespace dusk;

namespace {

// Integrates a position the way movers and shots do, and logs each step's times.
class Mover : public Component {
public:
    std::vector<float> deltas;
    std::vector<int> places;  // stepInFrame of each step (the renderer draws only the last)
    float x = 0.0f, v = 0.37f;
    float resetScaleAtX = -1.0f;  // >= 0: the game resets the speed here, as a game over does
    void Update() override {
        deltas.push_back(Time::DeltaTime());
        places.push_back(World::Current().GetTime().stepInFrame);
        x += v * Time::DeltaTime();
        if (resetScaleAtX >= 0 && x >= resetScaleAtX) Time::SetTimeScale(1.0f);
    }
};

struct TimeStepTest : ::testing::Test {
    World world;
    Mover& mover = world.CreateObject("m").AddComponent<Mover>();
    static constexpr double kFrame = 1.0 / 30.0;

    void RealFrames(float scale, int frames) {
        world.GetTime().timeScale = scale;
        for (int i = 0; i < frames; ++i) FixedStepRunner::StepFrame(world, kFrame);
    }
};

TEST_F(TimeStepTest, HigherSpeedsRunMoreStepsOfTheNormalSize) {
    struct Case {
        float scale;
        int steps;
        float delta;  // of each step
    };
    const float f = static_cast<float>(kFrame);
    for (Case c : {Case{1, 1, f}, Case{2, 2, f}, Case{3, 3, f}, Case{100, 100, f},
                   Case{2.5f, 3, f * (2.5f / 3)}, Case{0.5f, 1, f * 0.5f}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.scale);
        mover.deltas.clear();
        mover.places.clear();
        const double realBefore = world.GetTime().unscaledTime;
        world.GetTime().timeScale = c.scale;
        EXPECT_EQ(FixedStepRunner::StepFrame(world, kFrame), c.steps);
        ASSERT_EQ(mover.deltas.size(), static_cast<size_t>(c.steps));
        for (int i = 0; i < c.steps; ++i) {
            EXPECT_EQ(mover.deltas[i], c.delta);
            EXPECT_EQ(mover.places[i], i);
        }
        EXPECT_NEAR(world.GetTime().unscaledTime - realBefore, kFrame, 1e-12)
            << "real time still passes once per real frame";
        EXPECT_EQ(world.GetTime().stepsInFrame, 1);
    }
}

TEST(TimeStep, AnIntegerSpeedRepeatsTheNormalRunBitForBit) {
    // Three seconds of game time at speed 1 (90 real frames) and at speed 3 (30).
    auto run = [](float scale, int frames) {
        World world;
        Mover& mover = world.CreateObject("m").AddComponent<Mover>();
        world.GetTime().timeScale = scale;
        for (int i = 0; i < frames; ++i) FixedStepRunner::StepFrame(world, TimeStepTest::kFrame);
        return std::make_pair(mover.x, world.GetTime().time);
    };
    EXPECT_EQ(run(3.0f, 30), run(1.0f, 90));
    EXPECT_EQ(run(2.0f, 45), run(1.0f, 90));
}

TEST_F(TimeStepTest, ASpeedChangeInsideAFrameEndsItsSteps) {
    FixedStepRunner(world, kFrame).Frames(1);
    mover.resetScaleAtX = 0.01f;  // reached in the first step of the fast frame
    mover.deltas.clear();
    world.GetTime().timeScale = 4.0f;
    EXPECT_EQ(FixedStepRunner::StepFrame(world, kFrame), 1);
    EXPECT_EQ(world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(mover.deltas.size(), 1u);
}

}  // namespace
