#include "game/UI/LoadingScreen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/app/StartupTimeline.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/UI/UIBuilder.h"

namespace dusk::game {
LoadingScreen& LoadingScreen::Build(GameObject& root) {
    World& world = root.GetWorld();
    auto& screen = root.AddComponent<LoadingScreen>();

    GameObject& cameraObject = world.CreateObject("Camera", &root);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = kBackgroundColor;
    screen._camera = &camera;

    GameObject& canvasObject = world.CreateObject("Canvas", &root);
    UIBuilder::MakeCanvas(canvasObject, 1000);  // above every screen of the game
    screen._group = &canvasObject.AddComponent<CanvasGroup>();
    screen._canvas = &canvasObject;

    UIBuilder ui(canvasObject);
    ui.AddImage("Background", UIRect::Fill(), kBackgroundColor);
    ui.AddLabel("Title", UIRect::At({0.5f, 0.62f}, {1000, 260}),
                {.fontSize = 190.0f, .color = kTitleColor, .wrap = false})
        .SetText("Dusktown");

    Image& bar = ui.AddImage("ProgressBar", UIRect::At({0.5f, 0.4f}, {720, 44}),
                             Color::FromRgba8(58, 52, 78));
    // A 6-unit frame of the bar shows round the fill.
    auto& fill =
        UIBuilder(bar.GetGameObject())
            .AddImage("Fill", UIRect::Fill({-12.0f, -12.0f}), Color::FromRgba8(236, 120, 48));
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    screen._fill = &fill;

    screen._version = &ui.AddLabel("Version", UIRect::At({0.5f, 0.0f}, {900, 80}, {0.0f, 90.0f}),
                                   {.fontSize = 40.0f, .color = Color::FromRgba8(170, 160, 190)});
    return screen;
}

void LoadingScreen::Start() {
    // The version comes from the platform, which exists once the World runs.
    std::string text;
    if (Platform* platform = Platform::Find(GetWorld()))
        text = "v" + platform->GetDevice().AppVersion();
    if (_version) _version->SetText(text);
}

void LoadingScreen::Awake() {
    Listen(*this, Events::SceneInited, &LoadingScreen::OnSceneInited);
}

void LoadingScreen::OnEnable() {
    // Shown again for a restart after a game over: bring the game scene back.
    if (DataManager::Instance && DataManager::Instance->reloading)
        DataManager::Instance->LoadMainScene();
}

void LoadingScreen::OnSceneInited() {
    StartupTimeline::MarkReady();
    SetProgress(1.0f);
    Close();
}

void LoadingScreen::Update() {
    if (!DataManager::Instance) return;
    // Glide towards the start sequence's progress so the bar moves rather than jumps.
    float target = DataManager::Instance->LoadProgress();
    if (target > _progress)
        SetProgress(std::min(target, _progress + kFillSpeed * Time::UnscaledDeltaTime()));
}

void LoadingScreen::SetProgress(float progress) {
    _progress = std::clamp(progress, 0.0f, 1.0f);
    if (_fill) _fill->fillAmount = _progress;
}

void LoadingScreen::Close() {
    if (_closing || IsHidden()) return;
    _closing = true;
    // The town is ready: it takes the pointer while the screen fades over it.
    if (_group) _group->blocksRaycasts = false;
    if (!StartRoutine(FadeOut())) Hide();
}

Routine LoadingScreen::FadeOut() {
    // Real time: the fade must not follow the battle speed or a paused game.
    for (float t = 0.0f; t < kFadeSeconds; t += Time::UnscaledDeltaTime()) {
        if (_group) _group->alpha = 1.0f - t / kFadeSeconds;
        co_await NextFrame{};
    }
    Hide();
}

void LoadingScreen::Hide() {
    _closing = false;
    if (DataManager::Instance) DataManager::Instance->reloading = false;
    if (_camera) _camera->GetGameObject().SetActive(false);
    if (_canvas) _canvas->SetActive(false);
}

void LoadingScreen::Show() {
    StopAllRoutines();
    _closing = false;
    if (_group) {
        _group->alpha = 1.0f;
        _group->blocksRaycasts = true;
    }
    if (_camera) _camera->GetGameObject().SetActive(true);
    if (_canvas) _canvas->SetActive(true);
}

bool LoadingScreen::IsHidden() const {
    return _canvas && !_canvas->ActiveSelf();
}

void LoadingScreen::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["progress"] = _progress;
    out["closing"] = _closing;
    out["hidden"] = IsHidden();
}

}  // namespace dusk::game
