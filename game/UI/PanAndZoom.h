#pragma once
// The game camera's controller and the first reader of the pointer on the map:
// one finger (or the mouse) drags the view with a glide, two fingers or the wheel
// zoom, the view stays inside the background and is kept in the save record. A
// press on an open spot opens its build menu (once per press); a short, still tap
// on an extendable spot offers it for unlocking. Input over the interface, during
// a building drag or a pinch is left alone.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Camera;
class GameObject;
}  // namespace dusk

namespace dusk::game {

class BuildingSpot;

class PanAndZoom : public Component {
public:
    static inline Ref<PanAndZoom> Instance;

    /// A glide step moves this share of the way per second (× frame time, at most all).
    float speed = 20.0f;
    /// One wheel step divides (in) or multiplies (out) the zoom by this.
    float mouseScrollSpeed = 2.0f;
    /// When false, neither zoom nor the bounds touch the camera.
    bool controlCamera = true;
    /// A release within this many seconds of its press can be a tap.
    float tapSeconds = 0.2f;
    /// A release this far (screen pixels) from its press is a drag, never a tap.
    float tapSlop = 12.0f;
    /// The glide ends when the camera is this close (world units) to its target.
    float settleEpsilon = 1e-3f;
    /// A spot only counts under the pointer while the camera is this close to its target.
    float spotDistance = 0.05f;

    Ref<Camera> cam;
    /// The two backgrounds; the one in use gives the playing field.
    Ref<GameObject> backgroundOriginal;
    Ref<GameObject> backgroundDark;

    /// A building is being dragged (read from the buildings each frame): no camera input.
    bool draggingBuilding = false;
    /// Seconds the primary button has been held; set to 2 to make the current press no tap.
    float touchTimer = 0.0f;

    float boundMinX = 0, boundMaxX = 0, boundMinY = 0, boundMaxY = 0;
    float minSize = 0, maxSize = 0, initialSize = 0;
    /// Width and height of the playing field.
    float size = 0, sizeY = 0;

    /// Recomputes the playing field from the background in use, then clamps.
    void FindLimits();
    /// Keeps the view inside the playing field (z at −7).
    void CameraInBounds();
    /// Zooms by oldDistance ÷ newDistance, keeping the map point under `centre` put.
    void OnPinch(Vector3 centre, float oldDistance, float newDistance);
    /// The spot under the pointer that may be acted on, or nullptr.
    BuildingSpot* GetCollidingBuildingSpot() const;
    /// Starts the first-wave zoom-out hint when no wave was ever reached.
    void ShowZoomToUser();
    /// Shows the background the settings ask for.
    void SetBackground();
    /// The camera back at the origin with its starting zoom.
    void ResetPosition();

    bool IsGliding() const { return _flag; }
    bool IsPinched() const { return _pinched; }
    Vector3 TargetPosition() const { return _targetPosition; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool AnyBuildingDragged() const;
    void Pinch();
    void HeldPrimary(bool pressedNow);
    void LeftMouseDrag();
    void Glide();
    void TapToExtend();
    Routine ZoomHint();

    Vector3 _hitPosition;
    Vector3 _currentPosition;
    Vector3 _cameraPosition;
    Vector3 _targetPosition;
    Ref<GameObject> _background;
    float _distance = 0.0f;
    bool _flag = false;
    bool _pinched = false;
    bool _moved = false;       ///< this press went past tapSlop: a drag
    bool _openedSpot = false;  ///< this press already opened a build menu
    bool _pressed = false;     ///< the current press began on the map
};

}  // namespace dusk::game
