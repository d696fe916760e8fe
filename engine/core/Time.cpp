#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace dusk {

void TimeState::Advance(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    float capped = std::min(static_cast<float>(realSeconds), maximumDeltaTime);
    if (stepsInFrame > 1) {
        // At an integer speed timeScale / steps is exactly 1: every step is bit for
        // bit the frame a speed of 1 would run.
        const float steps = static_cast<float>(stepsInFrame);
        unscaledDeltaTime = capped / steps;
        deltaTime = capped * (timeScale / steps);
        realSeconds /= stepsInFrame;
    } else {
        unscaledDeltaTime = capped;
        deltaTime = capped * timeScale;
    }
    time += deltaTime;
    unscaledTime += realSeconds;
    ++frameCount;
}

int TimeState::StepsPerFrame() const {
    if (timeScale <= 1.0f) return 1;
    // The tolerance keeps 2.0000001 (a float read from text) at 2 steps.
    return static_cast<int>(std::ceil(timeScale - 1e-4f));
}

namespace {
TimeState& Now() {
    return World::Current().GetTime();
}
}  // namespace

float Time::DeltaTime() {
    return Now().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Now().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Now().timeScale;
}
void Time::SetTimeScale(float scale) {
    Now().timeScale = std::max(0.0f, scale);
}
float Time::MaximumDeltaTime() {
    return Now().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    Now().maximumDeltaTime = std::max(0.0001f, seconds);
}
double Time::TimeSinceStart() {
    return Now().time;
}
double Time::RealtimeSinceStartup() {
    return Now().unscaledTime;
}
int Time::FrameCount() {
    return Now().frameCount;
}
int Time::TargetFrameRate() {
    return Now().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Now().targetFrameRate = fps;
}

}  // namespace dusk
