#pragma once
// The three currencies and the experience bar, refreshed from the wallet and
// experience events; an amount that grows pulses its text. A pulse is state in
// this component, restarted by the next growth, so a wallet that changes every
// frame allocates nothing.
#include <array>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Image;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIWallet : public Component {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "Wallet";
    /// Seconds of the pulse of a grown amount.
    static constexpr float kPulseSeconds = 0.35f;
    /// How much larger a pulsing text gets at its peak.
    static constexpr float kPulseScale = 0.25f;

    Ref<Label> textBones;
    Ref<Label> textBolts;
    Ref<Label> textBadges;
    Ref<Label> textExp;
    Ref<Image> expFill;

    void UpdateWallet();
    void UpdateExp();
    bool ExpInited() const { return _expInited; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // One running pulse; a label pulses at most once at a time.
    struct Pulsing {
        Ref<Label> label;
        float t = 0.0f;
        int startFrame = 0;
    };

    void PulseBones();
    void PulseBolts();
    void PulseBadges();
    void Pulse(Label* label);
    void EndPulse(Pulsing& p);

    std::array<Pulsing, 4> _pulses;
    bool _expInited = false;
};

}  // namespace dusk::game
