#pragma once
// The threat bar of a running wave: "Threat level N", the zombies still to
// kill, and a fill that eases towards their share of the wave. The easing is
// state in this component, restarted by the next kill, so a wave of many kills
// allocates nothing.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Image;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIThreatLevel : public Component {
public:
    Ref<Image> progressBar;
    Ref<Label> textProgress;
    Ref<Label> textThreat;
    /// Seconds the fill takes to reach a new value.
    float animationTime = 0.25f;

    /// A wave starts: the bar full with the wave's whole count.
    void Setup();
    void OnWaveProgress(int enemiesToKill);
    void SetProgress(float progress);
    /// The count is down and no farmer is turning: the bar's "Close" is set.
    bool Closing() const { return _closing; }
    float Fill() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    // The running ease towards `target`; seconds counted as the frames pass.
    struct Easing {
        bool running = false;
        float target = 0.0f;
        float elapsed = 0.0f;
        int startFrame = 0;
    };

    void StepFill();

    float _progress = 1.0f;
    int _enemiesToKill = -1;
    bool _closing = false;
    Easing _fill;
};

}  // namespace dusk::game
