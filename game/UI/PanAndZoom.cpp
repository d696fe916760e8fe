/*
 * Turns pointer, touch and wheel input into a camera target, moves the camera towards it and keeps
 * both inside the background's rectangle. Start measures that rectangle and restores the saved
 * view; Update then settles, in a fixed order, whether the interface, a building drag, a pinch or
 * a press owns the input. A held press only sets _targetPosition and _flag, and Glide does the
 * moving, while OnPinch moves the camera at once. Code that moves the camera directly must shift
 * _targetPosition too, or a running glide pulls the view back.
 */
#include "game/UI/PanAndZoom.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/TownAccess.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/PopupManager.h"

namespace dusk::game {

namespace {

// CameraInBounds writes this depth into both the camera and its target, so a glide has no depth
// left to cover after the first clamp.
constexpr float kCameraZ = -7.0f;
// A fixed floor under every zoom, applied before minSize. It decides the limit when the starting
// zoom is below 6, since minSize is half of that: a start at 5 gives 2.5, and the view still stops
// at 3.
constexpr float kMinOrthoSize = 3.0f;
constexpr float kHintSize = 7.0f;

Vector3 PointerScreen() {
    const Vector2 p = Input::MousePosition();
    return {p.x, p.y, 0.0f};
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

void PanAndZoom::Awake() {
    // An instance that SetupSingleton turns down registers no listeners, so it doesn't react to
    // waves or loaded data.
    if (!SetupSingleton(this, Instance, false)) return;
    Listen(*this, Events::SegmentChange, &PanAndZoom::CameraInBounds);
    Listen(*this, Events::WaveStart, &PanAndZoom::CameraInBounds);
    Listen(*this, Events::WaveStart, &PanAndZoom::ShowZoomToUser);
    Listen(*this, Events::DataLoaded, &PanAndZoom::SetBackground);
}

void PanAndZoom::Start() {
    if (!cam) cam = GetComponent<Camera>();
    if (!cam) cam = Camera::Main();
    if (!cam) {
        Log::Warning("camera", "PanAndZoom has no camera; the view stays where it is");
        return;
    }
    // DataLoaded may already have chosen the background. FindLimits measures _background, so one
    // has to be in place before it runs.
    if (!_background) SetBackground();
    // Taken before the saved zoom is applied, as is minSize below. Read afterwards, ResetPosition
    // would return to the last session's zoom, and the lower limit would drift with whatever was
    // saved.
    initialSize = cam->orthographicSize;
    FindLimits();
    const float w = static_cast<float>(std::max(1, Screen::Width()));
    const float h = static_cast<float>(std::max(1, Screen::Height()));
    // The orthographic size is half the view's height, so this is the largest zoom whose width
    // still fits the field, and the next line does the same for height. A 20 by 12 field on a 1600
    // by 900 screen gives 20 × 900 / 1600 × 0.5 = 5.625 against 6, so maxSize is 5.625.
    maxSize = size * h / w * 0.5f;
    if (sizeY * 0.5f < maxSize) maxSize = sizeY * 0.5f;
    minSize = cam->orthographicSize * 0.5f;
    if (const SaveData* save = CurrentData::Save()) {
        // Zero stands for "nothing saved" here and for cameraX below, which leaves the scene's own
        // values in force.
        if (save->cameraZoom != 0.0f) cam->orthographicSize = save->cameraZoom;
        if (save->cameraX != 0.0f)
            GetGameObject().transform.SetPosition({save->cameraX, save->cameraY, save->cameraZ});
    }
    // Set after the restore, so that the first glide starts from the saved view and not from a
    // zero target.
    _targetPosition = GetGameObject().transform.Position();
}

// The dark picture is used only if the settings ask for it and the object is assigned; otherwise
// the original stays. This switches the picture but doesn't measure it: a background of another
// size needs FindLimits afterwards.
void PanAndZoom::SetBackground() {
    const SettingsData* settings = CurrentData::Settings();
    const bool dark = settings && settings->darkBackground && backgroundDark;
    if (backgroundDark) backgroundDark->SetActive(dark);
    if (backgroundOriginal) backgroundOriginal->SetActive(!dark);
    _background = dark ? backgroundDark : backgroundOriginal;
}

void PanAndZoom::FindLimits() {
    bool any = false;
    RectF box;
    if (GameObject* background = _background.Get()) {
        std::vector<SpriteRenderer*> sprites;
        background->GetComponentsInChildren(sprites);
        for (SpriteRenderer* s : sprites) {
            const RectF b = s->Bounds();
            // The first sprite replaces the default box instead of being merged with it, or the
            // field would stretch to take in the default's corner. Sprites spanning x 2 to 6 and 4
            // to 9 then give x = 2 and a width of 7.
            if (!any) {
                box = b;
                any = true;
                continue;
            }
            const float x0 = std::min(box.x, b.x), y0 = std::min(box.y, b.y);
            const float x1 = std::max(box.XMax(), b.XMax());
            const float y1 = std::max(box.YMax(), b.YMax());
            box = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    if (!any) Log::Warning("camera", "no background picture: the playing field is a point");
    boundMinX = box.x;
    boundMaxX = box.XMax();
    boundMinY = box.y;
    boundMaxY = box.YMax();
    size = boundMaxX - boundMinX;
    sizeY = boundMaxY - boundMinY;
    CameraInBounds();
}

void PanAndZoom::CameraInBounds() {
    Camera* camera = cam.Get();
    // With controlCamera off, or without an orthographic camera, neither the camera nor the target
    // is touched, not even their depth.
    if (!controlCamera || !camera || !camera->orthographic) return;
    const SizeI screen{Screen::Width(), Screen::Height()};
    const RectF view = camera->WorldView(screen);
    const float w = view.w * 0.5f, h = view.h * 0.5f;
    Vector3 p = GetGameObject().transform.Position();
    // A view wider (or taller) than the field rests on its lower edge, wherever it was.
    auto clamp = [](float v, float lo, float hi) {
        // For a field from -10 to 10 and a view 8 wide, the centre may lie from -6 to 6. A view 24
        // wide gives lo = 2 and hi = -2, so the centre goes to 2 and the view's left edge sits at
        // -10.
        return (v < lo || lo > hi) ? lo : (v > hi ? hi : v);
    };
    p.x = clamp(p.x, boundMinX + w, boundMaxX - w);
    p.y = clamp(p.y, boundMinY + h, boundMaxY - h);
    p.z = kCameraZ;
    GetGameObject().transform.SetPosition(p);
    // A target outside the field would keep the glide pushing against the clamp forever.
    _targetPosition.x = clamp(_targetPosition.x, boundMinX + w, boundMaxX - w);
    _targetPosition.y = clamp(_targetPosition.y, boundMinY + h, boundMaxY - h);
    _targetPosition.z = kCameraZ;
}

bool PanAndZoom::AnyBuildingDragged() const {
    BuildingManager* town = BuildingManager::Instance.Get();
    if (!town) return false;
    for (const Ref<Building>& b : town->Buildings())
        if (b && b->IsDragging()) return true;
    return false;
}

void PanAndZoom::Update() {
    if (!cam) return;
    // Refreshed ahead of the early return below, so the public flag is right even in frames
    // without input.
    draggingBuilding = AnyBuildingDragged();
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool released = Input::GetMouseButtonUp(0);
    // The interface test walks the whole scene: skip it while nothing below could act.
    if (!pressed && !released && !_pressed && !_flag && !_pinched && Input::TouchCount() == 0 &&
        Input::MouseScrollDelta().y == 0.0f)
        return;
    const bool overUi = PopupManager::IsPointerOverUIObject();
    // A press that began over the interface stays the interface's until it ends.
    if (pressed) _pressed = !overUi;
    if (overUi || draggingBuilding) {
        // A release over the interface or during a building drag ends the press without a tap.
        // Left set, _pressed would let a later frame treat the old press as still alive.
        if (released) _pressed = false;
        return;
    }
    const int touches = Input::TouchCount();
    // A pinch lasts until the last finger lifts. Lifting one of two therefore doesn't turn the
    // other into a drag that would make the view jump.
    if (touches == 0 && _pinched) _pinched = false;
    if (touches == 2) {
        Pinch();
        CameraInBounds();
    }
    if (_pinched) return;
    if (_pressed && Input::GetMouseButton(0)) HeldPrimary(pressed);
    // Runs after HeldPrimary, to move towards this frame's target, and before the tap test, which
    // needs the fresh _distance.
    Glide();
    if (released) {
        if (_pressed) TapToExtend();
        _pressed = false;
    }
    // Only the wheel's direction counts, not how far it turned. With mouseScrollSpeed 2, a step up
    // passes distances 1 and 2 and takes a size of 8 to 4; a step down passes 1 and 0.5 and takes
    // 4 to 8, both within the limits.
    if (const float wheel = Input::MouseScrollDelta().y; wheel != 0.0f)
        OnPinch(PointerScreen(), 1.0f, wheel > 0 ? mouseScrollSpeed : 1.0f / mouseScrollSpeed);
}

void PanAndZoom::HeldPrimary(bool pressedNow) {
    // The press records where the pointer and camera were. The whole drag is measured from these
    // two points, so rounding doesn't build up from frame to frame.
    if (pressedNow) {
        _hitPosition = PointerScreen();
        _cameraPosition = GetGameObject().transform.Position();
        touchTimer = 0.0f;
        _moved = false;
        _openedSpot = false;
    }
    _currentPosition = PointerScreen();
    const Vector2 moved{_currentPosition.x - _hitPosition.x, _currentPosition.y - _hitPosition.y};
    // True in one frame per press at most, because _moved stays set until the next press. With a
    // slop of 12, a move of (8, 8) pixels is 11.3 long and still a tap; (9, 9) is 12.7 and a drag.
    const bool startsDrag = !_moved && Length(moved) > tapSlop;
    if (startsDrag) _moved = true;
    // Closing every menu once per press, not every held frame: a menu this press
    // opened stays open until the press becomes a drag.
    if (pressedNow || startsDrag) EventBroker::ExecuteEvent(Events::BuildingSpotOpen, nullptr);
    // Also called when the pointer hasn't moved: the target then equals the camera's position at
    // the press, which stops a glide left over from an earlier drag.
    LeftMouseDrag();
    _flag = true;
    touchTimer += Time::DeltaTime();
    if (_openedSpot || _moved) return;
    // Tried in each held frame until a menu opens or the press becomes a drag, so a press made
    // while the view is still gliding can open the spot once it has come close enough.
    BuildingSpot* spot = GetCollidingBuildingSpot();
    const SettingsData* settings = CurrentData::Settings();
    // With tower targeting switched on, a press during a wave doesn't open a build menu.
    const bool aiming = settings && settings->enableTowerTarget && IsWaveActive();
    if (spot && spot->spotState == SpotState::ON && !aiming) {
        spot->ShowBuildingSelection();
        _openedSpot = true;
        if (SaveData* save = CurrentData::Save()) save->hasUsedPressAndBuild = true;
    }
}

void PanAndZoom::LeftMouseDrag() {
    // Both points go through the camera as it is now, so its own movement since the press cancels
    // out in the difference. If the pointer went 2 world units right, the target lies 2 left of
    // the starting camera and the map follows the finger.
    const Vector3 a = cam->ScreenToWorldPoint(_currentPosition);
    const Vector3 b = cam->ScreenToWorldPoint(_hitPosition);
    _targetPosition = {_cameraPosition.x - (a.x - b.x), _cameraPosition.y - (a.y - b.y),
                       _cameraPosition.z};
    if (SaveData* save = CurrentData::Save()) {
        save->cameraX = _targetPosition.x;
        save->cameraY = _targetPosition.y;
        save->cameraZ = _targetPosition.z;
    }
}

void PanAndZoom::Glide() {
    if (!_flag) return;
    Transform& t = GetGameObject().transform;
    // At 60 frames a second and speed 20 this is about 0.33, a third of the remaining way. From
    // 0.05 seconds a frame upwards it is held at 1, since a larger step would overshoot the
    // target.
    const float step = std::clamp(Time::DeltaTime() * speed, 0.0f, 1.0f);
    Vector3 p = t.Position();
    p.x += (_targetPosition.x - p.x) * step;
    p.y += (_targetPosition.y - p.y) * step;
    p.z += (_targetPosition.z - p.z) * step;
    // Exact equality is never reached in single precision at 60 fps or more: snap.
    const bool settled = std::abs(_targetPosition.x - p.x) < settleEpsilon &&
                         std::abs(_targetPosition.y - p.y) < settleEpsilon;
    if (settled) p = {_targetPosition.x, _targetPosition.y, p.z};
    t.SetPosition(p);
    // The vertical gap left after this step, which GetCollidingBuildingSpot compares with
    // spotDistance.
    _distance = std::abs(p.y - _targetPosition.y);
    CameraInBounds();
    if (settled) {
        _flag = false;
        _distance = 0.0f;
        RestoreFrameRate();
    }
}

void PanAndZoom::TapToExtend() {
    // Both limits have to hold: with the defaults, a press held for 0.2 seconds or moved more than
    // 12 pixels extends nothing.
    if (touchTimer >= tapSeconds || _moved) return;
    if (PopupManager* popups = PopupManager::Instance.Get())
        if (popups->IsOpen(PopupManager::kDeleteBuilding)) return;
    BuildingSpot* spot = GetCollidingBuildingSpot();
    if (spot && spot->spotState == SpotState::EXTEND) spot->ExtendSpot();
}

void PanAndZoom::Pinch() {
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    if (a.phase == TouchPhase::Ended || a.phase == TouchPhase::Canceled ||
        b.phase == TouchPhase::Ended || b.phase == TouchPhase::Canceled)
        return;
    // Set even if the fingers keep their distance, so that two resting fingers already block
    // dragging and tapping.
    _pinched = true;
    // Last frame's finger positions, recovered from the movement since then. Fingers going from
    // 200 to 250 pixels apart scale the size by 0.8, for instance from 5 to 4.
    const Vector2 pa{a.position.x - a.deltaPosition.x, a.position.y - a.deltaPosition.y};
    const Vector2 pb{b.position.x - b.deltaPosition.x, b.position.y - b.deltaPosition.y};
    const float before = Length({pa.x - pb.x, pa.y - pb.y});
    const float now = Length({a.position.x - b.position.x, a.position.y - b.position.y});
    if (before == now || now <= 0.0f) return;
    OnPinch({(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f, 0.0f},
            before, now);
}

void PanAndZoom::OnPinch(Vector3 centre, float oldDistance, float newDistance) {
    if (!controlCamera) return;
    if (!cam) cam = Camera::Main();
    Camera* camera = cam.Get();
    if (!camera || newDistance <= 0.0f) return;
    // The world point under the centre is read before and after the size changes, and the camera
    // moves by the difference. If it was at x = 3 and now reads 2, the camera goes 1 to the right
    // and the point is back under the fingers, unless the final clamp shifts the view.
    const Vector3 before = camera->ScreenToWorldPoint(centre);
    float next = camera->orthographicSize * oldDistance / newDistance;
    if (next < kMinOrthoSize)
        next = kMinOrthoSize;
    else if (next > size * 1.25f)
        next = size * 1.25f;
    if (next < minSize)
        next = minSize;
    else if (next > maxSize)
        next = maxSize;
    camera->orthographicSize = next;
    if (SaveData* save = CurrentData::Save()) save->cameraZoom = next;
    const Vector3 after = camera->ScreenToWorldPoint(centre);
    Transform& t = GetGameObject().transform;
    Vector3 p = t.Position();
    p.x += before.x - after.x;
    p.y += before.y - after.y;
    t.SetPosition(p);
    // Keep a glide from pulling the view back to where the old zoom aimed.
    _targetPosition.x += before.x - after.x;
    _targetPosition.y += before.y - after.y;
    CameraInBounds();
}

BuildingSpot* PanAndZoom::GetCollidingBuildingSpot() const {
    Camera* camera = cam.Get();
    // While the view is still catching up, the map under the pointer is moving, so no spot is
    // reported.
    if (!camera || _distance >= spotDistance) return nullptr;
    const Vector3 w = camera->ScreenToWorldPoint(PointerScreen());
    std::vector<Collider2D*> hits;
    PhysicsWorld::Of(GetWorld()).OverlapPointAll({w.x, w.y}, hits);
    // The first collider with a BuildingSpot decides. If its menu is already showing, the answer
    // is nullptr and spots beneath it aren't considered.
    for (Collider2D* c : hits)
        if (auto* spot = c->GetComponent<BuildingSpot>())
            return spot->IsShowingBuildingSelection() ? nullptr : spot;
    return nullptr;
}

void PanAndZoom::ShowZoomToUser() {
    const SaveData* save = CurrentData::Save();
    if (!save || save->highestWave != 0) return;
    StartRoutine(ZoomHint());
}

Routine PanAndZoom::ZoomHint() {
    co_await WaitForSeconds{1.0f};
    // Grows by a fixed amount per frame, not per second: from 5 to 7 takes about 200 frames. The
    // camera is tested again each time because it may disappear while the routine waits.
    while (cam && cam->orthographicSize <= kHintSize) {
        cam->orthographicSize += 0.01f;
        co_await NextFrame{};
    }
    if (SaveData* save = CurrentData::Save(); save && cam) save->cameraZoom = cam->orthographicSize;
}

void PanAndZoom::ResetPosition() {
    GetGameObject().transform.SetPosition({0.0f, 0.0f, 0.0f});
    // The target is reset and the glide stopped along with the position; otherwise the next Glide
    // would carry the view back to the old target. The save record keeps its earlier view.
    _targetPosition = {0.0f, 0.0f, 0.0f};
    _flag = false;
    if (cam) cam->orthographicSize = initialSize;
}

void PanAndZoom::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    const Vector3 p = GetGameObject().transform.Position();
    out["position"] = {p.x, p.y, p.z};
    out["zoom"] = cam ? cam->orthographicSize : 0.0f;
    out["bounds"] = {boundMinX, boundMinY, boundMaxX, boundMaxY};
    out["zoomRange"] = {minSize, maxSize};
    out["gliding"] = _flag;
    out["pinched"] = _pinched;
    out["touchTimer"] = touchTimer;
}

}  // namespace dusk::game
