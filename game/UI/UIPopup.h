#pragma once
// Base of every modal window. A popup is hidden (object inactive) or open.
// Opening: Show (object active, frame rate 60, open sound) → open animation →
// Shown (frame rate back). Closing: Close (trigger "Close", frame rate 60,
// "ui-popup-close") → close animation → Hide (object inactive, frame rate back,
// PlayCloseSound). The animations are clips of an Animator on the popup's own
// object calling "Shown" and "Hide" at their ends; without one, Show is shown at
// once and Close hides at once.
//
// From the moment its close starts a popup takes no more input (its CanvasGroup
// stops interaction until it is shown again), so a double tap cannot claim a
// reward or buy something twice. Texts are set by RefreshTexts, each time the
// popup is shown and on "Language.Changed".
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class CanvasGroup;
class GameObject;
}  // namespace dusk

namespace dusk::game {

class UIPopup : public Component, public AnimationEventReceiver {
public:
    /// Frames per second while a popup opens or closes.
    static constexpr int kTransitionFrameRate = 60;
    static constexpr const char* kOpenSound = "ui-popup-open";
    static constexpr const char* kCloseSound = "ui-popup-close";
    /// The animator trigger that starts the close animation.
    static constexpr int kCloseTrigger = Animator::StringToHash("Close");

    /// Makes `root` a popup's root: a canvas drawn at `sortingOrder` over the
    /// screen, with the CanvasGroup that stops input while it closes. Call before
    /// adding the popup.
    static void MakeRoot(GameObject& root, int sortingOrder);

    /// Activates the popup and plays its open animation from the start.
    virtual void Show();
    virtual void PlayOpenSound();
    /// Silent in the base.
    virtual void PlayCloseSound();
    /// Deactivates the popup; the end of the close animation calls it.
    virtual void Hide();
    /// Starts the close animation; nothing when hidden or closing already.
    virtual void Close();

    /// The popup's object is active.
    bool IsOpen() const;
    /// The open animation has ended: the frame rate goes back to the preference.
    void Shown();
    /// Between Close and Hide.
    bool IsClosing() const { return _closing; }
    /// Open and not closing: its buttons take presses.
    bool TakesInput() const { return IsOpen() && !_closing; }

    void RegisterAnimationEvents(AnimationEventTable& table) override;
    void Describe(nlohmann::json& out) const override;

protected:
    /// Sets the popup's texts from the translations in force.
    virtual void RefreshTexts() {}
    /// Plays a one-shot sound by id through the sound manager; the dump keeps the last id.
    void PlaySound(std::string_view id);
    /// The translation of `key`, or the key itself before translations exist.
    static std::string Translate(const char* key);

    void Awake() override;
    void OnEnable() override;

private:
    void SetTakesInput(bool takesInput);
    static void BoostFrameRate();
    static void RestoreFrameRate();

    Ref<Animator> _animator;
    Ref<CanvasGroup> _group;
    bool _closing = false;
    std::string _lastSound;
};

}  // namespace dusk::game
