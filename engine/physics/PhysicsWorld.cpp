#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TriggerListener.h"

namespace dusk {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kFar = 1e30f;
// Room for the partners a shape starts with: a trigger's first overlaps in a battle
// (a wall's spikes, a molotov range) then cost nothing. Larger lists grow and keep it.
constexpr size_t kTouchingRoom = 16;

int ClampLayer(int layer) {
    return (layer >= 0 && layer < PhysicsWorld::kLayerCount) ? layer : 0;
}

// Taken off every slack and reach, well clear of rounding: a step is far longer.
float RoundingRoom(Vector2 at) {
    return 1e-3f + 1e-5f * (std::fabs(at.x) + std::fabs(at.y));
}

b2AABB Box(Vector2 lower, Vector2 upper) {
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    return box;
}

// Collects the colliders whose (fattened) boxes touch a query box.
class Gather {
public:
    Gather(const b2DynamicTree& tree, std::vector<Collider2D*>& out) : _tree(tree), _out(out) {}
    bool QueryCallback(int32 proxy) {
        _out.push_back(static_cast<Collider2D*>(_tree.GetUserData(proxy)));
        return true;
    }

private:
    const b2DynamicTree& _tree;
    std::vector<Collider2D*>& _out;
};

// The field a shape's size is read from (a circle's radius, a box's size).
Vector2 SizeInput(const Collider2D& c, Collider2D::Shape::Kind kind) {
    if (kind == Collider2D::Shape::Kind::Circle)
        return {static_cast<const CircleCollider2D&>(c).radius, 0.0f};
    return static_cast<const BoxCollider2D&>(c).size;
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

PhysicsWorld::PhysicsWorld() : _movingTree(std::make_unique<b2DynamicTree>()) {
    _matrix.fill(kAllLayers);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally go before the services; any left must not reach a dead world.
    for (Collider2D* c : _colliders) {
        c->_index = -1;
        c->_proxy = -1;
        c->_touching.clear();
        c->_physics = nullptr;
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
    // Shapes follow their transforms, and those that moved or changed are listed
    // for a search, in one pass. A walker that has not yet gone as far as its slack
    // cannot have gained or lost a static partner: statics that changed search
    // for their own partners, so a new grid leaves its slack sound.
    const bool movingPairsBefore = MovingPairsPossible();
    // Written without branches: which walkers are past their slack is a coin toss.
    // Grown, never shrunk: cutting it to this step's count would have it filled afresh next step.
    if (_pending.size() < _colliders.size()) _pending.resize(_colliders.size());
    size_t pending = 0;
    // Shapes and objects are heap blocks of their own: fetched a few shapes ahead,
    // their objects once the shape's own line (which names the object) has arrived.
    constexpr size_t kAhead = 8;
    const size_t count = _colliders.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) {
            const char* next = reinterpret_cast<const char*>(&_colliders[i + 2 * kAhead]->_placed);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
        }
        if (i + kAhead < count) {
            const auto* o = reinterpret_cast<const char*>(_colliders[i + kAhead]->_object);
            for (size_t line = 0; line < sizeof(GameObject); line += 64)
                __builtin_prefetch(o + line);
        }
        Collider2D& c = *_colliders[i];
        Sync(c, false);
        const bool search =
            c._dirty & (movingPairsBefore | c._mustSearch | (c._slackGrid != _gridVersion) |
                        ((c._placed.center - c._slackFrom).SqrMagnitude() >= c._slack * c._slack));
        c._dirty = false;
        _pending[pending] = &c;
        pending += search;
    }
    RefreshGrid();
    if (MovingPairsPossible()) RefreshMovingTree();
    // No game code runs in this pass, so every listed shape is still in the world.
    const bool movingPairs = movingPairsBefore || MovingPairsPossible();
    for (size_t i = 0; i < pending; ++i) {
        Collider2D* c = _pending[i];
        if (MayRecheck(*c, movingPairs)) {
            Recheck(*c);
        } else {
            FindPairs(*c);
        }
    }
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
    // Pairs between the two layers are judged again at the next step.
    for (Collider2D* c : _colliders)
        if (c->_appliedLayer == a || c->_appliedLayer == b) c->_dirty = c->_mustSearch = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    return (_matrix[ClampLayer(a)] >> ClampLayer(b)) & 1u;
}

bool PhysicsWorld::ShouldMeet(const Collider2D& a, const Collider2D& b) const {
    if (a._object == b._object) return false;
    if (a._appliedStatic && b._appliedStatic) return false;
    if (!a._appliedTrigger && !b._appliedTrigger) return false;
    return (_matrix[a._appliedLayer] >> b._appliedLayer) & 1u;
}

int PhysicsWorld::PairCount() const {
    size_t ends = 0;
    for (const Collider2D* c : _colliders) ends += c->_touching.size();
    return static_cast<int>(ends / 2);
}

bool PhysicsWorld::MovingPairsPossible() const {
    for (std::uint32_t layers = _movingTriggerLayers; layers; layers &= layers - 1)
        if (_matrix[__builtin_ctz(layers)] & _movingLayers) return true;
    return false;
}

void PhysicsWorld::RefreshGrid() {
    if (!_gridStale) return;
    _gridStale = false;
    // The grid is laid out for the moving shapes there are now: one that reaches
    // no farther than the margin reads a single cell.
    float reach = 0.0f, staticReach = 0.0f;
    int statics = 0;
    _grid.Clear();
    for (Collider2D* c : _colliders) {
        Vector2 lower, upper;
        c->_placed.Bounds(lower, upper);
        Vector2 half = (upper - lower) * 0.5f;
        if (!c->_appliedStatic) {
            reach = std::max({reach, half.x, half.y});
            continue;
        }
        StaticGrid::Entry e;
        e.center = (lower + upper) * 0.5f;
        e.halfExtents = half;
        if (c->_placed.kind == PlacedShape::Kind::Circle) {
            e.center = c->_placed.center;
            e.radius = c->_placed.radius;
        }
        e.layerBit = 1u << c->_appliedLayer;
        e.collider = c;
        _grid.Add(e, c->_appliedTrigger);
        staticReach += std::max(half.x, half.y);
        ++statics;
    }
    // A few wide walkers must not make every static wider for all the others.
    _gridMarginCap = statics > 0 ? staticReach / static_cast<float>(statics) : 0.0f;
    _gridMargin = std::min(reach, _gridMarginCap);
    _grid.Build(_gridMargin);
    ++_gridVersion;  // every walker's slack was measured against the old grid
}

void PhysicsWorld::RefreshMovingTree() {
    if (!_movingTreeStale) return;
    _movingTreeStale = false;
    for (Collider2D* c : _colliders) {
        if (c->_appliedStatic || !c->_treeStale) continue;
        c->_treeStale = false;
        Vector2 lower, upper;
        c->_placed.Bounds(lower, upper);
        if (c->_proxy < 0) {
            c->_proxy = _movingTree->CreateProxy(Box(lower, upper), c);
        } else {
            // The displacement lets the tree stretch the box ahead of a walking shape.
            Vector2 moved = c->_placed.center - c->_treeCenter;
            _movingTree->MoveProxy(c->_proxy, Box(lower, upper), b2Vec2(moved.x, moved.y));
        }
        c->_treeCenter = c->_placed.center;
    }
}

// ---- colliders entering and leaving the world ----

void PhysicsWorld::Count(const Collider2D& c, int delta) {
    if (c._appliedStatic) return;
    int layer = c._appliedLayer;
    _movingOnLayer[layer] += delta;
    if (c._appliedTrigger) _movingTriggersOnLayer[layer] += delta;
    std::uint32_t bit = 1u << layer;
    _movingLayers = _movingOnLayer[layer] > 0 ? (_movingLayers | bit) : (_movingLayers & ~bit);
    _movingTriggerLayers = _movingTriggersOnLayer[layer] > 0 ? (_movingTriggerLayers | bit)
                                                             : (_movingTriggerLayers & ~bit);
}

void PhysicsWorld::Register(Collider2D& c) {
    assert(c._index < 0);
    c._index = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    if (c._touching.capacity() < kTouchingRoom) c._touching.reserve(kTouchingRoom);
    c._enableOrder = ++_enableCounter;
    c._object = &c.GetGameObject();
    int layer = c.GetGameObject().layer;
    c._appliedLayer = ClampLayer(layer);
    if (c._appliedLayer != layer)
        Log::Warning("Physics", "\"{}\" has layer {} outside 0..31; layer 0 is used",
                     c.GetGameObject().Name(), layer);
    c._appliedTrigger = c.isTrigger;
    c._appliedStatic = c._isStatic;
    Count(c, +1);
    Sync(c, true);
    if (!c._appliedStatic && !_gridStale) {
        // A wider walker than the grid was laid out for: lay it out again, up to a point.
        Vector2 lower, upper;
        c._placed.Bounds(lower, upper);
        float reach = std::max(upper.x - lower.x, upper.y - lower.y) * 0.5f;
        if (reach > _gridMargin && _gridMargin < _gridMarginCap) _gridStale = true;
    }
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
    Remove(c);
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

void PhysicsWorld::Remove(Collider2D& c) {
    Collider2D* last = _colliders.back();
    _colliders[c._index] = last;
    last->_index = c._index;
    _colliders.pop_back();
    c._index = -1;
    // Its queued events go (they hold plain pointers; it may be destroyed next).
    for (std::vector<Event>* queue : {&_events, &_delivering})
        for (Event& e : *queue)
            if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    if (c._proxy >= 0) _movingTree->DestroyProxy(c._proxy);
    c._proxy = -1;
    c._dirty = false;
    if (c._appliedStatic) _gridStale = true;
    Count(c, -1);
}

void PhysicsWorld::Refile(Collider2D& c) {
    if (c._proxy >= 0) _movingTree->DestroyProxy(c._proxy);
    c._proxy = -1;
    _gridStale = true;
    Count(c, -1);
    c._appliedStatic = c._isStatic;
    Count(c, +1);
    Sync(c, true);  // files it in the grid or the tree and marks it for its pairs
}

void PhysicsWorld::Forget(Collider2D& c) {
    if (c._index < 0) return;
    for (Collider2D* p : c._touching) std::erase(p->_touching, &c);
    c._touching.clear();
    Remove(c);
}

void PhysicsWorld::Sync(Collider2D& c, bool force) {
    const GameObject& o = *c._object;
    const Transform& t = o.transform;
    // Walkers are mostly roots whose only change is their position: then the
    // shape just moves with the object, and nothing else is worked out again.
    if (!force && c._synced && o.Parent() == nullptr && o.layer == c._syncLayer &&
        c.isTrigger == c._appliedTrigger && t.LocalRotation() == c._rotation &&
        c.offset == c._syncOffset && SizeInput(c, c._kind) == c._syncSize) {
        Vector3 s = t.LocalScale();
        if (s.x == c._syncScale.x && s.y == c._syncScale.y) {
            Vector3 p = t.LocalPosition();
            Vector2 center{p.x + c._turnedOffset.x, p.y + c._turnedOffset.y};
            if (center == c._placed.center) return;
            c._placed.center = center;
            Moved(c);
            return;
        }
    }
    SyncFully(c, force);
}

void PhysicsWorld::Moved(Collider2D& c) {
    c._dirty = true;
    if (c._appliedStatic) {
        _gridStale = true;
    } else {
        c._treeStale = true;
        _movingTreeStale = true;
    }
}

void PhysicsWorld::SyncFully(Collider2D& c, bool force) {
    const GameObject& o = *c._object;
    const Transform& t = o.transform;
    const bool root = o.Parent() == nullptr;
    Vector3 p = root ? t.LocalPosition() : t.Position();
    float rotation = root ? t.LocalRotation() : t.Rotation();
    if (force || rotation != c._rotation) {
        c._rotation = rotation;
        c._cos = std::cos(rotation * kDegToRad);
        c._sin = std::sin(rotation * kDegToRad);
    }
    Vector3 s = root ? t.LocalScale() : t.LossyScale();
    Collider2D::Shape shape = c.ShapeFor({s.x, s.y});
    c._synced = true;
    c._syncScale = {s.x, s.y};
    c._syncOffset = c.offset;
    c._syncSize = SizeInput(c, c._kind);
    c._turnedOffset = {c._cos * shape.center.x - c._sin * shape.center.y,
                       c._sin * shape.center.x + c._cos * shape.center.y};
    PlacedShape placed;
    placed.kind = shape.kind == Collider2D::Shape::Kind::Circle ? PlacedShape::Kind::Circle
                                                                : PlacedShape::Kind::Box;
    placed.center = {p.x + c._turnedOffset.x, p.y + c._turnedOffset.y};
    placed.radius = std::max(shape.radius, 0.0f);
    placed.halfExtents = {std::max(shape.halfExtents.x, 0.0f), std::max(shape.halfExtents.y, 0.0f)};
    placed.cos = c._cos;
    placed.sin = c._sin;

    c._syncLayer = o.layer;
    int layer = ClampLayer(o.layer);
    if (layer != c._appliedLayer || c.isTrigger != c._appliedTrigger) {
        Count(c, -1);
        c._appliedLayer = layer;
        c._appliedTrigger = c.isTrigger;
        Count(c, +1);
        c._dirty = c._mustSearch = true;
        // A cell keeps its triggers apart, and walkers' slack counts on the statics' layers.
        if (c._appliedStatic) _gridStale = true;
    }
    if (!force && placed == c._placed) return;
    PlacedShape moved = c._placed;
    moved.center = placed.center;
    if (force || !(moved == placed)) c._mustSearch = true;  // more than a move
    c._placed = placed;
    Moved(c);
}

std::uint32_t PhysicsWorld::NextMarks() {
    _markPass += 3;
    if (_markPass < 3) {  // wrapped: no old mark may look like a new one
        for (Collider2D* other : _colliders) other->_mark = 0;
        _markPass = 3;
    }
    return _markPass;
}

void PhysicsWorld::FindPairs(Collider2D& c) {
    c._dirty = false;
    c._mustSearch = false;
    c._slack = 0.0f;
    c._nearCount = -1;
    _queryScratch.clear();
    _found.clear();
    if (!c._appliedStatic) FindStaticPartners(c);
    std::uint32_t partners = c._appliedTrigger ? _movingLayers : _movingTriggerLayers;
    if (partners & _matrix[c._appliedLayer]) {
        RefreshMovingTree();
        Vector2 lower, upper;
        c._placed.Bounds(lower, upper);
        Gather gather(*_movingTree, _queryScratch);
        _movingTree->Query(&gather, Box(lower, upper));
        for (Collider2D* other : _queryScratch)
            if (other != &c && ShouldMeet(c, *other) && c._placed.Overlaps(other->_placed))
                _found.push_back(other);
    }
    // Events wait for the end of the pass; a pair both sides report is delivered once.
    // Marks instead of searching one list for each entry of the other: partners
    // get `touching`, then `kept` once found again; new ones `entered`, so a
    // static found in two cells enters once.
    const std::uint32_t touching = NextMarks(), kept = touching + 1, entered = touching + 2;
    for (Collider2D* other : c._touching) other->_mark = touching;
    for (Collider2D* other : _found) {
        if (other->_mark == touching) {
            other->_mark = kept;
        } else if (other->_mark != kept && other->_mark != entered) {
            other->_mark = entered;
            QueueContact(&c, other, true);
        }
    }
    for (Collider2D* other : c._touching)
        if (other->_mark == touching) QueueContact(&c, other, false);
}

// The hot path of a wave: every walking shape against the ranges near it.
void PhysicsWorld::FindStaticPartners(Collider2D& c) {
    const PlacedShape& me = c._placed;
    Vector2 lower, upper;
    me.Bounds(lower, upper);
    const Vector2 half = (upper - lower) * 0.5f;
    // How far this circle may walk before a pair with a static could change: the
    // least gap between its outline and a partner's (either way), and no farther
    // than the cells it read. Boxes search every time they move.
    float slack;
    const bool circle = me.kind == PlacedShape::Kind::Circle;
    // A cell holds statics only, and one that is no trigger reads only their
    // triggers: what is left to decide a meeting is the layer (and the object).
    const bool withSolid = c._appliedTrigger;
    int x, y;
    if (circle && half.x <= _grid.Margin() && half.y <= _grid.Margin() &&
        _grid.CellOfCentre(me.center, x, y, slack)) {
        const StaticGrid::Fields cell = _grid.Cell(x, y, withSolid);
        const float room = slack;
        slack = ScanCell(c, cell, slack);
        KeepNear(c, cell, room);
    } else {
        StaticGrid::CellRange cells = _grid.Cells(lower, upper, slack);
        if (!circle) slack = 0.0f;
        if (!cells.Empty())
            for (int cy = cells.y0; cy <= cells.y1; ++cy)
                for (int cx = cells.x0; cx <= cells.x1; ++cx)
                    slack = ScanCell(c, _grid.Cell(cx, cy, withSolid), slack);
    }
    slack -= RoundingRoom(me.center);
    c._slack = std::max(slack, 0.0f);
    c._slackFrom = me.center;
    c._slackGrid = _gridVersion;
}

void PhysicsWorld::KeepNear(Collider2D& c, const StaticGrid::Fields& cell, float room) {
    // Statics filed elsewhere lie at least `room` away, and so do those of this
    // cell whose gap is that large: walking less than that from here, only the
    // ones nearer can start or stop touching.
    const size_t n = cell.count;
    if (_candidates.size() < n) _candidates.resize(n);
    std::uint32_t* out = _candidates.data();
    const std::int32_t* gaps = _gaps.data();
    const std::int32_t within = std::bit_cast<std::int32_t>(std::max(room, 0.0f));
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        out[kept] = static_cast<std::uint32_t>(i);
        kept += gaps[i] < within;
    }
    if (kept > static_cast<size_t>(Collider2D::kNear)) return;
    const StaticGrid::Entry* entries = _grid.Entries().data() + cell.first;
    for (size_t k = 0; k < kept; ++k) c._near[k] = entries[out[k]].collider;
    c._nearCount = static_cast<int>(kept);
    c._searchFrom = c._placed.center;
    c._reach = room - RoundingRoom(c._placed.center);
}

bool PhysicsWorld::MayRecheck(const Collider2D& c, bool movingPairs) const {
    // Moving partners, a changed shape or a new grid need the full search; so
    // does a walk that took the shape beyond where its near statics were all.
    return !movingPairs && c._nearCount >= 0 && !c._mustSearch && c._slackGrid == _gridVersion &&
           (c._placed.center - c._searchFrom).SqrMagnitude() < c._reach * c._reach;
}

void PhysicsWorld::Recheck(Collider2D& c) {
    c._dirty = false;
    const PlacedShape& me = c._placed;
    const GameObject* self = c._object;
    const std::uint32_t touching = NextMarks();
    for (Collider2D* other : c._touching) other->_mark = touching;
    float slack = c._reach - (me.center - c._searchFrom).Magnitude();
    for (int k = 0; k < c._nearCount; ++k) {
        Collider2D* other = c._near[static_cast<size_t>(k)];
        const PlacedShape& s = other->_placed;
        bool hit;
        if (s.kind == PlacedShape::Kind::Circle) {
            // The same sums as the cell scan, so both always agree.
            const float r = s.radius + me.radius;
            const float dx = me.center.x - s.center.x, dy = me.center.y - s.center.y;
            const float d2 = dx * dx + dy * dy;
            slack = std::min(slack, std::fabs(std::sqrt(d2) - r));
            hit = d2 <= r * r;
        } else {
            slack = 0.0f;
            hit = me.Overlaps(s);
        }
        if (other->_object == self) continue;
        if (hit != (other->_mark == touching)) QueueContact(&c, other, hit);
    }
    slack -= RoundingRoom(me.center);
    c._slack = std::max(slack, 0.0f);
    c._slackFrom = me.center;
}

float PhysicsWorld::ScanCell(const Collider2D& c, const StaticGrid::Fields& cell, float slack) {
    const PlacedShape& me = c._placed;
    const std::uint32_t meets = _matrix[c._appliedLayer];
    const GameObject* self = c._object;
    const StaticGrid::Entry* entries = _grid.Entries().data() + cell.first;
    const size_t n = cell.count;
    if (me.kind != PlacedShape::Kind::Circle) {
        Vector2 lower, upper;
        me.Bounds(lower, upper);
        const Vector2 half = (upper - lower) * 0.5f;
        for (size_t i = 0; i < n; ++i) {
            const StaticGrid::Entry& e = entries[i];
            Vector2 d = me.center - e.center;
            if ((e.layerBit & meets) && e.collider->_object != self &&
                std::fabs(d.x) <= half.x + e.halfExtents.x &&
                std::fabs(d.y) <= half.y + e.halfExtents.y && me.Overlaps(e.collider->_placed))
                _found.push_back(e.collider);
        }
        return 0.0f;
    }
    // First every entry's gap and whether it may meet, with no branch and no
    // dependence between entries, so the compiler runs several at once; boxes
    // are kept for the exact test and give no slack. Gaps are never negative, so
    // their bits order as they do: the least is found in integers, which needs
    // no care for NaN (fabs leaves it positive, above every gap: it never wins,
    // as with std::min).
    if (_hits.size() < n) _hits.resize(n);
    std::uint32_t* __restrict hits = _hits.data();
    const float mx = me.center.x, my = me.center.y, mr = me.radius;
    const std::int32_t far = std::bit_cast<std::int32_t>(kFar);
    std::int32_t least = far;
    if (_gaps.size() < n) _gaps.resize(n);
    std::int32_t* __restrict gaps = _gaps.data();
    for (size_t i = 0; i < n; ++i) {
        const float radius = cell.radius[i];
        const std::uint32_t box = radius < 0.0f;
        const std::uint32_t meet = (cell.layerBit[i] & meets) != 0;
        // The same sums as PlacedShape::Overlaps, so both always agree.
        const float r = radius + mr;
        const float dx = mx - cell.x[i], dy = my - cell.y[i];
        const float d2 = dx * dx + dy * dy;
        const std::int32_t gap = std::bit_cast<std::int32_t>(std::fabs(std::sqrt(d2) - r));
        gaps[i] = meet ? (box ? 0 : gap) : far;
        least = std::min(least, gaps[i]);
        hits[i] = (box | static_cast<std::uint32_t>(d2 <= r * r)) & meet;
    }
    slack = std::min(slack, std::bit_cast<float>(least));
    // Then the hits, written ahead (whether one hits is a coin toss).
    if (_candidates.size() < n) _candidates.resize(n);
    std::uint32_t* out = _candidates.data();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        out[kept] = static_cast<std::uint32_t>(i);
        kept += hits[i];
    }
    // A static on the walker's own object never meets it (its outline still
    // counted for the slack, which only costs a search).
    for (size_t k = 0; k < kept; ++k) {
        const StaticGrid::Entry& e = entries[out[k]];
        Collider2D* other = e.collider;
        if (other->_object == self) continue;
        if (e.radius < 0.0f && !me.Overlaps(other->_placed)) continue;
        _found.push_back(other);
    }
    return slack;
}

// ---- overlap events ----

void PhysicsWorld::QueueContact(Collider2D* a, Collider2D* b, bool begin) {
    _events.push_back(Event{a, b, begin});
}

void PhysicsWorld::DeliverEvents() {
    _delivering.swap(_events);
    for (size_t i = 0; i < _delivering.size(); ++i) {
        Collider2D* a = _delivering[i].a;
        Collider2D* b = _delivering[i].b;
        // A shape that left the world in an earlier callback has had its leaves already.
        if (!a || !b) continue;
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
    // A pair is listed once on each side; the lists keep the order the overlaps began.
    for (auto [list, other] : {std::pair{&a._touching, &b}, std::pair{&b._touching, &a}})
        list->erase(std::find(list->begin(), list->end(), other));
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
        if (TriggerListener* l = AsListener(*component))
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

TriggerListener* PhysicsWorld::AsListener(Component& component) {
    // Where a class keeps its TriggerListener part is fixed by the class, so the
    // cross-cast is made once per class instead of once per component and event.
    const std::type_info* type = &typeid(component);
    auto it = _listenerOffsets.find(type);
    if (it == _listenerOffsets.end()) {
        auto* l = dynamic_cast<TriggerListener*>(&component);
        std::ptrdiff_t offset =
            l ? reinterpret_cast<char*>(l) - reinterpret_cast<char*>(&component) : kNoListener;
        it = _listenerOffsets.emplace(type, offset).first;
    }
    if (it->second == kNoListener) return nullptr;
    return reinterpret_cast<TriggerListener*>(reinterpret_cast<char*>(&component) + it->second);
}

// ---- queries ----

template <class Test>
int PhysicsWorld::Query(Vector2 lower, Vector2 upper, std::uint32_t mask,
                        std::vector<Collider2D*>& out, const Test& test) {
    out.clear();
    SyncTransforms();
    RefreshGrid();
    RefreshMovingTree();
    _queryScratch.clear();
    Gather moving(*_movingTree, _queryScratch);
    _movingTree->Query(&moving, Box(lower, upper));
    StaticGrid::CellRange cells = _grid.Cells(lower, upper);
    if (!cells.Empty())
        for (int y = cells.y0; y <= cells.y1; ++y)
            for (int x = cells.x0; x <= cells.x1; ++x) {
                StaticGrid::Fields cell = _grid.Cell(x, y, true);
                for (size_t i = 0; i < cell.count; ++i)
                    _queryScratch.push_back(_grid.Entries()[cell.first + i].collider);
            }
    for (Collider2D* c : _queryScratch)
        if (((mask >> c->_appliedLayer) & 1u) && test(*c)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->_enableOrder < b->_enableOrder;
    });
    // A static filed in several cells shows up once per cell.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return static_cast<int>(out.size());
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
    OverlapPointAll(point, _pointScratch, layerMask);
    return _pointScratch.empty() ? nullptr : _pointScratch.front();
}

int PhysicsWorld::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out,
                                  std::uint32_t layerMask) {
    constexpr float kPad = 1e-4f;
    return Query({point.x - kPad, point.y - kPad}, {point.x + kPad, point.y + kPad}, layerMask, out,
                 [&](const Collider2D& c) { return c._placed.Contains(point); });
}

int PhysicsWorld::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& out,
                                   std::uint32_t layerMask) {
    radius = std::max(radius, 0.0f);
    return Query(center - Vector2{radius, radius}, center + Vector2{radius, radius}, layerMask, out,
                 [&](const Collider2D& c) { return c._placed.OverlapsCircle(center, radius); });
}

}  // namespace dusk
