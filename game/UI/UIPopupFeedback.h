#pragma once
// The feedback popup: a free-text message from the player to the game's
// backend. One message per popup: the first press of Send posts the text, later
// presses do nothing; once the request has finished, successful or not, the
// popup hides itself and lets the request go. The text comes from an input
// widget or the console (`feedback TEXT...`) through `text`. Shown, closed and
// hidden as every popup is (UIPopup).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Ref.h"
#include "game/UI/UIPopup.h"

namespace dusk {
class Button;
class GameObject;
class HttpRequest;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIPopupFeedback : public UIPopup {
public:
    /// Seconds the feedback request may take.
    static constexpr double kTimeout = 10.0;
    /// Translation keys of the popup's texts.
    static constexpr const char* kTitleKey = "popup.feedback.title";
    static constexpr const char* kHintKey = "popup.feedback.text";
    static constexpr const char* kSendKey = "main.send";

    /// The message the player typed.
    std::string text;

    /// Makes the popup's tree under `root` (a canvas with "Panel", and in it "Title",
    /// "Message" and "SendButton" with its "Label") and adds the component to `root`.
    /// `root` keeps its active flag: an inactive root is a hidden popup.
    static UIPopupFeedback& Build(GameObject& root);

    /// The Send button: posts `text` once per popup (see the class comment).
    void OnSendClick();
    /// A message was sent from this popup.
    bool Sent() const { return _sent; }
    /// The request in flight; none before Send and once it has finished.
    const std::shared_ptr<HttpRequest>& Request() const { return _request; }
    /// The send button (console and tests press it).
    Button* SendButton() const { return _sendButton.Get(); }

    void Describe(nlohmann::json& out) const override;

protected:
    void RefreshTexts() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine HideWhenAnswered(std::shared_ptr<HttpRequest> request);

    bool _sent = false;
    std::shared_ptr<HttpRequest> _request;
    int _lastStatus = -1;
    Ref<Label> _title;
    Ref<Label> _message;
    Ref<Label> _sendLabel;
    Ref<Button> _sendButton;
};

}  // namespace dusk::game
