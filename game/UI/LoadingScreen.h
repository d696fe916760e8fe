#pragma once
// The loading screen of the start scene: the title, a progress bar and the
// version, on a canvas above everything, with a camera of its own so something
// is drawn before the game scene brings the main camera. The bar follows the
// data manager's start sequence (or SetProgress when there is none). The screen
// closes on "Scene.Inited" (the town is ready): it fades out, hides its camera
// and canvas and ends a restart; shown during a restart, it loads the game scene.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class Label;
}  // namespace dusk

namespace dusk::game {

class LoadingScreen : public Component {
public:
    static constexpr Color kTitleColor = Color::FromRgba8(255, 176, 64);
    static constexpr Color kBackgroundColor = Color::FromRgba8(24, 20, 36);
    /// Bar widths per second (real time) at which the bar catches up with the start-up.
    static constexpr float kFillSpeed = 2.0f;
    /// Seconds (real time) of the fade-out.
    static constexpr float kFadeSeconds = 0.3f;

    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "LoadingScreen";
    /// Makes the screen's tree under `root` ("Camera", "Canvas" with "Title",
    /// "ProgressBar/Fill" and "Version") and adds the component to `root`.
    static LoadingScreen& Build(GameObject& root);

    float Progress() const { return _progress; }
    /// 0–1 (clamped); the bar fills to it at once.
    void SetProgress(float progress);
    /// Fades out and hides; does nothing when closing or closed already.
    void Close();
    /// Shows it again at full opacity (a restart of the game scene).
    void Show();
    bool IsClosing() const { return _closing; }
    /// The camera and canvas are hidden.
    bool IsHidden() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void OnSceneInited();
    Routine FadeOut();
    void Hide();

    float _progress = 0.0f;
    bool _closing = false;
    Ref<Camera> _camera;
    Ref<GameObject> _canvas;
    Ref<CanvasGroup> _group;
    Ref<Image> _fill;
    Ref<Label> _version;
};

}  // namespace dusk::game
