#pragma once
// Frame time of the running World. Scaled frame time = real frame time, capped
// at MaximumDeltaTime, times TimeScale. Real time is the uncapped sum of real
// frame times, so a headless run on a fixed step repeats exactly.

namespace dusk {

/// The clock state a World advances once per frame.
struct TimeState {
    float deltaTime = 0.0f;          ///< scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame (capped like deltaTime)
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;          ///< scaled seconds since start, this frame's included
    double unscaledTime = 0.0;  ///< real seconds since start, this frame's included
    int frameCount = 0;         ///< frames begun so far
    int targetFrameRate = -1;   ///< frames per second the loop paces to; -1 = platform default
    /// World steps the current real frame is split into (FixedStepRunner::StepFrame):
    /// each takes its share of the real time and timeScale / stepsInFrame of the scale.
    int stepsInFrame = 1;
    int stepInFrame = 0;  ///< this step's place among them, from 0

    /// Starts a frame that took `realSeconds` of real time.
    void Advance(double realSeconds);
    /// Normal-size steps a real frame takes at this time scale: the scale rounded up,
    /// at least 1.
    int StepsPerFrame() const;
};

/// Static access to the current World's clock, for game code.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    /// Scales game time; 0 freezes it. Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// Scaled seconds since the World started.
    static double TimeSinceStart();
    /// Real seconds since the World started.
    static double RealtimeSinceStartup();
    static int FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace dusk
