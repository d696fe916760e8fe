/*
 * Runs a popup's life from opening to hiding. Show and Close start the transitions, and the
 * animation events registered here end them through Shown and Hide. With no usable animator, Show
 * and Close call those two directly, so both ways finish in the same place. _closing and the
 * CanvasGroup change together to stop input during a close, and each transition raises the frame
 * rate until its end restores it.
 */
#include "game/UI/UIPopup.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/SoundManager.h"
#include "game/UI/UIBuilder.h"

namespace dusk::game {

void UIPopup::MakeRoot(GameObject& root, int sortingOrder) {
    UIBuilder::MakeCanvas(root, sortingOrder);
    root.AddComponent<CanvasGroup>();
}

void UIPopup::Awake() {
    _animator = GetComponent<Animator>();
    _group = GetComponent<CanvasGroup>();
    if (!_group)
        Log::Warning("Popup", "'{}' has no CanvasGroup: presses reach it while it closes",
                     GetGameObject().Name());
    Listen(*this, Events::LanguageChanged, &UIPopup::RefreshTexts);
}

void UIPopup::OnEnable() {
    _closing = false;
    SetTakesInput(true);
    RefreshTexts();
}

void UIPopup::Show() {
    // Shown again while closing: the close is called off, and the open plays anew.
    _closing = false;
    // Repeated here because OnEnable does not run when the popup is still active in the middle of
    // a close.
    SetTakesInput(true);
    GetGameObject().SetActive(true);
    BoostFrameRate();
    PlayOpenSound();
    if (_animator && _animator->Controller()) {
        const auto& controller = *_animator->Controller();
        // A close trigger still pending would otherwise close the popup again right after it
        // opens.
        _animator->ResetTrigger(kCloseTrigger);
        _animator->Play(controller.States()[controller.DefaultState()].hash);
    } else {
        Shown();
    }
}

void UIPopup::Shown() {
    RestoreFrameRate();
}

void UIPopup::Close() {
    // Stops a second Close from replaying the sound and the trigger, and ignores a hidden popup.
    if (!TakesInput()) return;
    _closing = true;
    SetTakesInput(false);
    BoostFrameRate();
    PlaySound(kCloseSound);
    // A disabled animator would not reach the Hide event, leaving the popup open with its input
    // off, so that case hides at once.
    if (_animator && _animator->Controller() && _animator->IsActiveAndEnabled())
        _animator->SetTrigger(kCloseTrigger);
    else
        Hide();
}

void UIPopup::Hide() {
    _closing = false;
    GetGameObject().SetActive(false);
    RestoreFrameRate();
    PlayCloseSound();
}

// Looks at the object's own flag, so an inactive parent does not make the popup count as closed.
bool UIPopup::IsOpen() const {
    return GetGameObject().ActiveSelf();
}

void UIPopup::PlayOpenSound() {
    PlaySound(kOpenSound);
}

void UIPopup::PlayCloseSound() {}

void UIPopup::PlaySound(std::string_view id) {
    // Stored before the manager is looked up, so the dump names the last requested sound even when
    // nothing could play it.
    _lastSound = id;
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySoundClip(_lastSound);
}

std::string UIPopup::Translate(const char* key) {
    GameTranslations* translations = CurrentData::Translations();
    return translations ? translations->t(key) : std::string(key);
}

void UIPopup::SetTakesInput(bool takesInput) {
    if (_group) _group->interactable = takesInput;
}

void UIPopup::BoostFrameRate() {
    if (World::HasCurrent()) Time::SetTargetFrameRate(kTransitionFrameRate);
}

// Without a DataManager there is no preference to go back to, so the target becomes -1.
void UIPopup::RestoreFrameRate() {
    if (DataManager* manager = DataManager::Instance.Get())
        manager->SetFrameRate();
    else if (World::HasCurrent())
        Time::SetTargetFrameRate(-1);
}

void UIPopup::RegisterAnimationEvents(AnimationEventTable& table) {
    // The names must match the events in the clips. Hide is virtual, so a derived popup's override
    // runs at the end of the close animation.
    table.Add("Shown", [this] { Shown(); }).Add("Hide", [this] { Hide(); });
}

void UIPopup::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["open"] = IsOpen();
    out["closing"] = _closing;
    if (!_lastSound.empty()) out["lastSound"] = _lastSound;
}

}  // namespace dusk::game
