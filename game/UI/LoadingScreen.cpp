#include "game/UI/LoadingScreen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"

namespace dusk::game {
namespace {

GameObject& Element(World& world, const char* name, GameObject& parent, Vector2 anchor,
                    Vector2 size, Vector2 position = {}) {
    GameObject& o = world.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Anchor(anchor, size, position);
    return o;
}

}  // namespace

LoadingScreen& LoadingScreen::Build(GameObject& root) {
    World& world = root.GetWorld();
    auto& screen = root.AddComponent<LoadingScreen>();

    GameObject& cameraObject = world.CreateObject("Camera", &root);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = kBackgroundColor;
    screen._camera = &camera;

    GameObject& canvasObject = world.CreateObject("Canvas", &root);
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.sortingOrder = 1000;  // above every screen of the game
    canvasObject.AddComponent<RectTransform>().Stretch();
    screen._group = &canvasObject.AddComponent<CanvasGroup>();
    screen._canvas = &canvasObject;

    GameObject& background = world.CreateObject("Background", &canvasObject);
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().color = kBackgroundColor;

    auto& title =
        Element(world, "Title", canvasObject, {0.5f, 0.62f}, {1000, 260}).AddComponent<Label>();
    title.SetText("Dusktown");
    title.fontSize = 190.0f;
    title.color = kTitleColor;
    title.wrap = false;

    GameObject& bar = Element(world, "ProgressBar", canvasObject, {0.5f, 0.4f}, {720, 44});
    bar.AddComponent<Image>().color = Color::FromRgba8(58, 52, 78);
    GameObject& fillObject = world.CreateObject("Fill", &bar);
    auto& fillRect = fillObject.AddComponent<RectTransform>();
    fillRect.Stretch();
    fillRect.sizeDelta = {-12.0f, -12.0f};  // a 6-unit frame of the bar shows round it
    auto& fill = fillObject.AddComponent<Image>();
    fill.color = Color::FromRgba8(236, 120, 48);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    screen._fill = &fill;

    auto& version = Element(world, "Version", canvasObject, {0.5f, 0.0f}, {900, 80}, {0.0f, 90.0f})
                        .AddComponent<Label>();
    version.fontSize = 40.0f;
    version.color = Color::FromRgba8(170, 160, 190);
    screen._version = &version;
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
    if (_group) _group->alpha = 1.0f;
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
