#pragma once
// 2D overlap detection for a World: collision shapes (Collider2D) that follow
// their objects, trigger enter/leave delivered after each physics step, a layer
// collision matrix, and point and circle queries under a layer mask. Nothing is
// simulated: shapes go where their transforms put them. Moving shapes find
// static ones through a uniform grid, and one another through Box2D's dynamic
// tree; Box2D's polygon test settles box against box.
// Runs in FramePhase::Physics; see engine/physics/README.md.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/WorldService.h"
#include "engine/physics/StaticGrid.h"

class b2DynamicTree;

namespace dusk {

class Collider2D;
class Component;
class TriggerListener;
class World;

class PhysicsWorld final : public WorldService {
public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Shapes on this layer are left out of queries unless the mask names it
    /// (used for wide trigger areas that must not catch taps meant for what lies under them).
    static constexpr int kIgnoreQueriesLayer = 2;
    static constexpr std::uint32_t kDefaultQueryLayers = ~(1u << kIgnoreQueriesLayer);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world's physics service, added on first use.
    static PhysicsWorld& Of(World& world);

    void OnPhase(FramePhase phase) override;
    /// One physics step: shapes follow their transforms, overlaps are updated and
    /// the enter/leave callbacks of this step are delivered. The Physics phase calls it.
    void Step();
    /// Moves every shape to its object's transform now (queries do this themselves).
    void SyncTransforms();

    /// Whether shapes on layers a and b may meet (symmetric; all pairs by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    /// The shape at a world point on the mask's layers, triggers included; when
    /// several contain it, the one enabled first. nullptr when there is none.
    Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kDefaultQueryLayers);
    /// Every shape at the point, in the order they were enabled; `out` is cleared first.
    int OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out,
                        std::uint32_t layerMask = kDefaultQueryLayers);
    /// Every shape that overlaps the circle, in the order they were enabled.
    int OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& out,
                         std::uint32_t layerMask = kDefaultQueryLayers);

    /// Colliders currently in the physics world (active and enabled).
    int ColliderCount() const { return static_cast<int>(_colliders.size()); }
    /// Pairs of shapes overlapping now.
    int PairCount() const;

private:
    friend class Collider2D;

    // Plain pointers: a collider that leaves the world clears its queued events.
    struct Event {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool begin = false;
    };
    struct Listener {
        Ref<Component> component;
        TriggerListener* listener = nullptr;
    };

    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    /// Drops a collider without callbacks (only if it is destroyed while still registered).
    void Forget(Collider2D& c);
    void Remove(Collider2D& c);
    /// Moves a registered shape to the tree its (changed) IsStatic() calls for.
    void Refile(Collider2D& c);
    void Sync(Collider2D& c, bool force);
    /// Sync's full path: the shape made again from every input.
    void SyncFully(Collider2D& c, bool force);
    /// Marks a shape that was placed anew for its pairs and its grid or tree.
    void Moved(Collider2D& c);
    void Count(const Collider2D& c, int delta);
    void FindPairs(Collider2D& c);
    void FindStaticPartners(Collider2D& c);
    /// Adds the statics of one cell that `c` meets to _found; returns `slack` lowered
    /// to the gap to their outlines (circles) or 0 (a box on either side).
    float ScanCell(const Collider2D& c, const StaticGrid::Fields& cell, float slack);
    /// Keeps in `c` the statics of the cell just scanned that lie within `room` of
    /// its outline, when there are few enough; otherwise none.
    void KeepNear(Collider2D& c, const StaticGrid::Fields& cell, float room);
    /// Whether `c` may test only its near statics again instead of searching.
    bool MayRecheck(const Collider2D& c, bool movingPairs) const;
    /// Tests `c` against its near statics again, queues what changed and sets its slack.
    void Recheck(Collider2D& c);
    /// A fresh mark for the shapes a search reads (three in a row are free to use).
    std::uint32_t NextMarks();
    /// Whether some moving shape could meet another moving shape.
    bool MovingPairsPossible() const;
    /// Files the statics in the grid again after any of them changed.
    void RefreshGrid();
    /// Brings the moving tree up to the last sync (only searches and queries need it).
    void RefreshMovingTree();
    void QueueContact(Collider2D* a, Collider2D* b, bool begin);
    void DeliverEvents();
    void Begin(Collider2D& a, Collider2D& b);
    void End(Collider2D& a, Collider2D& b);
    /// Calls the listeners of `self`'s object; an enter stops early once the pair parts.
    void Notify(Collider2D& self, Collider2D& other, bool enter);
    /// The component as a TriggerListener, or nullptr (a dynamic_cast, remembered per class).
    TriggerListener* AsListener(Component& component);
    bool ShouldMeet(const Collider2D& a, const Collider2D& b) const;
    template <class Test>
    int Query(Vector2 lower, Vector2 upper, std::uint32_t mask, std::vector<Collider2D*>& out,
              const Test& test);

    // Statics sit in a grid that moving shapes read cell by cell; the moving
    // shapes sit in a tree, brought up to date only when a search or a query needs it.
    StaticGrid _grid;
    bool _gridStale = true;
    std::uint32_t _gridVersion = 0;  // changes at every build
    float _gridMargin = 0.0f;        // the reach of moving shapes the grid was built for
    float _gridMarginCap = 0.0f;
    std::unique_ptr<b2DynamicTree> _movingTree;
    bool _movingTreeStale = false;
    std::array<std::uint32_t, kLayerCount> _matrix{};
    // Moving colliders per layer, all and triggers only: a shape searches the moving
    // tree only when something there could meet it.
    std::array<int, kLayerCount> _movingOnLayer{};
    std::array<int, kLayerCount> _movingTriggersOnLayer{};
    std::uint32_t _movingLayers = 0;
    std::uint32_t _movingTriggerLayers = 0;
    std::vector<Collider2D*> _colliders;
    std::vector<Event> _events;
    std::vector<Event> _delivering;
    std::vector<Listener> _listeners;
    std::vector<Ref<Collider2D>> _parting;
    std::vector<std::pair<Collider2D*, Collider2D*>> _halfEntered;  // (side not yet told, other)
    std::vector<Collider2D*> _pending;                              // shapes to search in this step
    std::vector<Collider2D*> _found;
    // Scratch of the static search, grown and never shrunk: it writes ahead.
    std::vector<std::uint32_t> _hits;
    std::vector<std::uint32_t> _candidates;
    std::vector<std::int32_t> _gaps;  // each entry's gap as bits, as ScanCell left them
    static constexpr std::ptrdiff_t kNoListener = PTRDIFF_MIN;
    std::unordered_map<const std::type_info*, std::ptrdiff_t> _listenerOffsets;
    std::vector<Collider2D*> _queryScratch;
    std::vector<Collider2D*> _pointScratch;
    std::uint64_t _enableCounter = 0;
    std::uint32_t _markPass = 0;
    bool _inStep = false;
};

}  // namespace dusk
