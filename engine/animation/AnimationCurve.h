#pragma once
// Keyframes of one animated property: times in seconds, each with N float
// components, sampled with linear interpolation and held flat before the first
// and after the last key.
#include <cstddef>
#include <vector>

namespace dusk {

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(int components) : _components(components) {}

    /// Appends a key; times must not decrease (the loader checks).
    void AddKey(float time, const float* values);
    bool IsEmpty() const { return _times.empty(); }
    int Components() const { return _components; }
    size_t KeyCount() const { return _times.size(); }
    float LastTime() const { return _times.empty() ? 0.0f : _times.back(); }
    /// Writes the value at `time` into out[0 .. Components()).
    void Sample(float time, float* out) const;

private:
    int _components = 1;
    std::vector<float> _times;
    std::vector<float> _values;  // KeyCount() × Components()
};

}  // namespace dusk
