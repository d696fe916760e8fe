#pragma once
// Base of the 2D collision shapes. A collider takes part in the PhysicsWorld
// while it is active and enabled: its shape follows its object's transform
// (position, rotation, scale) at every physics step and query, its object's
// tag and layer say what it is and which shapes it meets, and trigger
// enter/leave reach the TriggerListener components of both objects.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PlacedShape.h"

namespace dusk {

class GameObject;
class PhysicsWorld;

class Collider2D : public Component {
public:
    /// What a collider is made with, in the manner of a body definition:
    ///
    /// `AddComponent<CircleCollider2D>(2.0f, Collider2D::Definition{.isTrigger = true, .isStatic =
    /// true})`.
    struct Definition {
        Vector2 offset{};
        bool isTrigger = false;
        bool isStatic = false;
    };

    ~Collider2D() override;

    // The public fields `offset` and `isTrigger` come at the end of the class, next
    // to what the physics step reads with them.

    /// For shapes that seldom move (ranges, buildings): two static shapes never meet,
    /// and a static shape costs nothing while it stays put.
    bool IsStatic() const { return _isStatic; }
    /// Takes effect at once, also while in the physics world (the shape is filed
    /// again); its pairs are judged again at the next step.
    void SetStatic(bool isStatic);

    /// The object's tag and layer; the layer picks the row of the layer collision matrix.
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    int Layer() const;

    /// Whether the world point lies inside the shape as of the last physics sync
    /// (every step and every query syncs); false while not in the physics world.
    bool OverlapPoint(Vector2 point) const;
    /// The shape where the last sync put it.
    const PlacedShape& Placed() const { return _placed; }
    /// Whether this shape and `other` overlap now (as the last step or query saw them).
    bool IsTouching(const Collider2D& other) const;
    /// The shapes this one overlaps now, in the order the overlaps began.
    const std::vector<Collider2D*>& Touching() const { return _touching; }

    /// The shape relative to its object (scaled, not yet turned) for the given lossy scale.
    struct Shape {
        enum class Kind { Circle, Box } kind = Kind::Circle;
        Vector2 center{};
        float radius = 0.0f;    ///< circle
        Vector2 halfExtents{};  ///< box
        bool operator==(const Shape&) const = default;
    };
    virtual Shape ShapeFor(Vector2 lossyScale) const = 0;

    void Describe(nlohmann::json& out) const override;

protected:
    /// `kind` says which of the two shape classes this is (the physics step reads
    /// their size fields directly instead of calling ShapeFor on every sync).
    Collider2D(Shape::Kind kind, const Definition& definition);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    bool _isStatic = false;
    const Shape::Kind _kind;
    PhysicsWorld* _physics = nullptr;
    int _index = -1;          // in the world's list of enabled colliders
    int _proxy = -1;          // in the world's tree of moving shapes
    std::uint32_t _mark = 0;  // scratch of the pair search
    std::uint64_t _enableOrder = 0;
    Vector2 _treeCenter{};           // where its proxy was last put
    float _cos = 1.0f, _sin = 0.0f;  // of _rotation
    std::vector<Collider2D*> _touching;
    // A walking circle's statics near enough to change within `_reach` of where it
    // last searched: until it goes that far, these are all it needs to test again.
    static constexpr int kNear = 10;
    std::array<Collider2D*, kNear> _near{};
    int _nearCount = -1;  // -1: none kept, so its next search is a full one
    Vector2 _searchFrom{};
    float _reach = 0.0f;

    // Every physics step reads what follows for every shape, so it fills two
    // cache lines of its own, with the public fields and the shape classes' size
    // field (declared right after this class's members) in the second.
    alignas(64) PlacedShape _placed{};
    const GameObject* _object = nullptr;  // the owner, without reading the component's first line
    Vector2 _turnedOffset{};              // the shape's centre from the object's, in world axes
    Vector2 _slackFrom{};
    float _slack = 0.0f;  // how far it may move from _slackFrom with its static pairs unchanged
    std::uint32_t _slackGrid = 0;  // the grid build the slack was measured against
    int _appliedLayer = 0;
    float _rotation = 0.0f;  // degrees the cached cos/sin belong to
    int _syncLayer = 0;      // the object's layer as read (before clamping)
    Vector2 _syncScale{};
    Vector2 _syncOffset{};
    Vector2 _syncSize{};
    bool _dirty = false;       // moved or changed: its pairs are looked at next step
    bool _mustSearch = false;  // changed in more than its position: slack does not apply
    bool _appliedTrigger = false;
    bool _appliedStatic = false;
    bool _synced = false;     // the inputs above are those _placed was made from
    bool _treeStale = false;  // moved since its proxy was last put right

public:
    /// Centre of the shape in the object's local space (scaled and rotated with it).
    Vector2 offset{};
    /// A trigger reports overlaps; two shapes that are both not triggers never meet.
    bool isTrigger = false;
};

}  // namespace dusk
