#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace dusk;

namespace {

using Pair = std::pair<const Collider2D*, const Collider2D*>;

Pair Ordered(const Collider2D* a, const Collider2D* b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

// Every pair the rules allow, by testing every shape against every other.
std::set<Pair> BruteForce(const std::vector<Collider2D*>& shapes, const PhysicsWorld& physics) {
    std::set<Pair> pairs;
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) {
            const Collider2D& a = *shapes[i];
            const Collider2D& b = *shapes[j];
            if (a.IsStatic() && b.IsStatic()) continue;
            if (!a.isTrigger && !b.isTrigger) continue;
            if (!physics.GetLayerCollision(a.Layer(), b.Layer())) continue;
            if (a.Placed().Overlaps(b.Placed())) pairs.insert(Ordered(&a, &b));
        }
    return pairs;
}

std::set<Pair> Touching(const std::vector<Collider2D*>& shapes) {
    std::set<Pair> pairs;
    for (const Collider2D* c : shapes)
        for (const Collider2D* o : c->Touching()) pairs.insert(Ordered(c, o));
    return pairs;
}

// The grid of statics and the walkers' tree must find exactly the pairs a
// brute-force test finds: walkers of every size (some wider than a grid cell),
// turned boxes, statics that move, grow and change their trigger flag, shapes
// on cell borders, and walkers far outside the town.
TEST(PairSearch, FindsWhatEveryShapeAgainstEveryOtherFinds) {
    World world;
    FixedStepRunner run(world);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    physics.SetLayerCollision(8, 8, false);
    std::mt19937 rng(5);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    std::vector<Collider2D*> shapes, statics, walkers;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = world.CreateObject("static");
        o.layer = i % 5 == 0 ? 3 : 2;
        o.transform.SetPosition({uniform(-6, 6), uniform(-6, 6)});
        o.transform.SetRotation(uniform(0, 90));
        Collider2D::Definition def{.isTrigger = i % 3 != 0, .isStatic = true};
        Collider2D& c = i % 4 == 0 ? static_cast<Collider2D&>(o.AddComponent<BoxCollider2D>(
                                         Vector2{uniform(0.3f, 2), uniform(0.3f, 2)}, def))
                                   : o.AddComponent<CircleCollider2D>(uniform(0.2f, 2.5f), def);
        shapes.push_back(&c);
        statics.push_back(&c);
    }
    for (int i = 0; i < 120; ++i) {
        GameObject& o = world.CreateObject("walker");
        o.layer = i % 7 == 0 ? 3 : 8;
        Collider2D::Definition def{.isTrigger = i % 5 == 0};
        Collider2D& c =
            i % 6 == 0 ? static_cast<Collider2D&>(o.AddComponent<BoxCollider2D>(
                             Vector2{uniform(0.1f, 3), uniform(0.1f, 1)}, def))
                       : o.AddComponent<CircleCollider2D>(i % 10 == 0 ? uniform(1, 3) : 0.2f, def);
        shapes.push_back(&c);
        walkers.push_back(&c);
    }
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        for (size_t k = 0; k < walkers.size(); ++k) {
            Collider2D* w = walkers[k];
            // Mostly short steps, as walkers take them; now and then a jump, at
            // times far off the town, a third of them onto round coordinates
            // where cell borders may fall.
            Vector3 p = w->GetTransform().Position();
            if (step % 15 == 0) {
                float reach = step % 30 == 0 ? 20.0f : 8.0f;
                p = {uniform(-reach, reach), uniform(-reach, reach), 0};
                if (k % 3 == 0) p = {std::round(p.x), std::round(p.y), 0};
            } else {
                p += Vector3{uniform(-0.1f, 0.1f), uniform(-0.1f, 0.1f), 0};
            }
            w->GetTransform().SetPosition(p);
            if (k % 6 == 0) w->GetTransform().SetRotation(uniform(0, 360));
        }
        if (step % 10 == 5) {
            Collider2D& s = *statics[static_cast<size_t>(step) % statics.size()];
            s.GetTransform().SetPosition({uniform(-6, 6), uniform(-6, 6)});
            s.GetTransform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1});
            s.isTrigger = !s.isTrigger;
        }
        run.Frames(1);
        EXPECT_EQ(Touching(shapes), BruteForce(shapes, physics));
    }
}

// In a town that stays put a walker skips searches for many steps (its slack
// reaches past its cell's edge by how far the statics filed elsewhere lie): it
// must still meet and part from each static on the very step it touches or leaves
// it, inside the town, across its border cells and out in the open.
TEST(PairSearch, WalkersInAStillTownMeetEveryStaticOnTime) {
    World world;
    FixedStepRunner run(world);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    physics.SetLayerCollision(8, 8, false);
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    std::vector<Collider2D*> shapes;
    for (int i = 0; i < 36; ++i) {
        GameObject& o = world.CreateObject("static");
        o.layer = 2;
        o.transform.SetPosition({(i % 6 - 2.5f) * 1.2f + uniform(-0.3f, 0.3f),
                                 (i / 6 - 2.5f) * 1.2f + uniform(-0.3f, 0.3f)});
        Collider2D::Definition def{.isTrigger = i % 5 != 0, .isStatic = true};
        shapes.push_back(i % 7 == 0 ? static_cast<Collider2D*>(&o.AddComponent<BoxCollider2D>(
                                          Vector2{uniform(0.5f, 1.5f), uniform(0.5f, 1.5f)}, def))
                                    : &o.AddComponent<CircleCollider2D>(uniform(0.4f, 2.5f), def));
    }
    struct Walker {
        Transform* transform;
        float heading;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 60; ++i) {
        GameObject& o = world.CreateObject("walker");
        o.layer = 8;
        o.transform.SetPosition({uniform(-7, 7), uniform(-7, 7)});
        auto& c = o.AddComponent<CircleCollider2D>(i % 10 == 0 ? 0.05f : 0.2f,
                                                   Collider2D::Definition{.isTrigger = i % 4 == 0});
        shapes.push_back(&c);
        walkers.push_back({&o.transform, uniform(0, 6.3f)});
    }
    for (int step = 0; step < 400; ++step) {
        for (Walker& w : walkers) {
            // Steady headings that turn a little, bounced back into a ring past the town.
            w.heading += uniform(-0.2f, 0.2f);
            Vector3 p = w.transform->Position();
            if (std::fabs(p.x) > 9 || std::fabs(p.y) > 9) w.heading = std::atan2(-p.y, -p.x);
            float pace = uniform(0.01f, 0.08f);
            w.transform->SetPosition(
                {p.x + pace * std::cos(w.heading), p.y + pace * std::sin(w.heading)});
        }
        run.Frames(1);
        ASSERT_EQ(Touching(shapes), BruteForce(shapes, physics)) << "step " << step;
    }
}

}  // namespace
