#include "game/UI/UIPopupFeedback.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Data/Config.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

namespace {

GameObject& Element(World& world, const char* name, GameObject& parent, Vector2 anchor,
                    Vector2 size, Vector2 position = {}) {
    GameObject& o = world.CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Anchor(anchor, size, position);
    return o;
}

Label& AddLabel(GameObject& object, float fontSize, Color color) {
    auto& label = object.AddComponent<Label>();
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

std::string Translate(const char* key) {
    GameTranslations* translations = CurrentData::Translations();
    return translations ? translations->t(key) : std::string(key);
}

}  // namespace

UIPopupFeedback& UIPopupFeedback::Build(GameObject& root) {
    World& world = root.GetWorld();
    World::Batch batch(world);
    auto& popup = root.AddComponent<UIPopupFeedback>();
    root.AddComponent<Canvas>().sortingOrder = 500;  // above the game's screens
    root.AddComponent<RectTransform>().Stretch();

    GameObject& shade = world.CreateObject("Shade", &root);
    shade.AddComponent<RectTransform>().Stretch();
    shade.AddComponent<Image>().color = Color::FromRgba8(0, 0, 0, 160);  // takes the presses

    GameObject& panel = Element(world, "Panel", root, {0.5f, 0.5f}, {900, 900});
    panel.AddComponent<Image>().color = Color::FromRgba8(58, 52, 78);

    popup._title = &AddLabel(Element(world, "Title", panel, {0.5f, 1.0f}, {820, 140}, {0, -110}),
                             64.0f, Color::FromRgba8(255, 176, 64));
    popup._message = &AddLabel(Element(world, "Message", panel, {0.5f, 0.55f}, {820, 420}), 44.0f,
                               Color::White());

    GameObject& send = Element(world, "SendButton", panel, {0.5f, 0.0f}, {420, 140}, {0, 130});
    send.AddComponent<Image>().color = Color::FromRgba8(236, 120, 48);
    auto& button = send.AddComponent<Button>();
    button.onClick.AddListener([self = Ref<UIPopupFeedback>(&popup)] {
        if (self) self->OnSendClick();
    });
    popup._sendButton = &button;
    popup._sendLabel = &AddLabel(world.CreateObject("Label", &send), 52.0f, Color::White());
    return popup;
}

void UIPopupFeedback::Show() {
    GetGameObject().SetActive(true);
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySoundClip("ui-popup-open");
}

void UIPopupFeedback::Hide() {
    GetGameObject().SetActive(false);
}

bool UIPopupFeedback::IsOpen() const {
    return GetGameObject().ActiveSelf();
}

void UIPopupFeedback::OnEnable() {
    RefreshTexts();
}

void UIPopupFeedback::Update() {
    if (_message && _message->Text() != text) RefreshTexts();
}

void UIPopupFeedback::OnDisable() {
    // Hidden before the answer came: the request is not ours to wait for any more.
    _request.reset();
}

void UIPopupFeedback::RefreshTexts() {
    if (_title) _title->SetText(Translate(kTitleKey));
    if (_sendLabel) _sendLabel->SetText(Translate(kSendKey));
    if (_message) _message->SetText(text.empty() ? Translate(kHintKey) : text);
}

void UIPopupFeedback::OnSendClick() {
    if (_sent) return;
    _sent = true;
    const SaveData* save = CurrentData::Save();
    const std::string userId = save ? save->userId.value_or(std::string()) : std::string();
    Platform* platform = Platform::Find(GetWorld());
    if (!platform) {
        Log::Debug("Feedback", "no platform: the message is not sent");
        Hide();
        return;
    }
    _request =
        platform->Http().PostForm(Config::GetFeedbackURL(userId), {{"feedback", text}}, kTimeout);
    if (!StartRoutine(HideWhenAnswered(_request))) _request.reset();
}

Routine UIPopupFeedback::HideWhenAnswered(std::shared_ptr<HttpRequest> request) {
    co_await request;
    _lastStatus = request->Status();
    if (!request->IsSuccess())
        Log::Debug("Feedback", "message not taken: {}",
                   request->Error().empty() ? fmt::format("HTTP {}", request->Status())
                                            : request->Error());
    _request.reset();
    Hide();
}

void UIPopupFeedback::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["text"] = text;
    out["sent"] = _sent;
    out["waiting"] = _request != nullptr;
    if (_lastStatus >= 0) out["lastStatus"] = _lastStatus;
}

}  // namespace dusk::game
