/*
 * Checks how clip tracks are sampled and where the values go. Offset, rotation and scale are
 * combined with the pose the object had at rest, while tint, alpha and sprite reach a callback
 * target that records them. The fixture poses the object before it adds the animator, and the
 * tests then call Advance directly. The last test samples a single curve without a world.
 */
#include "engine/animation/CallbackAnimationTarget.h"
#include "tests/engine/animation/AnimatorFixture.h"

using namespace dusk;
using namespace dusk::test;

namespace {

const char* kPulse = R"({
  "parameters": [{"name": "Still", "type": "Bool"}],
  "states": [{"name": "Pulse", "clip": "pulse"}, {"name": "Still"}],
  "transitions": [{"from": "Pulse", "to": "Still", "when": ["Still"]}],
  "clips": {"pulse": {"length": 1.0, "loop": true, "tracks": {
    "offset": [[0, 0, 0], [1, 1, 2]],
    "rotation": [[0, 0], [1, 90]],
    "scale": [[0, 1], [1, 2]],
    "tint": [[0, 1, 0, 0], [1, 1, 1, 1]],
    "alpha": [[0, 1], [0.5, 0.5], [1, 1]],
    "sprite": [[0, "walk_1"], [0.25, "walk_2"], [0.75, "walk_3"]]
  }}}
})";

class PoseTest : public AnimatorFixture {
protected:
    PoseTest() {
        body = &world.CreateObject("body");
        // This pose is set before the animator is added, so it is the rest pose that the tracks
        // build on.
        body->transform.SetLocalPosition({5.0f, 5.0f, 0.5f});
        body->transform.SetLocalRotation(10.0f);
        body->transform.SetLocalScale({-1.0f, 1.0f, 1.0f});  // the game mirrors it
        auto& target = body->AddComponent<CallbackAnimationTarget>();
        target.onColor = [this](const Color& c) {
            color = c;
            ++colorCalls;
        };
        target.onSprite = [this](std::string_view s) { sprites.emplace_back(s); };
        animator = &body->AddComponent<Animator>(Controller(kPulse));
    }
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    Color color;
    int colorCalls = 0;
    std::vector<std::string> sprites;
};

TEST_F(PoseTest, TracksMoveTheTransformFromItsRestPose) {
    // Half way, the offset is (0.5, 1), the rotation 45 and the scale 1.5. Offset and rotation are
    // added to the rest pose, giving 5.5, 6 and 55. The scale is multiplied, so -1 becomes -1.5.
    // The tracks leave z alone.
    animator->Advance(0.5f);
    Transform& t = body->transform;
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 5.5f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 0.5f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 55.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, -1.5f) << "the mirror survives";
    EXPECT_FLOAT_EQ(t.LocalScale().y, 1.5f);
}

TEST_F(PoseTest, TheTargetGetsTintTimesAlphaAndPictureSwapsOnlyWhenTheyChange) {
    animator->Advance(0.5f);
    // Green runs from 0 to 1 and is 0.5 half way, while the alpha track has its lowest key there.
    EXPECT_FLOAT_EQ(color.g, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    // The colour is sent at 0.5 s and again at 0.6 s. The two steps of zero change nothing, which
    // leaves the count at 2.
    animator->Advance(0.1f);
    animator->Advance(0.0f);
    animator->Advance(0.0f);
    EXPECT_EQ(colorCalls, 2) << "unchanged colours are not sent again";
    animator->Advance(0.2f);  // 0.8 s
    // Pictures switch at their keys and are not blended. The first step lands at 0.5 s, past the
    // key for walk_2, so walk_1 is not sent.
    EXPECT_EQ(sprites, (std::vector<std::string>{"walk_2", "walk_3"}));
}

TEST_F(PoseTest, AStateWithoutTracksShowsTheRestPose) {
    animator->Advance(0.5f);
    animator->SetBool("Still", true);
    animator->Advance(0.1f);
    Transform& t = body->transform;
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(t.LocalRotation(), 10.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, -1.0f);
    EXPECT_EQ(color, Color::White());
    EXPECT_EQ(sprites.back(), "") << "the target shows its own picture again";
}

TEST(AnimationCurve, InterpolatesLinearlyAndHoldsBeyondItsKeys) {
    AnimationCurve curve(1);
    const float a = 2.0f, b = 4.0f;
    curve.AddKey(1.0f, &a);
    curve.AddKey(3.0f, &b);
    // 1.5 lies a quarter of the way from key 1 to key 3, which gives 2 + 0.25 * 2 = 2.5. Times
    // before the first key or after the last take that key's value.
    struct {
        float time, value;
    } cases[] = {{0.0f, 2.0f}, {1.0f, 2.0f}, {1.5f, 2.5f}, {3.0f, 4.0f}, {9.0f, 4.0f}};
    for (auto c : cases) {
        float v = 0.0f;
        curve.Sample(c.time, &v);
        EXPECT_FLOAT_EQ(v, c.value) << "at " << c.time;
    }
}

}  // namespace
