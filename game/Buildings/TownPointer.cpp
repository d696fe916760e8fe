/*
 * Turns the primary pointer's press and release into actions on buildings and spots. Press picks
 * at most one target to remember, and Release goes to that target, wherever the pointer is by
 * then. A building gets both events as they happen, whereas a spot acts only on release, and only
 * if the pointer hardly moved.
 */
#include "game/Buildings/TownPointer.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiRaycaster.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/DeleteButton.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"

namespace dusk::game {

void TownPointer::Update() {
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    if (!down && !up) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    const Vector2 screen = Input::MousePosition();
    const Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // When both fall in one frame the press must run first, so that the release finds its target.
    if (down) Press(screen, {w.x, w.y});
    if (up) Release(screen, {w.x, w.y});
}

void TownPointer::Press(Vector2 screen, Vector2 world) {
    // Cleared before the interface test, so a press over the interface leaves nothing for the
    // coming release.
    _pressedBuilding.Reset();
    _pressedSpot.Reset();
    if (UiRaycaster::IsPointerOverUI()) return;
    _pressScreen = screen;
    EventBroker::ExecuteEvent(Events::BuildingSpotOpen, nullptr);
    _hits.clear();
    // The three passes below, not the order of the hits, decide which object wins.
    PhysicsWorld::Of(GetWorld()).OverlapPointAll(world, _hits);
    // A delete button lies over its building, a building over its spot.
    for (Collider2D* c : _hits)
        if (auto* button = c->GetComponent<DeleteButton>()) {
            // Nothing is remembered here, so the release after a delete does nothing.
            button->Press();
            return;
        }
    for (Collider2D* c : _hits)
        if (auto* building = c->GetGameObject().GetComponentInParent<Building>()) {
            _pressedBuilding = building;
            building->PointerDown(world);
            return;
        }
    for (Collider2D* c : _hits)
        if (auto* spot = c->GetComponent<BuildingSpot>()) {
            _pressedSpot = spot;
            return;
        }
}

void TownPointer::Release(Vector2 screen, Vector2 world) {
    if (Building* building = _pressedBuilding.Get()) building->PointerUp(world);
    _pressedBuilding.Reset();
    BuildingSpot* spot = _pressedSpot.Get();
    _pressedSpot.Reset();
    if (!spot) return;
    const float dx = screen.x - _pressScreen.x, dy = screen.y - _pressScreen.y;
    // Compares squares, which saves a root: with a slop of 12, a move of (9, 7) gives 130 against
    // 144 and is a tap, while (9, 8) gives 145 and is not.
    if (dx * dx + dy * dy > tapSlop * tapSlop) return;
    if (spot->spotState == SpotState::ON)
        spot->ShowBuildingSelection();
    else if (spot->spotState == SpotState::EXTEND)
        spot->ExtendSpot();
}

}  // namespace dusk::game
