/*
 * Builds a modal panel that posts a typed message and follows the request to its end. Build wires
 * the button to OnSendClick, which starts the request and hands it to the HideWhenAnswered
 * routine; that routine records the status, drops the request and hides the popup. Update compares
 * text with the label to find changes made from outside. _sent blocks repeats, and _request marks
 * a wait in progress.
 */
#include "game/UI/UIPopupFeedback.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Data/Config.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"
#include "game/UI/UIBuilder.h"

namespace dusk::game {

UIPopupFeedback& UIPopupFeedback::Build(GameObject& root) {
    World::Batch batch(root.GetWorld());
    MakeRoot(root, 500);  // above the game's screens
    auto& popup = root.AddComponent<UIPopupFeedback>();

    UIBuilder ui(root);
    ui.AddImage("Shade", UIRect::Fill(), Color::FromRgba8(0, 0, 0, 160));  // takes the presses
    UIBuilder panel(
        ui.AddImage("Panel", UIRect::At({0.5f, 0.5f}, {900, 900}), Color::FromRgba8(58, 52, 78))
            .GetGameObject());
    popup._title = &panel.AddLabel("Title", UIRect::At({0.5f, 1.0f}, {820, 140}, {0, -110}),
                                   {.fontSize = 64.0f, .color = Color::FromRgba8(255, 176, 64)});
    popup._message =
        &panel.AddLabel("Message", UIRect::At({0.5f, 0.55f}, {820, 420}), {.fontSize = 44.0f});

    auto& button = panel.AddButton("SendButton", UIRect::At({0.5f, 0.0f}, {420, 140}, {0, 130}),
                                   Color::FromRgba8(236, 120, 48));
    // The listener holds a Ref and tests it, so a press does nothing once the popup is gone.
    button.onClick.AddListener([self = Ref<UIPopupFeedback>(&popup)] {
        if (self) self->OnSendClick();
    });
    popup._sendButton = &button;
    popup._sendLabel =
        &UIBuilder(button.GetGameObject()).AddLabel("Label", UIRect::Fill(), {.fontSize = 52.0f});
    return popup;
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
    // Set before the platform lookup, so a press that finds no platform also uses up the popup's
    // one message.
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
    // Without a running routine nothing would clear the request at its end, so it is let go here.
    if (!StartRoutine(HideWhenAnswered(_request))) _request.reset();
}

// The parameter is the coroutine's own share of the request, so it stays valid for the reads below
// even after OnDisable has reset _request.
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
    UIPopup::Describe(out);
    out["text"] = text;
    out["sent"] = _sent;
    out["waiting"] = _request != nullptr;
    // _lastStatus starts at -1, so the field is absent until a request has reported a status of 0
    // or more.
    if (_lastStatus >= 0) out["lastStatus"] = _lastStatus;
}

}  // namespace dusk::game
