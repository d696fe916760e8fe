#pragma once
// A short, self-timed picture effect of the object pool: a muzzle flash, a
// hit spark, an explosion's core or ring. It restarts each time its object is
// shown, steps its frames, grows and fades, and the root part hides its
// object (back to the pool) when it is over.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class SpriteRenderer;
}

namespace dusk::game {

class PooledEffect : public Component {
public:
    Ref<SpriteRenderer> renderer;
    /// Pictures shown in turn over the duration; empty keeps the renderer's own.
    std::vector<std::string> frames;
    /// Seconds, game time.
    float duration = 0.2f;
    float scaleFrom = 1.0f, scaleTo = 1.0f;
    float alphaFrom = 1.0f, alphaTo = 1.0f;
    /// The part that owns the object hides it at the end; inner parts hold their last pose.
    bool hideWhenDone = true;
    /// Multiplies both scales; set by whoever shows it (an explosion's radius).
    float size = 1.0f;

    /// Seconds since it was last shown.
    float Elapsed() const { return _time; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Pose();

    float _time = 0.0f;
    int _frame = -1;
};

}  // namespace dusk::game
