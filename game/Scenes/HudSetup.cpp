/*
 * Puts the pan-and-zoom controller on the main camera and instantiates the HUD; each function does
 * nothing when its camera or template is missing.
 */
#include "game/Scenes/HudSetup.h"

#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "game/Scenes/UITemplatesHud.h"
#include "game/UI/PanAndZoom.h"

namespace dusk::game {

void AddCameraControl(World& world) {
    GameObject* cameraObject = world.FindIncludingInactive("MainCamera");
    if (!cameraObject) return;
    auto& camera = cameraObject->AddComponent<PanAndZoom>();
    camera.cam = cameraObject->GetComponent<Camera>();
    // Looked up by path, so the map must be built before this runs.
    camera.backgroundOriginal = world.FindIncludingInactive("Map/Ground");
}

void AddHud(World& world) {
    if (GameObject* hud = world.Instantiate(kHudTemplateName)) hud->SetName(kHudTemplateName);
}

}  // namespace dusk::game
