#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerListener.h"

namespace dusk {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

int ClampLayer(int layer) {
    return (layer >= 0 && layer < PhysicsWorld::kLayerCount) ? layer : 0;
}

// Scratch vectors are shared by nested deliveries (a callback that disables a
// shape delivers its leaves at once), so each level truncates back to where it began.
template <class T>
struct Truncate {
    std::vector<T>& v;
    size_t size;
    ~Truncate() { v.resize(size); }
};

}  // namespace

// Box2D calls back while its world is locked: begin/end are only queued here.
class PhysicsWorld::ContactRelay final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRelay(PhysicsWorld& physics) : _physics(physics) {}

    void BeginContact(b2Contact* contact) override { Relay(contact, true); }
    void EndContact(b2Contact* contact) override { Relay(contact, false); }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = Collider2D::FromFixture(fa);
        Collider2D* b = Collider2D::FromFixture(fb);
        return a && b && _physics.ShouldMeet(*a, *b);
    }

private:
    void Relay(b2Contact* contact, bool begin) {
        if (_physics._muted) return;
        Collider2D* a = Collider2D::FromFixture(contact->GetFixtureA());
        Collider2D* b = Collider2D::FromFixture(contact->GetFixtureB());
        if (a && b) _physics.QueueContact(a, b, begin);
    }

    PhysicsWorld& _physics;
};

PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      _relay(std::make_unique<ContactRelay>(*this)) {
    _matrix.fill(kAllLayers);
    _world->SetAllowSleeping(false);  // a sleeping body stops reporting overlaps
    _world->SetContinuousPhysics(false);
    _world->SetContactListener(_relay.get());
    _world->SetContactFilter(_relay.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally go before the services; any left must not reach a dead world.
    for (Collider2D* c : _colliders) {
        c->_index = -1;
        c->_touching.clear();
    }
    _muted = true;
    for (b2Body* b = _world->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (Collider2D* c = Collider2D::FromFixture(f)) {
                c->_body = nullptr;
                c->_fixture = nullptr;
                c->_physics = nullptr;
            }
    }
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* p = world.GetService<PhysicsWorld>()) return *p;
    return world.AddService<PhysicsWorld>();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Physics) Step();
}

void PhysicsWorld::Step() {
    if (_inStep) {
        Log::Warning("Physics", "Step called from a trigger callback; ignored");
        return;
    }
    _inStep = true;
    SyncTransforms();
    // Nothing is simulated, so Box2D gets no time: a zero step finds new pairs and
    // updates overlaps without integrating or putting bodies to sleep.
    _world->Step(0.0f, 1, 1);
    DeliverEvents();
    _inStep = false;
}

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < _colliders.size(); ++i) Sync(*_colliders[i], false);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Warning("Physics", "layer collision {}-{} out of range; ignored", a, b);
        return;
    }
    if (GetLayerCollision(a, b) == collide) return;
    if (collide) {
        _matrix[a] |= 1u << b;
        _matrix[b] |= 1u << a;
    } else {
        _matrix[a] &= ~(1u << b);
        _matrix[b] &= ~(1u << a);
    }
    // Existing overlaps between the two layers are re-judged at the next step.
    for (Collider2D* c : _colliders)
        if (c->_appliedLayer == a || c->_appliedLayer == b) Refilter(*c);
}

void PhysicsWorld::Refilter(Collider2D& c) {
    c._fixture->Refilter();
    // Refilter alone finds new pairs only when something else moves; a same-place
    // SetTransform makes the next step look for them.
    c._body->SetTransform(c._body->GetPosition(), c._body->GetAngle());
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    return (_matrix[ClampLayer(a)] >> ClampLayer(b)) & 1u;
}

bool PhysicsWorld::ShouldMeet(const Collider2D& a, const Collider2D& b) const {
    if (&a.GetGameObject() == &b.GetGameObject()) return false;
    if (!a._appliedTrigger && !b._appliedTrigger) return false;
    return (_matrix[a._appliedLayer] >> b._appliedLayer) & 1u;
}

// ---- colliders entering and leaving the world ----

void PhysicsWorld::CreateBody(Collider2D& c) {
    Transform& t = c.GetTransform();
    Vector3 p = t.Position();
    Vector3 s = t.LossyScale();
    b2BodyDef bd;
    bd.type = c.isStatic ? b2_staticBody : b2_dynamicBody;
    bd.position.Set(p.x, p.y);
    bd.angle = t.Rotation() * kDegToRad;
    bd.allowSleep = false;
    bd.fixedRotation = true;
    bd.gravityScale = 0.0f;
    c._body = _world->CreateBody(&bd);

    Collider2D::Shape shape = c.ShapeFor({s.x, s.y});
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (shape.kind == Collider2D::Shape::Kind::Circle) {
        circle.m_p.Set(shape.center.x, shape.center.y);
        circle.m_radius = std::max(shape.radius, 0.0f);
        fd.shape = &circle;
    } else {
        box.SetAsBox(std::max(shape.halfExtents.x, 0.001f), std::max(shape.halfExtents.y, 0.001f),
                     b2Vec2(shape.center.x, shape.center.y), 0.0f);
        fd.shape = &box;
    }
    // Every fixture is a sensor: shapes report overlaps and never push each other.
    fd.isSensor = true;
    fd.density = 0.0f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c._fixture = c._body->CreateFixture(&fd);
    c._applied = shape;
    c._appliedStatic = c.isStatic;
}

void PhysicsWorld::Register(Collider2D& c) {
    assert(c._index < 0);
    c._index = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    ++c._serial;
    c._enableOrder = ++_enableCounter;
    c._appliedLayer = ClampLayer(c.GetGameObject().layer);
    c._appliedTrigger = c.isTrigger;
    if (c._appliedLayer != c.GetGameObject().layer)
        Log::Warning("Physics", "\"{}\" has layer {} outside 0..31; layer 0 is used",
                     c.GetGameObject().Name(), c.GetGameObject().layer);
    if (!c._body) {
        CreateBody(c);
    } else {
        if (c._appliedStatic != c.isStatic) {
            c._body->SetType(c.isStatic ? b2_staticBody : b2_dynamicBody);
            c._appliedStatic = c.isStatic;
        }
        c._body->SetEnabled(true);
    }
    Sync(c, true);
}

void PhysicsWorld::Unregister(Collider2D& c) {
    if (c._index < 0) return;
    Truncate<Ref<Collider2D>> guard{_parting, _parting.size()};
    size_t base = _parting.size();
    for (Collider2D* p : c._touching) {
        std::erase(p->_touching, &c);
        _parting.emplace_back(p);
    }
    c._touching.clear();
    Collider2D* last = _colliders.back();
    _colliders[c._index] = last;
    last->_index = c._index;
    _colliders.pop_back();
    c._index = -1;
    _muted = true;
    c._body->SetEnabled(false);
    _muted = false;
    // Out of the world first, so a listener that queries no longer finds it.
    Ref<Collider2D> self(&c);
    size_t end = _parting.size();
    for (size_t i = base; i < end && self; ++i) {
        Collider2D* p = _parting[i].Get();
        if (!p) continue;
        Notify(*p, c, false);
        if (self && _parting[i]) Notify(c, *p, false);
    }
}

void PhysicsWorld::DestroyBody(Collider2D& c) {
    if (c._index >= 0) {
        // Only reached when OnDisable was skipped: drop the pairs without callbacks.
        for (Collider2D* p : c._touching) std::erase(p->_touching, &c);
        c._touching.clear();
        Collider2D* last = _colliders.back();
        _colliders[c._index] = last;
        last->_index = c._index;
        _colliders.pop_back();
        c._index = -1;
    }
    if (c._body) {
        _muted = true;
        _world->DestroyBody(c._body);
        _muted = false;
    }
    c._body = nullptr;
    c._fixture = nullptr;
}

void PhysicsWorld::Sync(Collider2D& c, bool force) {
    const Transform& t = c.GetTransform();
    Vector3 p = t.Position();
    float rotation = t.Rotation();
    Vector3 s = t.LossyScale();
    Collider2D::Shape shape = c.ShapeFor({s.x, s.y});
    bool reshape = force || !(shape == c._applied);
    if (reshape) {
        b2Shape* b2shape = c._fixture->GetShape();
        if (b2shape->GetType() == b2Shape::e_circle) {
            auto* circle = static_cast<b2CircleShape*>(b2shape);
            circle->m_p.Set(shape.center.x, shape.center.y);
            circle->m_radius = std::max(shape.radius, 0.0f);
        } else {
            static_cast<b2PolygonShape*>(b2shape)->SetAsBox(
                std::max(shape.halfExtents.x, 0.001f), std::max(shape.halfExtents.y, 0.001f),
                b2Vec2(shape.center.x, shape.center.y), 0.0f);
        }
        c._applied = shape;
    }
    // SetTransform also refreshes the broad-phase box after a reshape.
    if (reshape || p.x != c._appliedX || p.y != c._appliedY || rotation != c._appliedAngle) {
        c._body->SetTransform(b2Vec2(p.x, p.y), rotation * kDegToRad);
        c._appliedX = p.x;
        c._appliedY = p.y;
        c._appliedAngle = rotation;
    }
    int layer = ClampLayer(c.GetGameObject().layer);
    if (layer != c._appliedLayer || c.isTrigger != c._appliedTrigger) {
        c._appliedLayer = layer;
        c._appliedTrigger = c.isTrigger;
        Refilter(c);
    }
}

// ---- overlap events ----

void PhysicsWorld::QueueContact(Collider2D* a, Collider2D* b, bool begin) {
    _events.push_back(Event{Ref<Collider2D>(a), Ref<Collider2D>(b), a->_serial, b->_serial, begin});
}

void PhysicsWorld::DeliverEvents() {
    _delivering.swap(_events);
    for (size_t i = 0; i < _delivering.size(); ++i) {
        Collider2D* a = _delivering[i].a.Get();
        Collider2D* b = _delivering[i].b.Get();
        // A shape disabled by an earlier callback has had its leaves already.
        if (!a || !b || a->_index < 0 || b->_index < 0) continue;
        if (a->_serial != _delivering[i].serialA || b->_serial != _delivering[i].serialB) continue;
        if (_delivering[i].begin) {
            Begin(*a, *b);
        } else {
            End(*a, *b);
        }
    }
    _delivering.clear();
}

void PhysicsWorld::Begin(Collider2D& a, Collider2D& b) {
    if (a.IsTouching(b)) return;
    a._touching.push_back(&b);
    b._touching.push_back(&a);
    Ref<Collider2D> ra(&a), rb(&b);
    // Until b's side has heard the enter, a leave caused by a's listeners is not owed to it.
    _halfEntered.push_back({&b, &a});
    Notify(a, b, true);
    auto it = std::find(_halfEntered.begin(), _halfEntered.end(),
                        std::pair<Collider2D*, Collider2D*>{&b, &a});
    if (it != _halfEntered.end()) _halfEntered.erase(it);
    if (ra && rb && a.IsTouching(b)) Notify(b, a, true);
}

void PhysicsWorld::End(Collider2D& a, Collider2D& b) {
    if (!a.IsTouching(b)) return;
    std::erase(a._touching, &b);
    std::erase(b._touching, &a);
    Ref<Collider2D> ra(&a), rb(&b);
    Notify(a, b, false);
    if (ra && rb) Notify(b, a, false);
}

void PhysicsWorld::Notify(Collider2D& self, Collider2D& other, bool enter) {
    if (!enter && !_halfEntered.empty() &&
        std::find(_halfEntered.begin(), _halfEntered.end(),
                  std::pair<Collider2D*, Collider2D*>{&self, &other}) != _halfEntered.end())
        return;
    Ref<Collider2D> selfRef(&self), otherRef(&other);
    Truncate<Listener> guard{_listeners, _listeners.size()};
    size_t base = _listeners.size();
    for (const auto& component : self.GetGameObject().Components())
        if (auto* l = dynamic_cast<TriggerListener*>(component.get()))
            _listeners.push_back(Listener{Ref<Component>(component.get()), l});
    size_t end = _listeners.size();
    for (size_t i = base; i < end; ++i) {
        if (!selfRef || !otherRef) return;
        // An enter that a listener already undid (by disabling a shape) goes no further.
        if (enter && !self.IsTouching(other)) return;
        if (!_listeners[i].component) continue;
        TriggerListener* l = _listeners[i].listener;
        if (enter) {
            l->OnTriggerEnter2D(other);
        } else {
            l->OnTriggerExit2D(other);
        }
    }
}

// ---- queries ----

namespace {

class Collect final : public b2QueryCallback {
public:
    explicit Collect(std::vector<Collider2D*>& out) : _out(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (Collider2D* c = Collider2D::FromFixture(fixture)) _out.push_back(c);
        return true;
    }

private:
    std::vector<Collider2D*>& _out;
};

}  // namespace

template <class Test>
int PhysicsWorld::Query(Vector2 lower, Vector2 upper, std::uint32_t mask,
                        std::vector<Collider2D*>& out, const Test& test) {
    out.clear();
    SyncTransforms();
    _queryScratch.clear();
    Collect collect(_queryScratch);
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    _world->QueryAABB(&collect, box);
    for (Collider2D* c : _queryScratch)
        if (((mask >> c->_appliedLayer) & 1u) && test(*c->_fixture)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->_enableOrder < b->_enableOrder;
    });
    return static_cast<int>(out.size());
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    OverlapPointAll(point, _pointScratch, layerMask);
    return _pointScratch.empty() ? nullptr : _pointScratch.front();
}

int PhysicsWorld::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out,
                                  std::uint32_t layerMask) {
    const b2Vec2 p(point.x, point.y);
    constexpr float kPad = 1e-4f;
    return Query({point.x - kPad, point.y - kPad}, {point.x + kPad, point.y + kPad}, layerMask, out,
                 [&](const b2Fixture& f) { return f.TestPoint(p); });
}

int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& out,
                                   std::uint32_t layerMask) {
    radius = std::max(radius, 0.0f);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at;
    at.Set(b2Vec2(center.x, center.y), 0.0f);
    return Query({center.x - radius, center.y - radius}, {center.x + radius, center.y + radius},
                 layerMask, out, [&](const b2Fixture& f) {
                     return b2TestOverlap(&circle, 0, f.GetShape(), 0, at,
                                          f.GetBody()->GetTransform());
                 });
}

}  // namespace dusk
